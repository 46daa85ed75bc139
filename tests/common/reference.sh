# The worked example of calculations.tsv beside this file, for the shell
# tests: reference_row, its three inputs as a row of the batch tool's table
# (without the newline), and reference_result, the head loss it gives.
# Sourced.
reference_table=$(dirname "${BASH_SOURCE[0]}")/calculations.tsv
reference_row=$(awk -F '\t' '$1 == "reference" { print $2 "\t" $3 "\t" $4 }' "$reference_table")
reference_result=$(awk -F '\t' '$1 == "reference" { print $5 }' "$reference_table")
