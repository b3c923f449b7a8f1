#!/usr/bin/env python3
"""Writes rugs.art: the rugs and the furniture that make each house its own (run from this
folder).

A rug is laid out of tiles chosen by the map tools from the rug tiles around each one: the
field's pattern runs across tile edges, and a border is drawn only on the sides where the
rug ends, so a rug of any size reads as one piece. Each style has sixteen tiles, frame
1100 + 16 x style + sides, where sides adds 1, 2, 4, 8 for rug continuing north, east,
south, west. The furniture below them (beds, tables, chairs, shelves and plants in other
colours and kinds) stands on the same planks as the first set.
"""
import os

# name, field, lattice, dots, border band, stitches, hem
STYLES = [
    ("wine", "wine", "red", "gold", "gold", "yellow", "ink"),
    ("blue", "navy", "blue", "sky", "sky", "white", "ink"),
    ("moss", "pine", "moss", "sand", "sand", "parchment", "ink"),
    ("plum", "plum", "violet", "rose", "rose", "white", "ink"),
    ("frost", "blue", "sky", "white", "white", "sky", "navy"),
]


def field_lines(field, pattern, dots):
    out = ["  fill %s" % field]
    # a diamond lattice with a period of 16 pixels: it runs on across every tile edge
    for x in range(32):
        for y in range(32):
            if (x + y) % 16 == 0 or (x - y) % 16 == 0:
                out.append("  pixel %d %d %s" % (x, y, pattern))
    for cx, cy in ((8, 0), (0, 8), (8, 16), (16, 8), (24, 0), (0, 24), (24, 16), (16, 24), (8, 32), (32, 8),
                   (24, 32), (32, 24)):
        for dx, dy in ((0, 0), (1, 0), (0, 1), (-1, 0), (0, -1)):
            x, y = cx + dx, cy + dy
            if 0 <= x < 32 and 0 <= y < 32:
                out.append("  pixel %d %d %s" % (x, y, dots))
    return out


def rug_lines(name, border, line, dark, sides):
    out = ["  stamp rugfield_%s 0 0" % name]
    # the border on every side the rug ends: a band, a fine line inside it, the dark hem
    n, e, s, w = (not sides & 1), (not sides & 2), (not sides & 4), (not sides & 8)
    bands = []
    if n: bands.append((0, 0, 32, 6, 0, 5, 31, 5, 0, 0, 31, 0))
    if s: bands.append((0, 26, 32, 6, 0, 26, 31, 26, 0, 31, 31, 31))
    if w: bands.append((0, 0, 6, 32, 5, 0, 5, 31, 0, 0, 0, 31))
    if e: bands.append((26, 0, 6, 32, 26, 0, 26, 31, 31, 0, 31, 31))
    for (x, y, bw, bh, *_rest) in bands:
        out.append("  rect %d %d %d %d %s" % (x, y, bw, bh, border))
    for (x, y, bw, bh, lx0, ly0, lx1, ly1, hx0, hy0, hx1, hy1) in bands:
        out.append("  line %d %d %d %d %s" % (lx0, ly0, lx1, ly1, dark))
        out.append("  line %d %d %d %d %s" % (hx0, hy0, hx1, hy1, dark))
    for (x, y, bw, bh, *_rest) in bands:
        # the border's own row of stitches
        if bw == 32:
            for sx in range(2, 32, 4):
                out.append("  pixel %d %d %s" % (sx, y + 2 + (1 if y else 0), line))
        else:
            for sy in range(2, 32, 4):
                out.append("  pixel %d %d %s" % (x + 2 + (1 if x else 0), sy, line))
    return out


