#!/usr/bin/env python3
"""make_mutants.py RECORDING OUT_FOLDER: writes damaged copies of a recording, the same
every time (no randomness but a fixed sequence), for comparing how two builds of the
reader judge them: cuts, changed bytes, and numbers inserted that need all 64 bits or
that a 32-bit sum would bring back into range."""
import os
import sys

source, folder = sys.argv[1], sys.argv[2]
data = open(source, "rb").read()
body = data.index(b"\n\n") + 2
name = os.path.splitext(os.path.basename(source))[0]
os.makedirs(folder, exist_ok=True)


def varint(value):
    out = bytearray()
    while value >= 0x80:
        out.append((value & 0x7F) | 0x80)
        value >>= 7
    out.append(value)
    return bytes(out)


def zigzag(value):
    return varint(((value << 1) ^ (-1 if value < 0 else 0)) & (2**64 - 1))


mutants = {}
size = len(data)
for cut in sorted({body + (size - body) * k // 8 for k in range(1, 8)} | {size - k for k in range(1, 13)}):
    mutants[f"cut{cut}"] = data[:cut]
seed = 12345
for flip in range(12):
    seed = (seed * 1103515245 + 12345) % 2**32
    at = body + seed % (size - body)
    seed = (seed * 1103515245 + 12345) % 2**32
    mutants[f"flip{flip}"] = data[:at] + bytes([(seed >> 8) & 0xFF]) + data[at + 1:]
inserted = {
    "tick-2^63": varint(1 << 3 | 1) + zigzag(2**63 - 1),
    "tick-minus-2^63": varint(1 << 3 | 1) + zigzag(-(2**63)),
    "tick-2^32": varint(1 << 3 | 1) + zigzag(2**32 - 1),
    "elapsed-2^63": varint(1 << 3 | 2) + zigzag(2**63 - 1),
    "gap-2^36": varint((1 << 36) << 3),
    "gap-2^61": varint((2**61 - 1) << 3 | 4) + bytes(8),
    "ten-bytes": b"\xff" * 9 + b"\x01",
    "key-2^64": varint(1 << 3 | 3) + varint(2**64 - 1),
    "status-2^63": varint(1 << 3 | 5) + b"\x00" + zigzag(2**63 - 1) + bytes(8),
}
for label, more in inserted.items():
    mutants[f"{label}-at-start"] = data[:body] + more + data[body:]
    mutants[f"{label}-at-end"] = data + more
mutants["crlf"] = data[:body].replace(b"\n", b"\r\n") + data[body:]
mutants["later-format"] = data.replace(b"RECORDING 1", b"RECORDING 2", 1).replace(b"display ", b"display x", 1)
for label, bytes_ in mutants.items():
    with open(os.path.join(folder, f"{name}-{label}.zrec"), "wb") as out:
        out.write(bytes_)
print(len(mutants))
