"""Writes Tiled maps (.tmx, CSV layers) for assets/maps/ from text layouts.

A layout is a list of equal-length strings, one character a tile, looked up in a legend
(character -> tile name of tileset.tsx, e.g. "t1000"). Water characters listed in `shores`
get their banks drawn automatically from their neighbours. The .tmx files written are the
sources the build converts; open them in Tiled to keep editing by hand.
"""
import os
import re
from xml.sax.saxutils import quoteattr

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
TILESET = os.path.join(ROOT, "assets", "maps", "tileset.tsx")


def tile_ids():
    """Tile name -> Tiled local id, read from tileset.tsx."""
    text = open(TILESET).read()
    ids = {}
    for m in re.finditer(r'<tile id="(\d+)">\s*<properties>\s*<property name="name" value="([^"]+)"', text):
        ids[m.group(2)] = int(m.group(1))
    return ids


class Map:
    def __init__(self, name, width, height, **properties):
        self.name, self.width, self.height = name, width, height
        self.properties = properties
        self.tiles = [[None] * width for _ in range(height)]
        self.layer2 = [[None] * width for _ in range(height)]
        self.objects = {"transitions": [], "NPCs": [], "conditions": [], "tileprops": []}

    def paint(self, rows, legend, x0=0, y0=0, layer="tiles"):
        grid = self.tiles if layer == "tiles" else self.layer2
        for dy, row in enumerate(rows):
            for dx, ch in enumerate(row):
                if ch == " " and layer != "tiles":
                    continue
                if ch not in legend:
                    raise SystemExit(f"{self.name}: no tile for '{ch}' at ({x0 + dx}, {y0 + dy})")
                if legend[ch] is not None:
                    grid[y0 + dy][x0 + dx] = legend[ch]

    def set(self, x, y, tile, layer="tiles"):
        (self.tiles if layer == "tiles" else self.layer2)[y][x] = tile

    def get(self, x, y):
        return self.tiles[y][x]

    def shores(self, water, banks, corners=None, inner=None):
        """Turns water tiles next to land into banks: banks = (north, east, south, west) tile names
        for land on that side; corners = (NE, SE, SW, NW) for land only diagonally; inner =
        (NE, SE, SW, NW) for land on both of those sides."""
        def wet(x, y):
            if x < 0 or y < 0 or x >= self.width or y >= self.height:
                return True
            return self.tiles[y][x] in water_set
        water_set = set([water]) | set(banks) | set(corners or ()) | set(inner or ())
        out = {}
        for y in range(self.height):
            for x in range(self.width):
                if self.tiles[y][x] != water:
                    continue
                n, e, s, w = wet(x, y - 1), wet(x + 1, y), wet(x, y + 1), wet(x - 1, y)
                pick = None
                if inner and not n and not e: pick = inner[0]
                elif inner and not s and not e: pick = inner[1]
                elif inner and not s and not w: pick = inner[2]
                elif inner and not n and not w: pick = inner[3]
                elif not n: pick = banks[0]
                elif not s: pick = banks[2]
                elif not e: pick = banks[1]
                elif not w: pick = banks[3]
                elif corners:
                    if not wet(x + 1, y - 1): pick = corners[0]
                    elif not wet(x + 1, y + 1): pick = corners[1]
                    elif not wet(x - 1, y + 1): pick = corners[2]
                    elif not wet(x - 1, y - 1): pick = corners[3]
                if pick:
                    out[(x, y)] = pick
        for (x, y), t in out.items():
            self.tiles[y][x] = t

    def transition(self, x, y, target, lead_x, lead_y, w=1, h=1, **props):
        self.objects["transitions"].append((x, y, w, h, target, dict(leadToX=lead_x, leadToY=lead_y, **props), None))

    def npc(self, x, y, npc_id):
        self.objects["NPCs"].append((x, y, 1, 1, "", {"id": npc_id}, None))

    def condition(self, x, y, tile, **props):
        self.objects["conditions"].append((x, y, 1, 1, "", props, tile))

    def tileprops(self, x, y, w=1, h=1, **props):
        self.objects["tileprops"].append((x, y, w, h, "", props, None))

    def write(self):
        from interiors import furnish  # each house's own rug and furniture
        from grounds import lay  # floors that run on over many tiles
        furnish(self)
        lay(self)
        ids = tile_ids()
        for y in range(self.height):
            for x in range(self.width):
                if self.tiles[y][x] is None:
                    raise SystemExit(f"{self.name}: tile ({x}, {y}) is not drawn")

        def gid(name):
            if name is None:
                return 0
            if name not in ids:
                raise SystemExit(f"{self.name}: tile {name} is not in tileset.tsx")
            return ids[name] + 1

        def prop(key, value):
            if isinstance(value, bool):
                return f'   <property name="{key}" type="bool" value="{"true" if value else "false"}"/>'
            if isinstance(value, int):
                return f'   <property name="{key}" type="int" value="{value}"/>'
            return f'   <property name="{key}" value={quoteattr(str(value))}/>'

        out = ['<?xml version="1.0" encoding="UTF-8"?>',
               f'<map version="1.10" tiledversion="1.10.2" orientation="orthogonal" renderorder="right-down" '
               f'width="{self.width}" height="{self.height}" tilewidth="32" tileheight="32" infinite="0" '
               f'nextlayerid="10" nextobjectid="{1 + sum(len(v) for v in self.objects.values())}">',
               ' <properties>']
        for key, value in self.properties.items():
            out.append(prop(key, value).replace("   ", "  ", 1))
        out.append(' </properties>')
        out.append(' <tileset firstgid="1" source="tileset.tsx"/>')
        layer_id = 1
        for lname, grid in (("tiles", self.tiles), ("layer2", self.layer2)):
            if lname == "layer2" and not any(t for row in grid for t in row):
                continue
            out.append(f' <layer id="{layer_id}" name="{lname}" width="{self.width}" height="{self.height}">')
            out.append('  <data encoding="csv">')
            rows = [",".join(str(gid(t)) for t in row) for row in grid]
            out.append(",\n".join(rows))
            out.append('</data>')
            out.append(' </layer>')
            layer_id += 1
        object_id = 1
        for group, items in self.objects.items():
            if not items:
                continue
            out.append(f' <objectgroup id="{layer_id}" name="{group}">')
            layer_id += 1
            for (x, y, w, h, name, props, tile) in items:
                name_attr = f' name={quoteattr(name)}' if name else ""
                if tile is not None:
                    out.append(f'  <object id="{object_id}"{name_attr} gid="{gid(tile)}" x="{x * 32}" y="{(y + 1) * 32}" '
                               f'width="32" height="32">')
                else:
                    out.append(f'  <object id="{object_id}"{name_attr} x="{x * 32}" y="{y * 32}" '
                               f'width="{w * 32}" height="{h * 32}">')
                object_id += 1
                if props:
                    out.append('   <properties>')
                    for key, value in props.items():
                        out.append(prop(key, value).replace("   ", "    ", 1))
                    out.append('   </properties>')
                out.append('  </object>')
            out.append(' </objectgroup>')
        out.append('</map>')
        path = os.path.join(ROOT, "assets", "maps", self.name + ".tmx")
        with open(path, "w") as f:
            f.write("\n".join(out) + "\n")
        print("wrote", os.path.relpath(path, ROOT))
