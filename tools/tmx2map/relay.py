#!/usr/bin/env python3
"""Relays the floors of maps already in assets/maps/ (grounds.py's lay) without drawing them
again: only the tile layer's pictures change; objects, properties and the other layers are
kept as they are in the file.

Run from anywhere: python3 tools/tmx2map/relay.py medievalcastle futurelab ...
"""
import os
import re
import sys

from grounds import lay
from tmxwriter import ROOT, tile_ids


class _Grid:
    def __init__(self, name, width, height, tiles):
        self.name, self.width, self.height, self.tiles = name, width, height, tiles

    def get(self, x, y):
        return self.tiles[y][x]

    def set(self, x, y, tile):
        self.tiles[y][x] = tile


def relay(name):
    path = os.path.join(ROOT, "assets", "maps", name + ".tmx")
    text = open(path).read()
    ids = tile_ids()
    names = {i + 1: n for n, i in ids.items()}
    layer = re.search(r'(<layer id="\d+" name="tiles" width="(\d+)" height="(\d+)">\s*<data encoding="csv">\n)(.*?)(\n</data>)',
                      text, re.S)
    if not layer:
        raise SystemExit(f"{path}: no tile layer")
    width, height = int(layer.group(2)), int(layer.group(3))
    rows = [[names[int(v)] for v in row.strip().rstrip(",").split(",")] for row in layer.group(4).split("\n")]
    if len(rows) != height or any(len(r) != width for r in rows):
        raise SystemExit(f"{path}: the tile layer is not {width} x {height}")
    grid = _Grid(name, width, height, rows)
    lay(grid)
    csv = ",\n".join(",".join(str(ids[t] + 1) for t in row) for row in grid.tiles)
    text = text[:layer.start(4)] + csv + text[layer.end(4):]
    with open(path, "w") as f:
        f.write(text)
    print("relaid", os.path.relpath(path, ROOT))


if __name__ == "__main__":
    for map_name in sys.argv[1:]:
        relay(map_name)
