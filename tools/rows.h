#pragma once

#include "input.h"
#include "row.h"

// Readers of one row each. They return false, with the row untouched, when
// the input has no row left. A row ends at LF or CR LF, and the end of the
// input ends the last row even without one.
using ReadRow = bool (*)(Input& input, Row& row);

// Fields separated by tabs.
bool ReadTabRow(Input& input, Row& row);

// RFC 4180: fields separated by commas; a field in double quotes may hold
// commas, line ends and doubled quotes standing for one.
bool ReadCsvRow(Input& input, Row& row);
