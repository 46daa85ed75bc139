#!/usr/bin/python3
"""Writes the notices of what a static build of Qt puts into the programs:
Qt's own licence, and those of the third-party code that the build compiled
or included into the modules and plugins the programs link, as Qt's own
attribution files (qt_attribution.json) name them.

What the build used comes from the build itself: Ninja's record of every
file each object was compiled from (`ninja -t deps`), so that a feature
turned off, or a library not bundled, brings no notice with it.

Usage: qt-notices.py SOURCE_DIR BUILD_DIR OUTPUT_DIR TARGET...
where TARGET names the CMake targets whose objects count (Core, Gui, ...).
"""

import json
import os
import subprocess
import sys


def used_files(build_dir, targets):
    """The real paths of all files the objects of those targets came from."""
    deps = subprocess.run(["ninja", "-C", build_dir, "-t", "deps"], check=True,
                          capture_output=True, text=True).stdout
    wanted = tuple("CMakeFiles/%s.dir/" % target for target in targets)
    files, counting = set(), False
    for line in deps.splitlines():
        if line and not line[0].isspace():
            counting = any(part in line for part in wanted)
        elif counting and line.strip():
            files.add(os.path.realpath(os.path.join(build_dir, line.strip())))
    return files


def entries(source_dir):
    """(folder, attribution) for every attribution file of the source."""
    for root, _, names in os.walk(os.path.join(source_dir, "src")):
        if "qt_attribution.json" in names:
            with open(os.path.join(root, "qt_attribution.json"), encoding="utf-8") as file:
                found = json.loads(file.read(), strict=False)
            for entry in found if isinstance(found, list) else [found]:
                yield os.path.realpath(root), entry


def applies(folder, entry, files):
    """Whether the build used the code an attribution speaks of: the files
    it lists, or else anything in its folder."""
    listed = entry.get("Files")
    if listed:
        if isinstance(listed, str):
            listed = listed.split()
        return any(os.path.realpath(os.path.join(folder, name)) in files for name in listed)
    return any(path.startswith(folder + os.sep) for path in files)


def licence_texts(folder, entry):
    names = entry.get("LicenseFiles") or [entry.get("LicenseFile")]
    texts = []
    for name in filter(None, names):
        with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as file:
            texts.append(file.read().strip())
    return texts


def notice(folder, entry):
    lines = [entry.get("Name", entry["Id"])]
    for key in ("Version", "Homepage", "License"):
        if entry.get(key):
            lines.append("%s: %s" % (key, entry[key]))
    if entry.get("Copyright"):
        lines += ["", entry["Copyright"].strip()]
    for text in licence_texts(folder, entry):
        lines += ["", text]
    return "\n".join(lines) + "\n"


def qt_version(source_dir):
    with open(os.path.join(source_dir, ".cmake.conf"), encoding="utf-8") as file:
        for line in file:
            if line.startswith("set(QT_REPO_MODULE_VERSION "):
                return line.split('"')[1]
    sys.exit("qt-notices: no version in %s/.cmake.conf" % source_dir)


def read(*path):
    with open(os.path.join(*path), encoding="utf-8") as file:
        return file.read()


def write(output_dir, name, text):
    with open(os.path.join(output_dir, name), "w", encoding="utf-8") as file:
        file.write(text)


def main():
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    source_dir, build_dir, output_dir, targets = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
    files = used_files(build_dir, targets)
    if not files:
        sys.exit("qt-notices: the build of %s records no files" % ", ".join(targets))
    os.makedirs(output_dir, exist_ok=True)
    write(output_dir, "Qt.txt",
          "Qt %s (qtbase), built from Debian's source package, is used under the GNU Lesser "
          "General Public License version 3, whose text follows; it builds on the GNU General "
          "Public License version 3 in GPL-3.0.txt.\n\n%s"
          % (qt_version(source_dir), read(source_dir, "LICENSES", "LGPL-3.0-only.txt")))
    write(output_dir, "GPL-3.0.txt", read(source_dir, "LICENSES", "GPL-3.0-only.txt"))
    for folder, entry in entries(source_dir):
        if applies(folder, entry, files):
            write(output_dir, "Qt - %s.txt" % entry["Id"], notice(folder, entry))


if __name__ == "__main__":
    main()
