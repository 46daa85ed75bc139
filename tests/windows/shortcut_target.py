#!/usr/bin/env python3
"""Prints the Windows path a shortcut (.lnk) opens: the local base path and
common path suffix of its LinkInfo, as the Shell Link format stores them."""
import struct
import sys

HAS_LINK_TARGET_ID_LIST = 0x1
HAS_LINK_INFO = 0x2
VOLUME_ID_AND_LOCAL_BASE_PATH = 0x1


def c_string(data, offset, wide):
    if wide:
        end = offset
        while data[end:end + 2] != b"\0\0":
            end += 2
        return data[offset:end].decode("utf-16-le")
    return data[offset:data.index(b"\0", offset)].decode("cp1252")


def target(data):
    header_size, = struct.unpack_from("<I", data, 0)
    if header_size != 0x4C:
        raise ValueError("not a shell link")
    flags, = struct.unpack_from("<I", data, 0x14)
    offset = header_size
    if flags & HAS_LINK_TARGET_ID_LIST:
        id_list_size, = struct.unpack_from("<H", data, offset)
        offset += 2 + id_list_size
    if not flags & HAS_LINK_INFO:
        raise ValueError("no link information")
    info = data[offset:]
    _, info_header_size, info_flags = struct.unpack_from("<3I", info, 0)
    if not info_flags & VOLUME_ID_AND_LOCAL_BASE_PATH:
        raise ValueError("no local path")
    # Headers of 0x24 bytes or more add the same two paths in UTF-16.
    wide = info_header_size >= 0x24
    if wide:
        base, suffix = struct.unpack_from("<2I", info, 0x1C)
    else:
        base, _, suffix = struct.unpack_from("<3I", info, 0x10)
    return c_string(info, base, wide) + c_string(info, suffix, wide)


if __name__ == "__main__":
    with open(sys.argv[1], "rb") as link:
        print(target(link.read()))
