#!/usr/bin/env python3
"""Writes the property-list samples of this folder: real lists written by Python's plistlib
(seeds for the reader's mutation test) and small damaged or hostile ones. Run it here to
regenerate them; the tests read the files, not this script."""
import datetime
import plistlib
import struct


def binary(objects, top=0):
    """A binary property list of already encoded objects (one-byte references)."""
    out = bytearray(b'bplist00')
    offsets = []
    for obj in objects:
        offsets.append(len(out))
        out += obj
    table = len(out)
    for offset in offsets:
        out += struct.pack('>H', offset)
    out += bytes(6) + struct.pack('>BBQQQ', 2, 1, len(objects), top, table)
    return bytes(out)


def write(name, data):
    with open(name, 'wb') as f:
        f.write(data)


# Real lists.
write('tags.bplist', plistlib.dumps(['Red\n6', '仕事\n3', 'Home', 'Blue\n4'], fmt=plistlib.FMT_BINARY))
settings = {
    'showHiddenFiles': True,
    'windowWidth': 1280,
    'sidebarRatio': 0.25,
    'lastOpened': datetime.datetime(2024, 5, 17, 9, 30, 0),
    'folders': ['/home/me/Documents', '/home/me/写真'],
    'savedWorkspaces': b'[{"id":"A"}]',
    'view': {'sort': 'name', 'ascending': False, 'columns': [1, 2, 3]},
}
write('defaults.plist', plistlib.dumps(settings, fmt=plistlib.FMT_XML))
write('defaults.bplist', plistlib.dumps(settings, fmt=plistlib.FMT_BINARY))

# A tag whose name holds a NUL.
write('tags-nul-string.bplist', plistlib.dumps(['Red\n6', 'Wo\x00rk'], fmt=plistlib.FMT_BINARY))

# A lone UTF-16 surrogate: one array of two strings, the second "a\ud800".
write('tags-lone-surrogate.bplist',
      binary([bytes([0xA2, 1, 2]), b'\x55Red\n6', bytes([0x62, 0, 0x61, 0xD8, 0x00])]))

# Forty arrays, each referring twice to the next: 2^40 leaves once expanded.
levels = 40
objects = [bytes([0xA2, i + 1, i + 1]) for i in range(levels)] + [b'\x54Work']
write('tags-shared-references.bplist', binary(objects))

# An array that holds itself.
write('tags-self-reference.bplist', binary([bytes([0xA1, 0])]))

# A sixteen-byte integer of 2^64, in a dictionary beside a good value.
write('defaults-integer-2p64.bplist',
      binary([bytes([0xD2, 1, 2, 3, 4]), b'\x54kept', b'\x53big', bytes([0x10, 5]),
              bytes([0x14]) + (2 ** 64).to_bytes(16, 'big')]))

# A defaults file whose second value is a string holding a NUL.
write('defaults-nul-string.bplist', plistlib.dumps({'kept': 5, 'bad': 'Wo\x00rk'}, fmt=plistlib.FMT_BINARY))

# A defaults file whose second value expands: forty arrays, each referring twice to the next.
objects = [bytes([0xD2, 1, 2, 3, 4]), b'\x54kept', b'\x53bad', bytes([0x10, 5])]
objects += [bytes([0xA2, len(objects) + i + 1, len(objects) + i + 1]) for i in range(levels)]
objects += [b'\x51x']
write('defaults-shared-references.bplist', binary(objects))