FURNITURE = """
# Beds with other blankets: 1180 green, 1181 red, 1182 violet
copy 1180 1064 swap blue=moss sky=grass navy=pine
copy 1181 1064 swap blue=red sky=rose navy=wine
copy 1182 1064 swap blue=violet sky=rose navy=plum
# 1183 a table under a checked cloth with a loaf, 1184 a dark table with a candle and a book
frame 1183 32 32
  stamp 1060 0 0
  disc 16 26 10 earth
  rect 3 6 26 16 earth
  rect 3 5 26 15 white
  dither 3 5 26 15 white sky
  outline 3 5 26 15 u
  rect 5 21 3 8 earth
  rect 24 21 3 8 earth
  oval 11 12 5 3 Y
  oval 11 11 4 2 sand
  rect 19 9 6 5 mist
  outline 19 9 6 5 stone
frame 1184 32 32
  stamp 1060 0 0
  disc 16 26 10 B
  rect 3 6 26 16 B
  rect 3 5 26 15 earth
  outline 3 5 26 15 ink
  line 4 6 27 6 bark
  rect 5 21 3 8 B
  rect 24 21 3 8 B
  rect 8 9 8 6 U
  outline 8 9 8 6 ink
  line 9 12 14 12 parchment
  rect 21 8 3 6 W
  pixel 22 7 yellow
  pixel 22 6 orange
# 1185 a dark chair with a green cushion, 1186 a chair painted blue
frame 1185 32 32
  stamp 1060 0 0
  rect 9 4 14 12 earth
  outline 9 4 14 12 B
  rect 8 16 16 6 moss
  outline 8 16 16 6 pine
  rect 9 22 2 7 B
  rect 21 22 2 7 B
frame 1186 32 32
  stamp 1060 0 0
  rect 9 4 14 12 u
  outline 9 4 14 12 U
  line 12 6 12 14 sky
  line 19 6 19 14 sky
  rect 8 16 16 6 u
  outline 8 16 16 6 U
  rect 9 22 2 7 U
  rect 21 22 2 7 U
# 1187 a fern in a blue pot, 1188 red and yellow flowers in a clay pot, 1189 a little
# tree in a tub, 1190 a cactus in a stone pot
frame 1187 32 32
  stamp 1060 0 0
  line 16 18 6 6 pine
  line 16 18 10 3 moss
  line 16 18 16 2 moss
  line 16 18 22 3 moss
  line 16 18 26 6 pine
  line 16 18 4 12 moss
  line 16 18 28 12 moss
  line 16 18 9 5 grass
  line 16 18 23 5 grass
  rect 10 18 12 11 u
  outline 10 18 12 11 U
  line 10 20 21 20 sky
frame 1188 32 32
  stamp 1060 0 0
  line 12 18 10 8 moss
  line 16 18 16 5 moss
  line 20 18 22 9 moss
  disc 10 8 3 red
  disc 16 5 3 yellow
  disc 22 9 3 red
  pixel 10 8 yellow
  pixel 16 5 orange
  pixel 22 9 yellow
  disc 13 13 2 grass
  disc 19 14 2 grass
  rect 10 18 12 11 bark
  outline 10 18 12 11 earth
  line 10 20 21 20 sand
frame 1189 32 32
  stamp 1060 0 0
  rect 15 12 2 10 earth
  disc 16 9 8 pine
  disc 15 8 6 moss
  disc 13 6 3 grass
  pixel 12 5 leaf
  rect 8 20 16 9 bark
  outline 8 20 16 9 B
  line 8 23 23 23 earth
  line 8 26 23 26 earth
frame 1190 32 32
  stamp 1060 0 0
  rect 13 5 6 15 moss
  outline 13 5 6 15 pine
  rect 8 9 4 3 moss
  rect 8 7 3 3 moss
  rect 20 11 4 3 moss
  rect 21 8 3 4 moss
  pixel 15 7 leaf
  pixel 16 12 leaf
  pixel 15 16 leaf
  pixel 16 4 rose
  rect 10 19 12 10 stone
  outline 10 19 12 10 slate
  line 10 21 21 21 mist
# 1192 a barrel standing on the planks (the first barrel stands on cobbles)
frame 1192 32 32
  stamp 1060 0 0
  rect 8 6 16 22 bark
  outline 8 6 16 22 ink
  line 8 10 23 10 slate
  line 8 23 23 23 slate
  disc 16 7 6 earth
  ring 16 7 6 ink
# 1193 a lidded reed basket for the Fernwilds huts
frame 1193 32 32
  stamp 1253 0 0
  oval 16 19 11 9 bark
  oval 16 19 10 8 sand
  line 6 15 26 15 gold
  line 6 19 26 19 gold
  line 7 23 25 23 gold
  oval 16 11 9 3 bark
  oval 16 10 8 2 Y
  rect 15 6 2 3 earth
# 1191 shelves of other books and jars
copy 1191 1066 swap red=u blue=orange moss=wine violet=moss sky=rose
"""


def main():
    out = ["# Rugs and furniture that give each house its own look. Written by rugs.py.", "",
           "# Rugs: 1100 + 16 x style + sides (1 north, 2 east, 4 south, 8 west: the sides on which",
           "# the rug goes on). Styles: " + ", ".join("%d %s" % (i, s[0]) for i, s in enumerate(STYLES)), ""]
    for i, (name, field, pattern, dots, border, line, dark) in enumerate(STYLES):
        out.append("part rugfield_%s 32 32" % name)
        out.extend(field_lines(field, pattern, dots))
        for sides in range(16):
            out.append("frame %d 32 32" % (1100 + 16 * i + sides))
            out.extend(rug_lines(name, border, line, dark, sides))
        out.append("")
    out.append(FURNITURE.strip())
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "rugs.art"), "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
