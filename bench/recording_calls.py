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

TICKS_PER_DAY = 1573040
TICKS_PER_SECOND = TICKS_PER_DAY / 86400


def leb(data, i):
    value, shift = 0, 0
    while True:
        byte = data[i]
        i += 1
        value |= (byte & 127) << shift
        shift += 7
        if byte < 128:
            return value, i


def read(data, on_tick=None):
    """Prints nothing; returns the keys (call, bytes), the last call, and the ticks."""
    head = data.index(b'\n\n')
    start = next(int(line.split()[1]) for line in data[:head].decode().splitlines() if line.startswith('start '))
    i, call, ticks = head + 2, 0, 0  # ticks since the start, counted on across midnight
    keys = []
    tick = start
    try:
        while i < len(data):
            word, i = leb(data, i)
            call += word >> 3
            kind = word & 7
            if kind == 0:
                tick, ticks = (tick + 1) % TICKS_PER_DAY, ticks + 1
            elif kind == 1:
                change, i = leb(data, i)
                change = (change >> 1) ^ -(change & 1)
                ticks += (tick + change - tick) % TICKS_PER_DAY
                tick = (tick + change) % TICKS_PER_DAY
                if on_tick:
                    on_tick(change, i)
            elif kind == 2:
                _, i = leb(data, i)
            elif kind == 3:
                length, i = leb(data, i)
                keys.append((call, data[i:i + length]))
                i += length
            elif kind == 4:
                i += 8
            elif kind == 5:
                i += 1
                _, i = leb(data, i)
                i += 8
    except IndexError:
        pass  # cut short: what was read counts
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
