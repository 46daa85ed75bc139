# One case of the shared table of calculations (calculations.tsv), by name,
# for a script that sources this file:
#     calculation_case NAME   prints the case's flow, diameter, length and
#                             the text shown, separated by tabs
calculation_case() {
    awk -F '\t' -v name="$1" '!/^#/ && $1 == name { print $2 "\t" $3 "\t" $4 "\t" $5; found = 1; exit }
        END { exit !found }' "$(dirname "${BASH_SOURCE[0]}")/calculations.tsv"
}
