#!/usr/bin/env python3
"""Writes grounds.art: floors laid as one surface over many tiles (run from this folder).

Each floor here is drawn as one larger picture on a torus and cut into tiles, so its joints,
beds and channels run on across tile edges and never outline a tile of their own:

- the castle's flagstones: stones of several sizes in courses of several heights, two tiles
  by two (frames 1614, 1621, 1622, 1623 for column and row even/odd: 1614 even-even). No joint
  lies on a tile edge;
- the castle's wall face without its foot (1624), laid where more wall stands below it;
- the sewer's slime beds (sewer_water): one tile that joins itself on every side, the edge of
  a bed is drawn by the walkway around it;
- Gleamspire's wall tops without their front lip (1434), laid where another top lies below, so
  a wall reads as one block with its lip only along its front; and the light strip running
  north-south (1435), laid along the strips that run that way.
"""
import os
import random

W = H = 32


def grid_lines(pixels):
    """pixels[y][x] as palette characters -> the lines of a grid command."""
    return ["  grid 0 0"] + ["    " + "".join(row) for row in pixels] + ["  end"]


# ---------------------------------------------------------------- castle flagstones
def flagstones():
    size = 2 * W                      # two tiles each way, then it repeats
    rnd = random.Random(1614)
    body = [["l"] * size for _ in range(size)]
    # courses of several heights; none of their joints lies on or beside a tile edge
    heights, y, rows = [18, 13, 20, 13], 7, []
    assert sum(heights) == size
    for hgt in heights:
        rows.append((y, hgt))
        y += hgt
    for (y0, hgt) in rows:
        # stones of several widths along the course, started at an offset of its own
        while True:
            widths, total = [], 0
            while total < size:
                w = rnd.choice((13, 17, 21, 25, 29))
                widths.append(w)
                total += w
            widths[-1] -= total - size
            if widths[-1] < 10:
                continue
            x0 = rnd.randrange(size)
            joints, x = [], x0
            for w in widths:
                joints.append(x % size)
                x += w
            if all(min(j % W, W - j % W) >= 4 for j in joints):
                break
        x = x0
        for w in widths:
            worn = rnd.random() < 0.3       # a few stones worn paler by the feet of the court
            for dy in range(hgt):
                for dx in range(w):
                    px, py = (x + dx) % size, (y0 + dy) % size
                    if dy == 0 or dx == 0:
                        body[py][px] = "g"          # the mortar joint above and left of a stone
                    elif dy == 1 and 1 < dx < w - 2:
                        body[py][px] = "w"          # light on the stone's upper edge
                    elif worn and rnd.random() < 0.06:
                        body[py][px] = "w"
                    else:
                        body[py][px] = "l"
            # a chip or two in the stone
            for _ in range(rnd.randint(0, 2)):
                cx, cy = x + rnd.randrange(3, w - 2), y0 + rnd.randrange(3, hgt - 2)
                body[cy % size][cx % size] = "g"
            x += w
    out = ["# 1614, 1621, 1622, 1623: the castle flagstones, two tiles by two (written by grounds.py)"]
    for name, (tx, ty) in (("1614", (0, 0)), ("1621", (1, 0)), ("1622", (0, 1)), ("1623", (1, 1))):
        out.append("frame %s %d %d" % (name, W, H))
        out += grid_lines([row[tx * W:(tx + 1) * W] for row in body[ty * H:(ty + 1) * H]])
    return out


# ---------------------------------------------------------------- sewer slime
def slime():
    rnd = random.Random(2265)
    px = [["H"] * W for _ in range(H)]
    # darker pools and lighter scum, soft blobs that wrap round the tile's edges
    for colour, count, radius in (("F", 7, (3, 6)), ("h", 4, (1, 2)), ("G", 6, (2, 4))):
        for _ in range(count):
            cx, cy, r = rnd.randrange(W), rnd.randrange(H), rnd.randint(*radius)
            for dy in range(-r, r + 1):
                for dx in range(-r, r + 1):
                    if dx * dx + dy * dy <= r * r + rnd.randint(-1, 1):
                        px[(cy + dy) % H][(cx + dx) % W] = colour
    # bubbles and ripples on the top
    for _ in range(5):
        x, y = rnd.randrange(W), rnd.randrange(H)
        px[y][x] = "h"
        px[y][(x + 1) % W] = "G"
    for _ in range(3):
        x, y, n = rnd.randrange(W), rnd.randrange(H), rnd.randint(4, 8)
        for i in range(n):
            px[y][(x + i) % W] = "G"
    return ["# sewer_water: the slime that joins itself on every side (written by grounds.py)",
            "frame sewer_water %d %d" % (W, H)] + grid_lines(px)


# ---------------------------------------------------------------- cave walls
def wall_blocks():
    """The stacked blocks the ice caves' and the fire mountain's walls are cut from: courses
    of several heights, blocks of several widths, one tile that joins itself on every side.
    Drawn in earth (the body), bark (lighter blocks), sand (their lit top) and black (the
    joints), which each land's copy swaps for its own colours."""
    rnd = random.Random(1815)
    px = [["B"] * W for _ in range(H)]
    heights, y = [9, 12, 11], 4
    assert sum(heights) == H
    for hgt in heights:
        while True:
            widths, total = [], 0
            while total < W:
                widths.append(rnd.choice((7, 9, 11, 13)))
                total += widths[-1]
            widths[-1] -= total - W
            x0 = rnd.randrange(W)
            joints = [(x0 + sum(widths[:i])) % W for i in range(len(widths))]
            if widths[-1] >= 5 and all(min(j, W - j) >= 3 for j in joints):
                break
        x = x0
        for w in widths:
            light = rnd.random() < 0.35
            for dy in range(hgt):
                for dx in range(w):
                    cx, cy = (x + dx) % W, (y + dy) % H
                    if dy == 0 or dx == 0:
                        px[cy][cx] = "B"
                    elif dy == 1 and dx < w - 1:
                        px[cy][cx] = "sand" if light else "bark"
                    else:
                        px[cy][cx] = "bark" if light else "earth"
            x += w
        y += hgt
    rows = ["".join({"B": "K", "earth": "B", "bark": "b", "sand": "s"}[c] for c in row) for row in px]
    return ["# wall_blocks: the ice and fire caves' stacked blocks (written by grounds.py)",
            "part wall_blocks %d %d" % (W, H)] + grid_lines(rows)


# ---------------------------------------------------------------- Gleamspire
def castle_wall():
    return [
        "# 1624: the castle's wall face with more wall below it: the courses run on, no foot",
        "frame 1624 32 32",
        "  stamp 1601 0 0",
        "  rect 0 24 32 8 stone",
        "  line 0 31 31 31 slate",
        "  line 16 24 16 30 slate",
    ]


def gleamspire():
    return [
        "# 1434: a metal wall top with another top south of it (no lip), 1435: the light strip",
        "# running north-south",
        "frame 1434 32 32",
        "  fill navy",
        "  dither 0 0 32 32 navy U",
        "frame 1435 32 32",
        "  stamp 1400 0 0",
        "  rect 14 0 4 32 navy",
        "  line 15 0 15 31 sky",
        "  line 16 0 16 31 c",
    ]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    lines = ["# Floors laid over many tiles: written by grounds.py (edit that, then run it).", ""]
    for part in (flagstones(), slime(), wall_blocks(), castle_wall(), gleamspire()):
        lines += part + [""]
    with open(os.path.join(here, "grounds.art"), "w") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
