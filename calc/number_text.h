#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "extended.h"

// Conversions between decimal texts and 80-bit extended values, with
// DecimalMark() as the only decimal separator. Each comes in the build's
// arithmetic (Extended) and, for comparing them, in either arithmetic.

// Reads a number text: spaces around it, an optional sign, digits with an
// optional fractional part, an optional exponent. Returns the extended value
// nearest to it. Throws EConvertError, quoting the whole text, when the text
// is not a number or its value lies beyond the extended range.
Extended ParseDecimal(std::string_view text);
template <class Ext>
Ext ParseDecimal(std::string_view text);

// Writes a value with at most 15 significant digits: fixed notation from
// 0.0001 up to below 1E15, scientific notation ("1.5E-6", "1E15") outside it.
std::string FormatGeneral(const Extended& value);
template <class Ext>
std::string FormatGeneral(const std::type_identity_t<Ext>& value);
