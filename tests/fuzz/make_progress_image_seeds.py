#!/usr/bin/env python3
"""Writes the progress-image fuzz target's seed PNGs into progress_image/.

The game's own encoder writes 8-bit RGB or RGBA only; a save file can hold any PNG, so these
cover every colour type and bit depth, transparency, Adam7 interlacing and the five row filters,
at the target picture's size (8 x 6), plus a few that must be refused.
"""
import pathlib
import struct
import zlib

WIDTH, HEIGHT = 8, 6
CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}
ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2),
         (0, 1, 1, 2)]


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def sample(x, y, channel, depth):
    return (x * 37 + y * 23 + channel * 71) % (1 << depth)


def pack_row(pixels, depth):
    if depth == 16:
        return b"".join(struct.pack(">H", s) for s in pixels)
    if depth == 8:
        return bytes(pixels)
    per_byte = 8 // depth
    out = bytearray()
    for start in range(0, len(pixels), per_byte):
        group = pixels[start:start + per_byte]
        value = 0
        for i, s in enumerate(group):
            value |= s << (8 - depth * (i + 1))
        out.append(value)
    return bytes(out)


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else (b if pb <= pc else c)


def filter_row(kind, row, previous, step):
    out = bytearray([kind])
    for i, value in enumerate(row):
        a = row[i - step] if i >= step else 0
        b = previous[i] if previous else 0
        c = previous[i - step] if previous and i >= step else 0
        predictor = [0, a, b, (a + b) // 2, paeth(a, b, c)][kind]
        out.append((value - predictor) % 256)
    return bytes(out)


def scanlines(color_type, depth, xs, ys):
    step = max(1, CHANNELS[color_type] * depth // 8)
    data, previous = b"", None
    for row_index, y in enumerate(ys):
        samples = [sample(x, y, c, depth) for x in xs for c in range(CHANNELS[color_type])]
        row = pack_row(samples, depth)
        data += filter_row(row_index % 5, row, previous, step)
        previous = row
    return data


def png(color_type, depth, interlaced=False, width=WIDTH, height=HEIGHT, extra=b"",
        trns=None, end=True):
    if interlaced:
        raw = b""
        for x0, y0, dx, dy in ADAM7:
            xs, ys = range(x0, width, dx), range(y0, height, dy)
            if len(xs) and len(ys):
                raw += scanlines(color_type, depth, xs, ys)
    else:
        raw = scanlines(color_type, depth, range(width), range(height))
    header = struct.pack(">IIBBBBB", width, height, depth, color_type, 0, 0, int(interlaced))
    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + extra
    if color_type == 3:
        out += chunk(b"PLTE", b"".join(bytes((i * 53 % 256, i * 97 % 256, i * 151 % 256))
                                       for i in range(1 << depth)))
    if trns is not None:
        out += chunk(b"tRNS", trns)
    out += chunk(b"IDAT", zlib.compress(raw))
    return out + (chunk(b"IEND", b"") if end else b"")


def main():
    folder = pathlib.Path(__file__).parent / "progress_image"
    folder.mkdir(exist_ok=True)
    seeds = {
        "grey_1bit": png(0, 1), "grey_2bit": png(0, 2), "grey_4bit": png(0, 4),
        "grey_8bit": png(0, 8), "grey_16bit": png(0, 16),
        "grey_8bit_trns": png(0, 8, trns=struct.pack(">H", 37)),
        "grey_alpha_8bit": png(4, 8), "grey_alpha_16bit": png(4, 16),
        "rgb_8bit": png(2, 8), "rgb_16bit": png(2, 16),
        "rgb_8bit_trns": png(2, 8, trns=struct.pack(">HHH", 37, 71, 142)),
        "rgba_8bit": png(6, 8), "rgba_16bit": png(6, 16),
        "palette_1bit": png(3, 1), "palette_2bit": png(3, 2), "palette_4bit": png(3, 4),
        "palette_8bit_trns": png(3, 8, trns=bytes(range(0, 256, 16))),
        "interlaced_rgb_8bit": png(2, 8, interlaced=True),
        "interlaced_grey_16bit": png(0, 16, interlaced=True),
        "interlaced_palette_4bit": png(3, 4, interlaced=True),
        "interlaced_rgba_16bit": png(6, 16, interlaced=True),
        "ancillary_chunks": png(2, 8, extra=chunk(b"gAMA", struct.pack(">I", 45455)) +
                                chunk(b"tEXt", b"Comment\0progress")),
        "other_size_9x6": png(2, 8, width=9),
        "one_pixel": png(2, 8, width=1, height=1),
        "no_end_chunk": png(2, 8, end=False),
    }
    for name, data in seeds.items():
        (folder / (name + ".png")).write_bytes(data)


if __name__ == "__main__":
    main()
