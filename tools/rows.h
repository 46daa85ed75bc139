#pragma once

#include "input.h"
#include "row.h"

// Readers of one row each, with fields separated by the delimiter. They
// return false, with the row untouched, when the input has no row left. A
// row ends at LF or CR LF, and the end of the input ends the last row even
// without one; an empty line is no row.
using ReadRow = bool (*)(Input& input, Row& row, char delimiter);

// The tab-separated format: no quoting, a field is the bytes between delimiters.
bool ReadTabRow(Input& input, Row& row, char delimiter);

// RFC 4180: a field in double quotes may hold the delimiter, line ends and
// doubled quotes standing for one.
bool ReadCsvRow(Input& input, Row& row, char delimiter);
