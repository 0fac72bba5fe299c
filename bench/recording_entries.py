"""The entries of a recording (docs/recordings.md), for the benches that read one."""

TICKS_PER_DAY = 1573040


def leb(data, i):
    """The unsigned LEB128 number at data[i], and the offset after it."""
    value, shift = 0, 0
    while True:
        byte = data[i]
        i += 1
        value |= (byte & 127) << shift
        shift += 7
        if byte < 128:
            return value, i


def zigzag(n):
    return (n >> 1) ^ -(n & 1)


def entries(data):
    """(call, kind, value, end) of each whole entry in order, `end` the offset after it:
    for kinds 0 and 1 the ticks the clock moved on (across midnight too), for 2 the
    elapsed microseconds, for 3 the key's bytes, for 4 (checksums) and 5 (the end) None.
    Stops after the end entry, or where the file is cut short."""
    i, call, micros = data.index(b'\n\n') + 2, 0, 0
    try:
        while i < len(data):
            word, i = leb(data, i)
            call += word >> 3
            kind = word & 7
            value = None
            if kind == 0:
                value = 1
            elif kind == 1:
                change, i = leb(data, i)
                value = zigzag(change) % TICKS_PER_DAY
            elif kind == 2:
                change, i = leb(data, i)
                micros += zigzag(change)
                value = micros
            elif kind == 3:
                length, i = leb(data, i)
                value = data[i:i + length]
                i += length
            elif kind == 4:
                i += 8
            elif kind == 5:
                i += 1
                _, i = leb(data, i)
                i += 8
            else:
                return
            if i > len(data):
                return
            yield call, kind, value, i
            if kind == 5:
                return
    except IndexError:
        return  # cut short: the entries before count
