#!/usr/bin/env python3
"""Writes the hand-made seed inputs of fuzz_keys into corpus/.

Input layout (see key_script.h): a header byte (bit 0: monochrome card; bit 3: text
card; bits 1-2: time of day at start), then (delay, key) pairs, and an optional last delay."""
import pathlib

UP, DOWN, LEFT, RIGHT, F1, ESC = 0, 1, 2, 3, 128, 144
OTHER = ([c for c in "0123456789"] + ["F%d" % n for n in range(2, 11)] + ["\r", " ", "\t", "\b"]
         + [c for c in "abcdefghijklmnopqrstuvwxyz"] + ["HOME", "PGUP", "END", "PGDN", "INS", "DEL"])


def key(k):
    return k if isinstance(k, int) else 160 + OTHER.index(k)


def delay(seconds):
    """The delay byte closest to the given seconds."""
    if seconds < 0.5:
        return round(seconds / 0.004)
    if seconds < 9.6:
        return 128 + round(seconds / 0.1)
    return 223 + max(1, min(32, round(seconds / 5)))


def seed(header, steps, tail=None):
    out = bytearray([header])
    for seconds, k in steps:
        out += bytes([delay(seconds), key(k)])
    if tail is not None:
        out.append(delay(tail))
    return bytes(out)


def held(k, count, every=0.04):
    return [(every, k)] * count


SEEDS = {
    "quit": seed(0, [(4, "9")]),
    "text_card": seed(8, [(1, "1"), (2, ESC)], tail=15),
    "instructions": seed(0, [(4, "2"), (2, "x"), (1, ESC), (2, "9")]),
    "level_menu_escape": seed(0, [(4, "1"), (1, "q"), (1, ESC), (2, "9")]),
    "level1_moves_escape": seed(0, [(4, "1"), (1, "1"), (1, RIGHT), (0.3, UP), (0.1, UP), (0.1, LEFT)]
                                + held(RIGHT, 20) + [(0.5, "a"), (1, ESC), (2, "9")]),
    "level10_time_up": seed(0, [(4, "1"), (1, "0")] + held(DOWN, 30) + [(160, "x"), (4, " "), (3, "9")]),
    "help_then_escape_in_blinks": seed(0, [(4, "1"), (1, "5"), (1, LEFT), (1, F1), (0.3, ESC), (3, "9")]),
    "help_repeated": seed(0, [(4, "1"), (1, "9")] + [(3, F1)] * 6 + [(2, ESC), (2, "9")]),
    "monochrome_edges": seed(1, [(4, "1"), (1, "3")] + held(RIGHT, 70) + held(UP, 20) + held(LEFT, 90)
                             + held(DOWN, 70) + [(1, ESC), (2, "9")]),
    "midnight": seed(2, [(4, "1"), (1, "2")] + held(LEFT, 10, 0.3) + [(60, RIGHT), (2, ESC), (2, "9")]),
    "two_games_monochrome_midnight": seed(1 | 2, [(4, "1"), (1, "3")] + held(UP, 15) + [(1, F1), (2, ESC), (1, ESC),
                                                 (3, "1"), (1, "7")] + held(LEFT, 25) + [(160, "z"), (4, "x"), (3, "9")]),
    "keys_while_busy": seed(0, [(4, "1"), (0.01, "7")] + [(0.01, RIGHT)] * 25 + [(0.05, ESC)] * 3, tail=5),
}

if __name__ == "__main__":
    corpus = pathlib.Path(__file__).resolve().parent / "corpus"
    corpus.mkdir(exist_ok=True)
    for name, data in SEEDS.items():
        (corpus / name).write_bytes(data)
