#!/usr/bin/env python3
"""Writes the photo fuzz target's seed files into photo/.

Small images of every format the import reads, decodable ones where the format is simple to
write by hand (PNG, GIF, BMP) and headers of the others (JPEG with EXIF, CMYK JPEG, WebP, TIFF),
plus a few the header check must refuse (a size over the limit, 0 x 0).
"""
import pathlib
import struct
import zlib

WIDTH, HEIGHT = 12, 8


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


def png(width, height, rgba_at, extra=b""):
    rows = b"".join(
        b"\0" + b"".join(bytes(rgba_at(x, y)) for x in range(width)) for y in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + extra +
            chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def photo(x, y):
    if (x - 3) ** 2 + (y - 3) ** 2 < 5:
        return (210, 30, 30, 255)
    return (40 + 10 * x, 96, 120 + 10 * y, 255 if y < 6 else 128)


def gif(frames):
    out = b"GIF89a" + struct.pack("<HHBBB", WIDTH, HEIGHT, 0x81, 0, 0)
    out += bytes([255, 255, 255, 200, 30, 30, 30, 30, 200, 0, 0, 0])
    for ink in range(1, frames + 1):
        out += b"\x21\xf9\x04\x00\x05\x00\x00\x00"
        out += b"\x2c" + struct.pack("<HHHHB", 0, 0, WIDTH, HEIGHT, 0)
        # LZW, 2-bit codes: a clear code, then the ink for every pixel, then the end code; the
        # codes grow past 3 bits as the table fills, which a short image never reaches.
        out += b"\x02" + lzw([ink] * (WIDTH * HEIGHT)) + b"\x00"
    return out + b"\x3b"


def lzw(indices):
    """Uncompressed GIF LZW: a clear code before the table would grow past 3-bit codes."""
    clear, end, bits = 4, 5, 3
    codes = []
    for i, index in enumerate(indices):
        if i % 2 == 0:
            codes.append(clear)
        codes.append(index)
    codes.append(end)
    value = 0
    count = 0
    data = bytearray()
    for code in codes:
        value |= code << count
        count += bits
        while count >= 8:
            data.append(value & 0xFF)
            value >>= 8
            count -= 8
    if count:
        data.append(value)
    out = b""
    for at in range(0, len(data), 255):
        block = bytes(data[at:at + 255])
        out += bytes([len(block)]) + block
    return out


def bmp():
    row = b"".join(bytes([b, g, r]) for r, g, b, _ in (photo(x, 0) for x in range(WIDTH)))
    row += b"\0" * ((4 - len(row) % 4) % 4)
    pixels = row * HEIGHT
    info = struct.pack("<IiiHHIIiiII", 40, WIDTH, -HEIGHT, 1, 24, 0, len(pixels), 0, 0, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + len(info) + len(pixels), 0, 0, 54) + info + pixels


def jpeg_header(components, orientation):
    exif = (b"MM\0\x2a" + struct.pack(">I", 8) + struct.pack(">H", 1) +
            struct.pack(">HHIHH", 0x0112, 3, 1, orientation, 0) + struct.pack(">I", 0))
    app1 = b"Exif\0\0" + exif
    sof = struct.pack(">BHHB", 8, HEIGHT, WIDTH, components) + b"".join(
        bytes([i + 1, 0x11, 0]) for i in range(components))
    return (b"\xff\xd8" + b"\xff\xe1" + struct.pack(">H", len(app1) + 2) + app1 +
            b"\xff\xc0" + struct.pack(">H", len(sof) + 2) + sof + b"\xff\xd9")


def main():
    folder = pathlib.Path(__file__).parent / "photo"
    folder.mkdir(exist_ok=True)
    seeds = {
        "photo.png": png(WIDTH, HEIGHT, photo),
        "animated.png": png(WIDTH, HEIGHT, photo, chunk(b"acTL", struct.pack(">II", 2, 0))),
        "blank.png": png(WIDTH, HEIGHT, lambda x, y: (250, 250, 250, 255)),
        "single.gif": gif(1),
        "animated.gif": gif(2),
        "photo.bmp": bmp(),
        "exif_rotated.jpg": jpeg_header(3, 6),
        "cmyk.jpg": jpeg_header(4, 1),
        "lossy.webp": b"RIFF" + struct.pack("<I", 30) + b"WEBPVP8 " + struct.pack("<I", 18) +
                      b"\0\0\0\x9d\x01\x2a" + struct.pack("<HH", WIDTH, HEIGHT) + b"\0" * 8,
        "header.tif": b"II*\0" + struct.pack("<IH", 8, 2) +
                      struct.pack("<HHII", 256, 3, 1, WIDTH) +
                      struct.pack("<HHII", 257, 4, 1, HEIGHT) + struct.pack("<I", 0),
        "bomb.png": b"\x89PNG\r\n\x1a\n" +
                    chunk(b"IHDR", struct.pack(">IIBBBBB", 65535, 65535, 8, 6, 0, 0, 0)),
        "empty_size.png": b"\x89PNG\r\n\x1a\n" +
                          chunk(b"IHDR", struct.pack(">IIBBBBB", 0, 0, 8, 6, 0, 0, 0)),
    }
    for name, data in seeds.items():
        (folder / name).write_bytes(data)


if __name__ == "__main__":
    main()
