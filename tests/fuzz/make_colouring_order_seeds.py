#!/usr/bin/env python3
"""Writes the colouring-order fuzz target's seed files into colouring_order/.

Orders of the target's picture (8 x 6) as the game writes them (none, a few, every tile), one
of a 64 x 64 picture, and files that must be refused: a tile twice or outside the picture, a
count that disagrees with the length, another version or magic, a header cut short.
"""
import pathlib
import struct

WIDTH, HEIGHT = 8, 6


def order(tiles, width=WIDTH, height=HEIGHT, magic=b"TPCO", version=1, count=None):
    header = magic + bytes([version]) + struct.pack("<HHI", width, height,
                                                    len(tiles) if count is None else count)
    return header + b"".join(struct.pack("<HH", x, y) for x, y in tiles)


def main():
    every = [(x, y) for y in range(HEIGHT) for x in range(WIDTH)]
    few = [(3, 2), (4, 2), (0, 0), (7, 5), (1, 4)]
    spread = [(x, y) for y in range(0, 64, 3) for x in range(0, 64, 5)]
    seeds = {
        "empty.order": order([]),
        "few.order": order(few),
        "every_tile.order": order(every[::-1]),
        "picture_64x64.order": order(spread, 64, 64),
        "tile_twice.order": order(few + [few[0]]),
        "tile_outside.order": order(few + [(WIDTH, 0)]),
        "count_too_large.order": order(few, count=len(few) + 1),
        "count_too_small.order": order(few, count=len(few) - 1),
        "other_version.order": order(few, version=2),
        "other_magic.order": order(few, magic=b"TPCX"),
        "cut_short.order": order(few)[:11],
    }
    folder = pathlib.Path(__file__).resolve().parent / "colouring_order"
    folder.mkdir(exist_ok=True)
    for name, data in seeds.items():
        (folder / name).write_bytes(data)


if __name__ == "__main__":
    main()
