#!/usr/bin/env python3
"""Reads a recording (docs/recordings.md) and prints, for the window benches, the seam
call at which each key arrived, one a line ("key CALL HEX"), then "calls N" (the last
call counted) and "seconds S" (the recorded time by the clock, across midnight too).

With --watch, it follows a recording being written instead, and returns once the
entries written from then on show a long timed wait: the clock read 20 steps or more
after the last reading (a window sleeps through a wait of more than 24 steps in steps of
24; a game's second, its other long sleep, is 18 or 19)."""
import sys
import time

from recording_entries import TICKS_PER_DAY, entries

TICKS_PER_SECOND = TICKS_PER_DAY / 86400


def read(data, on_tick=None):
    """Prints nothing; returns the keys (call, bytes), the last call, and the ticks."""
    keys, call, ticks = [], 0, 0
    for call, kind, value, end in entries(data):
        if kind in (0, 1):
            ticks += value
            if kind == 1 and on_tick:
                on_tick(value, end)
        elif kind == 3:
            keys.append((call, value))
    return keys, call, ticks


def watch(path):
    begin = len(open(path, 'rb').read())

    def on_tick(change, offset):
        if offset > begin and 20 <= change < 1000:
            raise StopIteration

    while True:
        time.sleep(0.05)
        try:
            read(open(path, 'rb').read(), on_tick)
        except StopIteration:
            return


def main(args):
    if args[0] == '--watch':
        watch(args[1])
        return
    keys, call, ticks = read(open(args[0], 'rb').read())
    for at, key in keys:
        print('key', at, key.hex())
    print('calls', call)
    print('seconds %.2f' % (ticks / TICKS_PER_SECOND))


if __name__ == '__main__':
    main(sys.argv[1:])
