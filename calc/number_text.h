#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "extended.h"

// Conversions between decimal texts and 80-bit extended values, with the
// given decimal mark as the only decimal separator, in the build's
// arithmetic or, for comparing them, in either. They compute in the
// calculation's floating-point mode (FloatMode).

// Reads a number text: spaces around it, an optional sign, digits with an
// optional fractional part, an optional exponent. Returns the extended value
// nearest to it. Throws EConvertError, quoting the whole text, when the text
// is not a number or its value lies beyond the extended range.
template <class Ext = Extended>
Ext ParseDecimal(std::string_view text, char mark);

// Writes a value with at most 15 significant digits: fixed notation from
// 0.0001 up to below 1E15, scientific notation ("1.5E-6", "1E15") outside it.
template <class Ext = Extended>
std::string FormatGeneral(const std::type_identity_t<Ext>& value, char mark);
// The same into text, reusing its storage: many values, no allocation.
template <class Ext = Extended>
void FormatGeneral(const std::type_identity_t<Ext>& value, char mark, std::string& text);
