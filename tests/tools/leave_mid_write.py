#!/usr/bin/python3
"""Copies the first line of its input and leaves while the program writing
into it is blocked in the middle of a write, which a reader that leaves
after one line does now and then by chance: Linux then ends that write with
the bytes it took so far, and only the next write finds the reader gone.

It waits until the pipe is nearly full, takes two pages, and leaves once the
writer has filled them again: the writer, whose writes are larger than two
pages, is then inside its second write. Standard input must be a pipe.
"""
import fcntl
import os
import struct
import sys
import termios
import time

PAGE = os.sysconf("SC_PAGE_SIZE")
F_GETPIPE_SZ = 1032


def queued():
    """How many bytes wait in the pipe."""
    return struct.unpack("i", fcntl.ioctl(0, termios.FIONREAD, b"\0\0\0\0"))[0]


def wait_until_nearly_full(capacity, seconds=120):
    deadline = time.monotonic() + seconds
    while queued() < capacity - PAGE:
        if time.monotonic() > deadline:
            sys.exit(f"leave_mid_write: the writer left {queued()} bytes in the pipe")
        time.sleep(0.01)


def main():
    capacity = fcntl.fcntl(0, F_GETPIPE_SZ)
    wait_until_nearly_full(capacity)
    taken = os.read(0, 2 * PAGE)
    sys.stdout.buffer.write(taken[: taken.index(b"\n") + 1])
    sys.stdout.flush()
    wait_until_nearly_full(capacity)


if __name__ == "__main__":
    main()
