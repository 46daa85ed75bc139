#!/usr/bin/python3
"""The Windows programs as Windows sees them, read from their PE headers and
resources: the subsystem, the hardening that the loader applies (ASLR with
high entropy, DEP, no section both writable and executable), and for the
window its icons, manifest and version information, which must carry the
build's display name, publisher and version. Each program must run with
nothing beside it: every DLL it loads is one of Windows's own, as Wine
provides them.

Usage: pe_check.py WINDOW_EXE BATCH_EXE DISPLAY_NAME PUBLISHER VERSION
"""

import os
import re
import struct
import subprocess
import sys
import tempfile

GUI, CONSOLE = 2, 3
HIGH_ENTROPY_VA, DYNAMIC_BASE, NX_COMPAT = 0x0020, 0x0040, 0x0100
WRITABLE, EXECUTABLE = 0x80000000, 0x20000000
BASE_RELOCATIONS = 5
# Wine's own Windows DLLs: those that every Windows has.
WINDOWS_DLLS = "/usr/lib/x86_64-linux-gnu/wine/x86_64-windows"
API_SETS = ("api-ms-win-", "ext-ms-win-")

failures = []


def check(what, actual, expected):
    if actual != expected:
        failures.append("%s: %r, expected %r" % (what, actual, expected))
        print("FAIL %s: %r, expected %r" % (what, actual, expected))
    else:
        print("ok   %s: %r" % (what, actual))


def headers(path):
    """Subsystem, DLL characteristics, base relocation size and the sections
    (name, characteristics) of a PE32+ image."""
    with open(path, "rb") as file:
        data = file.read()
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise SystemExit("%s is no PE image" % path)
    sections, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
    optional = pe + 24
    if struct.unpack_from("<H", data, optional)[0] != 0x20B:
        raise SystemExit("%s is no 64-bit image" % path)
    subsystem, characteristics = struct.unpack_from("<HH", data, optional + 68)
    relocations = struct.unpack_from("<II", data, optional + 112 + 8 * BASE_RELOCATIONS)[1]
    table = optional + optional_size
    section_list = []
    for index in range(sections):
        entry = table + 40 * index
        name = data[entry:entry + 8].rstrip(b"\0").decode(errors="replace")
        section_list.append((name, struct.unpack_from("<I", data, entry + 36)[0]))
    return subsystem, characteristics, relocations, section_list


def check_hardening(name, path, subsystem_expected):
    subsystem, characteristics, relocations, sections = headers(path)
    check(name + " subsystem", subsystem, subsystem_expected)
    for flag, label in ((HIGH_ENTROPY_VA, "high-entropy ASLR"), (DYNAMIC_BASE, "ASLR"),
                        (NX_COMPAT, "DEP")):
        check("%s %s" % (name, label), bool(characteristics & flag), True)
    check(name + " has relocations for ASLR", relocations > 0, True)
    writable_code = [section for section, flags in sections
                     if flags & WRITABLE and flags & EXECUTABLE]
    check(name + " writable and executable sections", writable_code, [])


def check_imports(name, path):
    listing = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", path], capture_output=True,
                             text=True, check=True).stdout
    imports = re.findall(r"^\s*DLL Name: (\S+)$", listing, re.MULTILINE)
    check(name + " loads DLLs", bool(imports), True)
    windows_dlls = {dll.lower() for dll in os.listdir(WINDOWS_DLLS)}
    # API sets: names that Windows's loader itself maps onto its DLLs.
    check(name + " loads no DLL but Windows's own",
          [dll for dll in imports
           if dll.lower() not in windows_dlls and not dll.lower().startswith(API_SETS)], [])


def resource(path, *selection):
    result = subprocess.run(["wrestool", "--extract", *selection, path], capture_output=True)
    return result.stdout if result.returncode == 0 else b""


def icon_images(path, name):
    """icotool's line for each image of an icon group."""
    with tempfile.NamedTemporaryFile(suffix=".ico") as icon:
        icon.write(resource(path, "--type=14", "--name=" + name))
        icon.flush()
        listing = subprocess.run(["icotool", "--list", icon.name], capture_output=True,
                                 text=True).stdout
    return [line for line in listing.splitlines() if line]


def check_window_resources(path, name, publisher, product_version):
    main = icon_images(path, "MAINICON")
    check("MAINICON", [re.sub(r"--(icon|index=\d+) ", "", line) for line in main],
          ["--width=32 --height=32 --bit-depth=4 --palette-size=16"])
    sizes = sorted(int(re.search(r"--width=(\d+)", line).group(1))
                   for line in icon_images(path, "APPICON"))
    check("APPICON sizes", sizes, [16, 24, 32, 48, 64, 256])
    groups = subprocess.run(["wrestool", "--list", "--type=14", path], capture_output=True,
                            text=True).stdout
    first = re.search(r"--name='?([^' ]+)", groups)
    check("the icon group Explorer shows", first and first.group(1), "APPICON")

    manifest = resource(path, "--type=24", "--raw").decode()
    check("manifest asks for common controls 6", "Microsoft.Windows.Common-Controls" in manifest
          and 'version="6.0.0.0"' in manifest, True)
    check("manifest: per-monitor DPI awareness", "PerMonitorV2" in manifest, True)
    check("manifest: Windows 10 and 11",
          "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}" in manifest, True)
    check("manifest: runs as the user", 'level="asInvoker"' in manifest, True)

    strings = resource(path, "--type=16", "--raw").decode("utf-16-le", errors="replace")
    for key, value in (("ProductName", name), ("CompanyName", publisher),
                       ("ProductVersion", product_version),
                       ("OriginalFilename", "pipe-head-loss.exe")):
        found = re.search(key + r"\0+([^\0]*)", strings)
        check("version resource " + key, found and found.group(1), value)


def main():
    window, batch, name, publisher, version = sys.argv[1:6]
    check_hardening("pipe-head-loss.exe", window, GUI)
    check_hardening("headloss.exe", batch, CONSOLE)
    check_imports("pipe-head-loss.exe", window)
    check_imports("headloss.exe", batch)
    check_window_resources(window, name, publisher, version)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
