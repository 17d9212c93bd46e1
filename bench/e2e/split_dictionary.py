#!/usr/bin/env python3
"""Cuts a dictionary file into pieces at line boundaries, for a build over many source files.

  split_dictionary.py INPUT PREFIX FIRST_MAX REST_MAX

writes PREFIX01.TXT, PREFIX02.TXT, ...: the first piece holds at most FIRST_MAX bytes, every
later one at most REST_MAX bytes (a single longer line is a piece of its own). The bytes are
copied as they are, line ends included. Only the standard library is used.
"""
import sys


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    source, prefix = sys.argv[1], sys.argv[2]
    first_max, rest_max = int(sys.argv[3]), int(sys.argv[4])
    pieces = []
    current = []
    size = 0
    limit = first_max
    with open(source, 'rb') as lines:
        for line in lines:
            if current and size + len(line) > limit:
                pieces.append(b''.join(current))
                current, size, limit = [], 0, rest_max
            current.append(line)
            size += len(line)
    if current:
        pieces.append(b''.join(current))
    for number, piece in enumerate(pieces, 1):
        with open('%s%02d.TXT' % (prefix, number), 'wb') as out:
            out.write(piece)


if __name__ == '__main__':
    main()
