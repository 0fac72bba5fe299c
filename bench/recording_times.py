#!/usr/bin/env python3
"""Reads the times out of a recording (docs/recordings.md) for the map-pack bench:
  title_beep S     when a recording begins with "x" keys: the host's elapsed time at the
                   first "x" beep, the title screen's (its wall time is what
                   bench/pack_window.sh measures the loading screen by)
  game SECONDS     "x0" typed at once in the level menu: from the elapsed-time reading
                   of the wrong key's tone to the next one, the first place's tone, when
                   "0" has drawn the game screen
Usage: bench/recording_times.py FILE.zrec
"""
import sys

from recording_entries import entries as recorded


def entries(data):
    """(kind, value) for each entry that reads something: ticks for 0 and 1, microseconds
    for 2, key bytes for 3."""
    return [(kind, value) for _, kind, value, _ in recorded(data) if kind <= 3]


def main():
    data = open(sys.argv[1], "rb").read()
    seen = list(entries(data))
    # An "x" typed again and again from the loading screen on: the first that the title
    # screen takes beeps, and the tone reads the elapsed time.
    first_elapsed = next((n for n, (k, v) in enumerate(seen) if k == 2), None)
    if first_elapsed is not None and (3, b"x") in seen[:first_elapsed]:
        print(f"title_beep {seen[first_elapsed][1] / 1e6:.3f}")
    # "x0" typed at once in the level menu: the wrong key's tone reads the elapsed time,
    # then "0" draws the game screen, and the first place's tone reads it again.
    zero = next((n for n, e in enumerate(seen) if e == (3, b"0")), None)
    x = next((n for n in range(zero or 0, -1, -1) if seen[n] == (3, b"x")), None) if zero else None
    if x is not None:
        after_x = next((n for n in range(x, len(seen)) if seen[n][0] == 2), None)
        if after_x is not None:
            after_zero = next((v for k, v in seen[max(zero, after_x + 1):] if k == 2), None)
            if after_zero is not None:
                print(f"game {(after_zero - seen[after_x][1]) / 1e6:.3f}")

if __name__ == "__main__":
    main()
