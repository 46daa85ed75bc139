"""Reads a table as a spreadsheet would and prints its rows as JSON.

Usage: read_table.py DELIMITER < table

A byte-order mark at the start is dropped, as spreadsheets do. Each byte is
read as the Latin-1 character of the same value, so fields in any encoding
come back byte for byte. A tab-separated table has no quoting; any other is
read as strict CSV, so a malformed one fails.
"""
import csv
import io
import json
import sys

delimiter = sys.argv[1]
text = sys.stdin.buffer.read().decode("latin-1").removeprefix("\xef\xbb\xbf")
quoting = csv.QUOTE_NONE if delimiter == "\t" else csv.QUOTE_MINIMAL
reader = csv.reader(io.StringIO(text, newline=""), delimiter=delimiter, quoting=quoting,
                    strict=True)
json.dump(list(reader), sys.stdout)
