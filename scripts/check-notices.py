#!/usr/bin/env python3
"""Fails a package that carries a file no notice in it covers.

Usage: check-notices.py BUILD_FOLDER PACKAGE.zip

The build folder holds the linkers' lists of every file taken into a program
(*.links) and the table of which notice covers which folder (notices.tsv),
both written by the build (cmake/Notices.cmake). Every linked file must lie
in a folder that a notice covers, and that notice must be in the package
(under its one top folder).
"""
import os
import re
import sys
import zipfile


def linked_files(build):
    """Every file the linkers named, archives once however many members."""
    files = set()
    for folder, subfolders, names in os.walk(build):
        subfolders[:] = [s for s in subfolders if s != "_CPack_Packages"]
        for name in names:
            if not name.endswith(".links"):
                continue
            with open(os.path.join(folder, name), encoding="utf-8") as record:
                for line in record:
                    path = re.sub(r"\(.*\)$", "", line.strip())
                    if path.startswith("/") and os.path.exists(path):
                        files.add(os.path.realpath(path))
    return files


def covering_notice(path, table):
    """The notice of the deepest folder (or file) that holds PATH."""
    best = None
    for folder, notice in table:
        if (path == folder or path.startswith(folder + "/")) and (
                best is None or len(folder) > len(best[0])):
            best = (folder, notice)
    return best and best[1]


def main(build, package):
    with open(os.path.join(build, "notices.tsv"), encoding="utf-8") as tsv:
        table = [tuple(line.rstrip("\n").split("\t")) for line in tsv if line.strip()]
    files = linked_files(build)
    if not files:
        sys.exit(f"{build}: no linker's list of its files (*.links): build it first")
    with zipfile.ZipFile(package) as archive:
        members = {name.split("/", 1)[1] for name in archive.namelist() if "/" in name}
    errors = []
    for path in sorted(files):
        notice = covering_notice(path, table)
        if notice is None:
            errors.append(f"links {path}, which no notice covers")
        elif notice not in members:
            errors.append(f"links {path}, whose notice {notice} it lacks")
    for error in errors:
        print(f"{os.path.basename(package)}: {error}", file=sys.stderr)
    if errors:
        sys.exit(1)
    notices = sorted({covering_notice(path, table) for path in files})
    print(f"ok   {os.path.basename(package)}: {len(files)} linked files, "
          f"each covered by one of {', '.join(notices)}")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
