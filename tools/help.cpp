/*
 * Supplies the wording of --help as one constant character array, with nothing computed at run
 * time. The header has to come before the definition: a const array at namespace scope is private
 * to its source file unless an earlier declaration says extern, and help.h gives that declaration.
 * Without it, other files that use the name would not link. Nothing ties the text to the code it
 * describes, so a change to an option, a column or an exit status has to be repeated here by hand.
 * The row numbering and the statuses 0 and 1, for instance, come from the batch code.
 */
#include "help.h"

// In a raw string, backslashes and double quotes stand for themselves: \t in the printf example
// stays two characters, and the backslash that ends a line in the last example is kept. A closing
// parenthesis directly followed by a double quote would end the text early, so the wording must
// avoid that pair. The text starts at "Usage" with no blank line before it and ends with a
// newline. The sample numbers belong together: a flow of 100 m3/h is 100 / 3600 =
// 0.027777777777777776 in FlowRate. In the last example 1,5 needs no quotes, because the delimiter
// there is ';'.
const char kHelpText[] = R"(Usage: headloss [OPTION]... [FILE]...
Compute the frictional head loss of water in cast-iron pipes, one row at a time.

Each row holds three texts: the flow in m3/h, the inner diameter in mm and the
length in m, separated by tabs. The rows of each FILE are read in turn; with no
FILE, or where FILE is -, standard input is read. A row ends at LF or CR LF; an
empty line is no row, and a UTF-8 byte-order mark that starts a FILE is
skipped. The rows run in order through one calculation record, as in the
window, and are numbered from 1 across all files.

Options:
  --csv             read rows as CSV (RFC 4180): fields separated by commas; a
                    field in double quotes may hold commas, so "1,5" keeps its
                    decimal comma
  --delimiter C     with --csv, separate fields with C instead of a comma: ';'
                    as spreadsheets write it where the decimal mark is a
                    comma, or a tab; C must differ from the decimal mark and
                    from '"'
  --header          the first row of each FILE names its columns: it is not
                    computed, and the rows are numbered after it
  --keep-input      start each output row with the row's own fields as read,
                    in the format of the input (see Tables)
  --state           also write the record's ten quantities after each row
  --json            write JSON Lines instead of plain lines
  --decimal-mark C  read and write numbers with the decimal mark C instead of
                    the one of the user's regional settings (on Linux, of
                    the locale that LC_ALL, LC_NUMERIC or LANG names)
  -h, --help        print this help and exit
  --version         print version information and exit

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

Tables, with --keep-input, one line per row, in columns:
  FIELDS     the row's fields as read, at least three (a short row gets empty
             ones; a row too long to keep, three empty ones)
  head_loss  the RESULT of a row that was computed
  error      the MESSAGE of a row that failed
  FlowRate   with --state, the record's quantities in their order, written
             with the decimal mark
With --header, the first line names the columns: the first header's fields,
then head_loss, error and with --state the quantities' names.
Tab input gives tab-separated lines: the fields as they were, the MESSAGE
escaped as above. CSV input gives CSV with the same delimiter, fields quoted
where needed and lines ending in CR LF. The fields keep their bytes, whatever
their encoding; when the first FILE starts with a byte-order mark, so does
the output.

JSON output, one object per row:
  {"row": 1, "result": "281.867283950617"}
  {"row": 2, "error": "EConvertError", "message": "'abc' is not a valid floating point value."}
With --keep-input, each object has "input": ["100", "100", "1000"] after "row".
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

Examples:
  printf '100\t100\t1000\nabc\t100\t1000\n' | headloss
        prints 281.867283950617, then the message for 'abc'.
  headloss --json --state pipes.tsv
        JSON Lines with the ten quantities of each row.
  headloss --csv --header --delimiter ';' --decimal-mark , --keep-input \
      pipes.csv > results.csv
        From a spreadsheet's CSV export with decimal commas, with lines such
        as "flow;diameter;length" and "1,5;50;200", makes a table that the
        same spreadsheet opens, each result beside its inputs, with lines
        such as "flow;diameter;length;head_loss;error" and
        "1,5;50;200;0,736917045919198;".
)";
