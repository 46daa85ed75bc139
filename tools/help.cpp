#include "help.h"

const char kHelpText[] = R"(Usage: headloss [OPTION]... [FILE]...
Compute the frictional head loss of water in cast-iron pipes, one row at a time.

Each row holds three texts: the flow in m3/h, the inner diameter in mm and the
length in m, separated by tabs. The rows of each FILE are read in turn; with no
FILE, or where FILE is -, standard input is read. A row ends at LF or CR LF.
The rows run in order through one calculation record, as in the window, and
are numbered from 1 across all files.

Options:
  --csv             read rows as CSV (RFC 4180): fields separated by commas; a
                    field in double quotes may hold commas, so "1,5" keeps its
                    decimal comma
  --state           also write the record's ten quantities after each row
  --json            write JSON Lines instead of plain lines
  --decimal-mark C  read and write numbers with the decimal mark C instead of
                    the one of the locale (LC_ALL, LC_NUMERIC, LANG)
  -h, --help        print this help and exit

Plain output, one line per row:
  RESULT             the head loss in m, as the window shows it
  error<TAB>MESSAGE  the message the window shows for the failure
In a MESSAGE, a backslash and the control characters are written as \\, \t,
\n, \r and \xHH. With --state, a tab and the record's quantities follow,
tab-separated, in this order:
  FlowRate Diameter PipeLength ResistanceFactor SpecificResistance
  Correction Velocity CrossSection PiValue HeadLoss
each as the shortest text that reads back as the same double, with "." as
its decimal point whatever the decimal mark, and "-0" for negative zero.

JSON output, one object per row:
  {"row": 1, "result": "281.867283950617"}
  {"row": 2, "error": "EConvertError", "message": "'abc' is not a valid floating point value."}
With --state, each object ends in "state": {"FlowRate": 0.027777777777777776, ...}.
A byte that is not part of UTF-8 text appears as U+FFFD.

The errors are those of the window: EConvertError, EInvalidOp, EZeroDivide and
EOverflow. A row that is not three fields, is longer than 1048576 bytes, or
ends the input inside a quoted field fails as EBadRow; it is not computed, and
the record keeps its values.

Exit status:
  0  every row was computed
  1  at least one row failed
  2  bad usage, or a file that cannot be read, or output that cannot be
     written; when the reader of the output goes away (a closed pipe), the
     program ends at once without a message
)";
