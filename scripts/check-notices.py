#!/usr/bin/env python3
"""Fails a package that carries a file no notice in it covers.

Usage: check-notices.py BUILD_FOLDER PACKAGE.zip|PACKAGE.tgz [SOURCES_FOLDER]
       check-notices.py --release RELEASE_FOLDER

The build folder holds the linkers' lists of every file taken into a program
(*.links) and the table of which notice covers which folder (notices.tsv),
both written by the build (cmake/Notices.cmake). Every linked file must lie
in a folder that a notice covers, and that notice must be in the package
(under its one top folder).

With SOURCES_FOLDER, a release's: every linked library under a copyleft
licence must name the Debian source package it was built from, whose .dsc
and the files it names, each checked against the .dsc's SHA-256 sums, and
the changes the build made to it (the .patch files beside the .dsc), are
copied into that folder.

With --release, a release as it is shipped: every .dsc in its sources/
folder, and every file that .dsc names beside it, with the size and the
checksums (SHA-256 among them) it gives.
"""
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tarfile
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


def source_files(dsc):
    """The .dsc and the files it names, each with the SHA-256 it gives, and
    the patches the build applied, kept beside it."""
    with open(dsc, encoding="utf-8") as text:
        sums = re.search(r"^Checksums-Sha256:\n((?: .*\n)+)", text.read(), re.M)
    if not sums:
        raise ValueError(f"{dsc} gives no SHA-256 sums")
    folder = os.path.dirname(dsc)
    named = [line.split() for line in sums.group(1).splitlines()]
    patches = sorted(name for name in os.listdir(folder) if name.endswith(".patch"))
    return ([(dsc, None)] + [(os.path.join(folder, name), digest) for digest, _, name in named]
            + [(os.path.join(folder, name), None) for name in patches])


def convey_sources(sources, folder):
    """Copies each source package into FOLDER; the errors, if any."""
    errors = []
    os.makedirs(folder, exist_ok=True)
    for dsc in sorted(sources):
        try:
            for path, digest in source_files(dsc):
                with open(path, "rb") as data:
                    if digest and hashlib.sha256(data.read()).hexdigest() != digest:
                        raise ValueError(f"{path} is not the file its .dsc names")
                shutil.copyfile(path, os.path.join(folder, os.path.basename(path)))
        except (OSError, ValueError) as error:
            errors.append(f"the source of {os.path.basename(dsc)}: {error}")
    return errors


def archive_members(package):
    """The names in a ZIP, or in an npm package's tarball (.tgz)."""
    if package.endswith(".tgz"):
        with tarfile.open(package) as archive:
            return archive.getnames()
    with zipfile.ZipFile(package) as archive:
        return archive.namelist()


def fail_on(errors, where):
    """Prints each error, naming where it was found, and fails if there is any."""
    for error in errors:
        print(f"{where}: {error}", file=sys.stderr)
    if errors:
        sys.exit(1)


# dpkg's own reader of a source package: every file its .dsc names must be
# beside it, of the size and with each checksum the .dsc gives. It reads the
# .dsc apart from the copying above, so that a file the copy left out is
# found missing.
CHECK_DSC = ("use Dpkg::Source::Package;"
             "Dpkg::Source::Package->new(filename => $ARGV[0])->check_checksums()")


def check_release(release):
    """Fails a release whose sources/ lacks a file that one of its .dsc
    files names, or holds it with other bytes."""
    folder = os.path.join(release, "sources")
    dscs = sorted(os.path.join(folder, name) for name in os.listdir(folder)
                  if name.endswith(".dsc")) if os.path.isdir(folder) else []
    errors = [] if dscs else [f"{folder}: no source package (.dsc)"]
    for dsc in dscs:
        checked = subprocess.run(["perl", "-e", CHECK_DSC, dsc], capture_output=True, text=True)
        if checked.returncode != 0:
            errors.append(f"{os.path.basename(dsc)}: " + checked.stderr.strip().replace(
                "-e: error: ", ""))
    fail_on(errors, release)
    print(f"ok   {release}: every file that its .dsc files name, with the checksums they give: "
          f"{', '.join(map(os.path.basename, dscs))}")


def main(build, package, sources_folder=None):
    with open(os.path.join(build, "notices.tsv"), encoding="utf-8") as tsv:
        rows = [line.rstrip("\n").split("\t") for line in tsv if line.strip()]
    table = [(row[0], row[1]) for row in rows]
    # The source package each copyleft notice names ("" when it names none).
    copyleft = {row[1]: row[2] for row in rows if len(row) > 2}
    files = linked_files(build)
    if not files:
        sys.exit(f"{build}: no linker's list of its files (*.links): build it first")
    members = {name.split("/", 1)[1] for name in archive_members(package) if "/" in name}
    errors = []
    for path in sorted(files):
        notice = covering_notice(path, table)
        if notice is None:
            errors.append(f"links {path}, which no notice covers")
        elif notice not in members:
            errors.append(f"links {path}, whose notice {notice} it lacks")
    linked = {covering_notice(path, table) for path in files}
    if sources_folder is not None:
        for notice in sorted(linked & copyleft.keys()):
            if not copyleft[notice]:
                errors.append(f"links what {notice} covers, but names no source package of it")
        sources = {copyleft[notice] for notice in linked & copyleft.keys() if copyleft[notice]}
        errors += convey_sources(sources, sources_folder)
    fail_on(errors, os.path.basename(package))
    print(f"ok   {os.path.basename(package)}: {len(files)} linked files, "
          f"each covered by one of {', '.join(sorted(linked))}")
    if sources_folder is not None:
        conveyed = sorted(os.path.basename(dsc) for dsc in sources)
        print(f"ok   {os.path.basename(package)}: the source of what it links under a copyleft "
              f"licence in {sources_folder}: {', '.join(conveyed) or 'none linked'}")


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--release":
        check_release(sys.argv[2])
    elif len(sys.argv) in (3, 4):
        main(*sys.argv[1:])
    else:
        sys.exit(__doc__)
