#!/usr/bin/env python3
"""Draws the maps of Oakmarch, the age of knights (medievalland, woodenhouse1, medievalinn,
medievalcastle, medievalmine, ship) into assets/maps/*.tmx.

The helpers at the top (ground noise, trees, buildings, rooms, carved caves and the spawn
check) are shared with draw_hoarfell.py.

Run from anywhere: python3 tools/tmx2map/draw_oakmarch.py
"""
import os
import re
from collections import deque

from tmxwriter import Map, ROOT

# ---------------------------------------------------------------- tiles
GRASS, TUFT, FLOWER, TALL = "t1000", "t1001", "t1002", "t1003"
PATH = "t1010"
POND, BANKS, CORNERS = "t1020", ("t1021", "t1022", "t1023", "t1024"), ("t1025", "t1026", "t1027", "t1028")
INNER = ("t1035", "t1036", "t1037", "t1038")
FALL, FALLFOOT = "t1097", "t1098"
SAND = "t1029"
TRUNK, CROWN, BUSH, ROCK, STUMP = "t1030", "t1031", "t1032", "t1033", "t1034"
RAIL, POST = "t1040", "t1041"
WALL, WINDOW, DOOR, ROOF, RIDGE, CHIMNEY = "t1050", "t1051", "t1052", "t1053", "t1054", "t1055"
FLOOR, WALLTOP, WALLFACE, WALLWIN = "t1060", "t1061", "t1062", "t1063"
BED, TABLE, SHELF, RUG, HEARTH, STAIRS, MAT, CHAIR, POTPLANT, CHEST = (
    "t1064", "t1065", "t1066", "t1067", "t1068", "t1069", "t1070", "t1071", "t1072", "t1073")
CAVE_FLOOR, CAVE_MOSS, CAVE_FACE, CAVE_ROCK, CAVE_EDGE, STALAGMITE, GLOW, CAMPFIRE, RUBBLE = (
    "tcave_floor", "tcave_moss", "t1230", "t1231", "t1232", "t1233", "t1234", "t1235", "t1236")
SOIL = "t2357"
BRIDGE_EW, BRIDGE_NS, FORD, SIGNPOST = "t1080", "t1081", "t1082", "t1083"
CLIFF, CLIFFTOP, CLIFFMOUTH, CLIFFFOOT, STEPS, TIMESTONE, TIMESTONE_SNOW = (
    "t1090", "t1091", "t1092", "t1093", "t1094", "t1095", "t1096")
PAD, STONEPAD = "t2399", "t1084"
# the old mine: its own floor, rock and timber
MINE_FLOOR, MINE_CHIPS, MINE_PROP, MINE_FACE, MINE_ROCK, MINE_ORE, MINE_LIP, MINE_RUBBLE, MINE_PROPS, MINE_LAMP = (
    "t1700", "t1701", "t1702", "t1703", "t1704", "t1705", "t1706", "t1707", "t1708", "t1709")
MINE_BARREL, MINE_CRATE = "t1710", "t1711"
# Oakmarch
COBBLE, CWALL, BATTLEMENT, CGATE, WHEAT = "t1600", "t1601", "t1602", "t1603", "t1604"
TWALL, TWINDOW, TDOOR, BROOF, BRIDGE = "t1605", "t1606", "t1607", "t1608", "t1609"
MINEMOUTH, WELL, HAY, BANNER, FLAGS, THRONE, FORGE, ANVIL, INNHEARTH, BARREL, PLANKS = (
    "t1610", "t1611", "t1612", "t1613", "t1614", "t1615", "t1616", "t1617", "t1618", "t1619", "t1620")
# the ship
DECK, GANGWAY, SHIPRAIL, SHIPRAILNS, MAST, SAIL, CABIN, CABINDOOR, HATCH, SEA, HULL, HAMMOCK, ROPE, CRATE, WHEEL = (
    "t2000", "t3559", "t2001", "t2002", "t2003", "t2004", "t2005", "t2006", "t2007", "t2008", "t2009",
    "t2010", "t2011", "t2012", "t2013")

BLOCKED = set()


def tile_blocks():
    """Tile name -> block value, read from tileset.tsx."""
    text = open(os.path.join(ROOT, "assets", "maps", "tileset.tsx")).read()
    out = {}
    for m in re.finditer(r'<tile id="\d+">(.*?)</tile>', text, re.S):
        name = re.search(r'name="name" value="([^"]+)"', m.group(1)).group(1)
        b = re.search(r'name="block" type="int" value="(\d+)"', m.group(1))
        out[name] = int(b.group(1)) if b else 0
    return out


BLOCK = tile_blocks()


def spawn_points(map_name):
    """(x, y, water) of every object and monster spawn point of a map; water kinds want water."""
    scenes = os.path.join(ROOT, "assets", "scenes")
    water_kinds = set()
    monsters = open(os.path.join(scenes, "monsters.data")).read()
    for m in re.finditer(r'<Monster id="(\d+)"[^>]*\bwater=', monsters):
        water_kinds.add(m.group(1))
    out = []
    for fn, key in (("objects.data", "ObjectId"), ("monsters.data", "MonsterId")):
        current = None
        for line in open(os.path.join(scenes, fn)):
            m = re.search(r'<Spawns map="([^"]+)"', line)
            if m:
                current = m.group(1)
                continue
            m = re.search(r'<Spawn ([^>]*)>', line)
            if m and current == map_name:
                a = dict(re.findall(r'(\w+)="([^"]*)"', m.group(1)))
                water = fn == "monsters.data" and a.get(key) in water_kinds
                out.append((int(a["posX"]), int(a["posY"]), water))
    return out


def h(x, y, seed):
    return (x * 7349 + y * 9157 + seed * 131 + (x * y) % 17 * 53) % 97


def fill(m, x0, y0, x1, y1, tile, layer="tiles"):
    for y in range(max(0, y0), min(m.height - 1, y1) + 1):
        for x in range(max(0, x0), min(m.width - 1, x1) + 1):
            m.set(x, y, tile, layer)


def ground(m, x0, y0, x1, y1, seed, base, rare=(), rare_pct=()):
    """Ground of one tile with a few variants sprinkled, the same every run."""
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            v = h(x, y, seed)
            pick = base
            acc = 0
            for tile, pct in zip(rare, rare_pct):
                acc += pct
                if v < acc:
                    pick = tile
                    break
            m.set(x, y, pick)


class Reserve:
    """Tiles that must stay walkable: spawn points, NPCs, arrivals, transitions."""

    def __init__(self, m):
        self.m = m
        self.cells = set()
        self.water = set()
        for x, y, water in spawn_points(m.name):
            (self.water if water else self.cells).add((x, y))

    def add(self, *cells):
        for c in cells:
            self.cells.add(c)

    def free(self, x, y, margin=0):
        for dx in range(-margin, margin + 1):
            for dy in range(-margin, margin + 1):
                if (x + dx, y + dy) in self.cells or (x + dx, y + dy) in self.water:
                    return False
        return True


def scatter(m, res, x0, y0, x1, y1, on, what, pct, seed):
    """Puts `what` (a tile, or "tree"/"pine") on `on` tiles of a rectangle, pct in 97 of them,
    never on a reserved tile."""
    for y in range(max(1, y0), min(m.height - 1, y1 + 1)):
        for x in range(max(0, x0), min(m.width, x1 + 1)):
            if m.get(x, y) not in on or h(x, y, seed + 7) >= pct or not res.free(x, y):
                continue
            if what in ("tree", "pine"):
                if (x, y - 1) in res.cells:
                    continue
                tree(m, x, y, what)
            else:
                m.set(x, y, what)


def tree(m, x, y, kind="tree"):
    m.set(x, y, TRUNK if kind == "tree" else "t1803")
    if y > 0:
        m.set(x, y - 1, CROWN if kind == "tree" else "t1804", "layer2")


def line(m, points, tile, width=1):
    """A path through the given corners, in straight runs."""
    for (ax, ay), (bx, by) in zip(points, points[1:]):
        for x in range(min(ax, bx), max(ax, bx) + width):
            for y in range(min(ay, by), max(ay, by) + width):
                if 0 <= x < m.width and 0 <= y < m.height:
                    m.set(x, y, tile)


def building(m, x0, y0, width, door_x=None, walls=(TWALL, TWINDOW, TDOOR), roof=(BROOF, BRIDGE), chimney=None,
             rows=3):
    """A house seen from the front: `rows` rows of wall, the roof on the second layer over all
    but the front row, the ridge one row above."""
    wall, window, door = walls
    fill(m, x0, y0, x0 + width - 1, y0 + rows - 1, wall)
    for x in range(x0, x0 + width):
        m.set(x, y0 + rows - 1, window if (x - x0) % 3 == 1 else wall)
        if y0 > 0:
            m.set(x, y0 - 1, roof[1], "layer2")
        for y in range(y0, y0 + rows - 1):
            m.set(x, y, roof[0], "layer2")
    if door_x is not None:
        m.set(door_x, y0 + rows - 1, door)
    if chimney is not None:
        m.set(chimney, y0, CHIMNEY, "layer2")


def room(name, w, h_, props, floor=FLOOR, top=WALLTOP, face=WALLFACE, window=WALLWIN, mat=None):
    """An inside room: wall tops all round, a wall face with windows along the north, the
    door mat in the south wall."""
    m = Map(name, w, h_, **props)
    fill(m, 0, 0, w - 1, h_ - 1, floor)
    fill(m, 0, 0, w - 1, 0, top)
    for x in range(w):
        m.set(x, 1, window if x % 4 == 2 and 0 < x < w - 1 else face)
    for y in range(1, h_):
        m.set(0, y, top)
        m.set(w - 1, y, top)
    fill(m, 0, h_ - 1, w - 1, h_ - 1, top)
    if mat is not None:
        m.set(mat, h_ - 1, MAT)
    return m


def carve(m, shapes, seed, floor=CAVE_FLOOR, alt=(), alt_pct=(), face=CAVE_FACE, rock=CAVE_ROCK, edge=CAVE_EDGE):
    """A cave: solid rock, with the floor carved out of it. shapes: ("room", x0, y0, x1, y1) with
    ragged corners, ("ellipse", cx, cy, rx, ry), ("path", [(x, y), ...], width). The rock above a
    floor tile shows its face, the rock below shows its bottom edge."""
    fill(m, 0, 0, m.width - 1, m.height - 1, rock)
    open_cells = set()
    for s in shapes:
        if s[0] == "room":
            _, x0, y0, x1, y1 = s
            for y in range(y0, y1 + 1):
                for x in range(x0, x1 + 1):
                    corner = (x in (x0, x1)) and (y in (y0, y1))
                    if corner and h(x, y, seed) < 60:
                        continue
                    open_cells.add((x, y))
        elif s[0] == "ellipse":
            _, cx, cy, rx, ry = s
            for y in range(cy - ry, cy + ry + 1):
                for x in range(cx - rx, cx + rx + 1):
                    if ((x - cx) / (rx + 0.5)) ** 2 + ((y - cy) / (ry + 0.5)) ** 2 <= 1.0:
                        open_cells.add((x, y))
        elif s[0] == "path":
            _, pts, width = s
            for (ax, ay), (bx, by) in zip(pts, pts[1:]):
                for x in range(min(ax, bx), max(ax, bx) + width):
                    for y in range(min(ay, by), max(ay, by) + width):
                        open_cells.add((x, y))
    for (x, y) in open_cells:
        if 0 <= x < m.width and 0 <= y < m.height:
            m.set(x, y, floor)
    ground_over(m, floor, alt, alt_pct, seed, open_cells)
    walls(m, floor_like=lambda t: BLOCK.get(t, 1) == 0, face=face, rock=rock, edge=edge)
    return open_cells


def ground_over(m, floor, alt, alt_pct, seed, open_cells):
    """Sprinkles the floor variants; a blocking one (a boulder) only stands in the open, never
    in a passage."""
    for y in range(m.height):
        for x in range(m.width):
            if m.get(x, y) != floor:
                continue
            v, acc = h(x, y, seed), 0
            for tile, pct in zip(alt, alt_pct):
                acc += pct
                if v < acc:
                    roomy = all((x + dx, y + dy) in open_cells for dx in (-1, 0, 1) for dy in (-1, 0, 1))
                    if BLOCK.get(tile, 1) == 0 or roomy:
                        m.set(x, y, tile)
                    break


def walls(m, floor_like, face, rock, edge):
    for y in range(m.height):
        for x in range(m.width):
            if m.get(x, y) != rock:
                continue
            below = y + 1 < m.height and floor_like(m.get(x, y + 1))
            above = y > 0 and floor_like(m.get(x, y - 1))
            if below:
                m.set(x, y, face)
            elif above and edge:
                m.set(x, y, edge)


def settle(m, res, floor, starts=()):
    """Makes every reserved tile walkable (water spawn points stay water), then checks that each
    can be reached from the arrival tiles `starts`."""
    for (x, y) in sorted(res.cells):
        if not (0 <= x < m.width and 0 <= y < m.height):
            raise SystemExit(f"{m.name}: reserved tile ({x}, {y}) lies outside the map")
        if BLOCK.get(m.get(x, y), 1) != 0:
            if os.environ.get("QM_DRAW_VERBOSE"):
                print(f"  {m.name}: cleared {m.get(x, y)} at ({x}, {y})")
            m.set(x, y, floor(x, y) if callable(floor) else floor)
    for (x, y) in sorted(res.water):
        if BLOCK.get(m.get(x, y), 0) < 2:
            raise SystemExit(f"{m.name}: water spawn point ({x}, {y}) is not on water")
    if starts:
        seen = set(starts)
        todo = deque(starts)
        npcs = {(x, y) for (x, y, *_r) in m.objects["NPCs"]}
        while todo:
            x, y = todo.popleft()
            for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                if (nx, ny) in seen or not (0 <= nx < m.width and 0 <= ny < m.height):
                    continue
                if (nx, ny) in npcs:
                    seen.add((nx, ny))
                    continue
                if BLOCK.get(m.get(nx, ny), 1) >= 8 or BLOCK.get(m.get(nx, ny), 1) == 0:
                    seen.add((nx, ny))
                    todo.append((nx, ny))
        lost = sorted(c for c in res.cells if c not in seen)
        if lost:
            print(f"  note {m.name}: out of reach from the arrival: {lost[:12]}{' ...' if len(lost) > 12 else ''}")


def socket(m, x, y, condition, obj, opened, **extra):
    """A tile that takes an object for a condition and then shows `opened` (walkable)."""
    m.tileprops(x, y, AcceptCondition=condition)
    m.condition(x, y, opened, condition=condition, object=obj, block=BLOCK.get(opened, 0), **extra)


OAK = dict(MusicDay="music_8", MusicNight="music_9", VolumeDay=80, VolumeNight=60)
OAK_RESPAWN = dict(RespawnMap="woodenhouse1", RespawnX=6, RespawnY=6)


# ---------------------------------------------------------------- medievalland
def medievalland():
    m = Map("medievalland", 60, 50, id=2, Type="Outside", **OAK_RESPAWN, **OAK, ColorR=84, ColorG=150, ColorB=64,
            fish="50:40:1 228:35:3 194:20:3 193:10:3")
    res = Reserve(m)
    npcs = {13: (30, 12), 14: (25, 15), 15: (50, 20), 16: (22, 26), 17: (40, 45), 18: (34, 46), 20: (36, 14),
            21: (28, 22), 22: (27, 24), 24: (45, 8), 44: (18, 30), 45: (10, 30), 49: (8, 19), 50: (55, 45),
            64: (23, 15), 65: (29, 21)}
    res.add(*npcs.values())
    res.add((45, 30), (45, 44), (45, 43), (30, 2), (58, 25), (5, 13), (30, 47), (33, 20))
    ground(m, 0, 0, 59, 49, 2, GRASS, (FLOWER, TUFT, TALL), (3, 12, 4))

    # the forests of the north-west and the east, trees along the west edge
    scatter(m, res, 1, 2, 18, 9, (GRASS, TUFT, TALL, FLOWER), "tree", 30, 1)
    scatter(m, res, 1, 30, 9, 46, (GRASS, TUFT, TALL, FLOWER), "tree", 22, 2)
    scatter(m, res, 37, 33, 56, 41, (GRASS, TUFT, TALL, FLOWER), "tree", 14, 3)
    scatter(m, res, 1, 14, 15, 28, (GRASS, TUFT), BUSH, 5, 4)
    scatter(m, res, 12, 31, 27, 44, (GRASS, TUFT, TALL, FLOWER), "tree", 6, 5)
    scatter(m, res, 36, 14, 56, 27, (GRASS, TUFT, TALL, FLOWER), "tree", 5, 6)
    scatter(m, res, 33, 30, 56, 45, (GRASS, TUFT), BUSH, 3, 7)
    scatter(m, res, 10, 31, 28, 45, (GRASS,), ROCK, 2, 8)
    for y in range(1, 48):
        if res.free(0, y):
            m.set(0, y, TRUNK if y % 2 else BUSH)
            if y % 2:
                m.set(0, y - 1, CROWN, "layer2")

    # the castle wall along the north with its gate at (30, 1)
    for x in range(0, 60):
        m.set(x, 0, BUSH)
    fill(m, 18, 0, 42, 1, CWALL)
    for x in range(18, 43):
        m.set(x, 0, BATTLEMENT, "layer2")
    for x in (24, 36):
        m.set(x, 1, BANNER)
    m.set(30, 1, CGATE)
    m.set(30, 0, CWALL)
    m.transition(30, 1, "medievalcastle", 15, 22)

    # the roads: the king's road from the gate to the harbour, the east road to the mine
    line(m, [(30, 2), (30, 46)], COBBLE, 2)
    line(m, [(5, 29), (58, 29)], PATH)
    line(m, [(57, 25), (57, 29)], PATH)
    line(m, [(5, 13), (5, 29)], PATH)
    line(m, [(32, 12), (45, 12), (45, 9)], PATH)
    line(m, [(45, 29), (45, 44)], PATH)
    # the town square around Sir Brannoc
    fill(m, 26, 9, 35, 15, COBBLE)
    m.set(33, 10, WELL)

    # Hedda's smithy with the forge and the anvil in front
    building(m, 19, 10, 7, door_x=22, chimney=24)
    m.set(24, 13, FORGE)
    m.set(26, 13, ANVIL)
    m.set(20, 13, BARREL)
    # the inn, its hearth on the terrace where Rosa serves
    building(m, 30, 17, 6, door_x=33, chimney=34)
    m.transition(33, 19, "medievalinn", 6, 8)
    fill(m, 26, 20, 32, 23, COBBLE)
    m.set(27, 21, INNHEARTH)
    m.set(31, 22, TABLE)
    m.set(26, 22, BARREL)
    # the wanderer's house (Old Mag's) in the west
    building(m, 2, 10, 7, door_x=5, chimney=7)
    m.transition(5, 12, "woodenhouse1", 6, 10)
    # Fenwick's stall
    m.set(7, 18, TABLE)
    m.set(9, 18, CHEST)
    # the chapel of Sister Wenna
    building(m, 40, 9, 5, door_x=42, walls=(CWALL, CWALL, TDOOR), roof=(ROOF, RIDGE))
    m.set(44, 11, BANNER)
    # the mill of Osk
    building(m, 44, 21, 5, door_x=46, roof=(ROOF, RIDGE))
    m.set(49, 21, HAY)
    m.set(43, 23, HAY)

    # Farmer Lune's farm: the fenced soil with seed spots 4-15 and the wheat field
    fill(m, 14, 24, 21, 26, WHEAT)
    fill(m, 16, 22, 21, 23, SOIL)
    m.tileprops(16, 22, 6, 2, seed=4)
    for x in range(13, 24):
        if res.free(x, 20) and x != 18:
            m.set(x, 20, RAIL)
    for y in range(21, 27):
        m.set(13, y, POST)
    m.set(12, 23, HAY)
    m.set(12, 25, HAY)
    building(m, 9, 20, 4, door_x=10, roof=(ROOF, RIDGE))

    # the river: the waterfall from the north-east cliffs, a pond, the stream to the east edge
    fill(m, 49, 0, 59, 4, CLIFFTOP)
    fill(m, 49, 5, 59, 5, CLIFF)
    for x in range(49, 60):
        if h(x, 6, 9) < 30 and res.free(x, 6):
            m.set(x, 6, CLIFFFOOT)
    fill(m, 51, 6, 55, 9, POND)
    fill(m, 52, 2, 53, 5, POND)
    fill(m, 54, 10, 59, 11, POND)
    m.set(53, 10, POND)
    m.shores(POND, BANKS, CORNERS, INNER)
    # the stream pours over the cliff face into the pond
    for x in (52, 53):
        m.set(x, 5, FALL)
        m.set(x, 6, FALLFOOT)
    for x in (56, 58):
        m.set(x, 10, BRIDGE_NS)
        m.set(x, 11, BRIDGE_NS)
    for y in (2, 3, 4):
        m.set(51, y, CLIFFTOP)
        m.set(54, y, CLIFFTOP)
    m.set(51, 5, CLIFF)
    m.set(54, 5, CLIFF)

    # the mine mouth in the east cliff
    fill(m, 58, 19, 59, 31, CLIFFTOP)
    fill(m, 58, 32, 59, 32, CLIFF)
    m.set(59, 25, MINEMOUTH)
    m.set(58, 25, PATH)
    m.transition(59, 25, "medievalmine", 1, 15, TowardCave=True)

    # the time stone and the landing of the travellers' orb
    m.set(45, 43, STONEPAD)
    m.transition(45, 43, "futurelab", 16, 2)
    for x, y in ((44, 43), (46, 43)):
        m.set(x, y, TIMESTONE)
    m.set(31, 30, SIGNPOST)
    m.set(6, 28, SIGNPOST)
    m.set(56, 28, SIGNPOST)

    # the harbour: the beach, the quay, the gangway of the Gull Wing at (30, 48)
    fill(m, 10, 46, 59, 47, SAND)
    for x in range(1, 10):
        m.set(x, 47, SAND if h(x, 47, 3) < 50 else m.get(x, 47))
    fill(m, 0, 48, 59, 49, SEA)
    fill(m, 27, 47, 43, 47, PLANKS)
    m.set(30, 48, PLANKS)
    m.transition(30, 48, "ship", 8, 15)
    for x in (37, 38, 42, 43):
        m.set(x, 44, BARREL)
    m.set(41, 44, TABLE)
    m.set(36, 47, ROPE)
    m.set(44, 47, CRATE)
    m.set(55, 44, "t1234")

    for i, (npc, (x, y)) in enumerate(sorted(npcs.items())):
        m.npc(x, y, npc)
    settle(m, res, lambda x, y: GRASS, starts=[(45, 30)])
    m.write()


# ---------------------------------------------------------------- houses
def woodenhouse1():
    m = room("woodenhouse1", 14, 12, dict(Type="Inside", **OAK_RESPAWN, MusicDay="music_8", MusicNight="music_9",
                                          VolumeDay=60, VolumeNight=50, ColorR=28, ColorG=22, ColorB=18), mat=6)
    res = Reserve(m)
    res.add((10, 10), (11, 10), (6, 6), (6, 10), (3, 3))
    m.set(1, 2, SHELF)
    m.set(2, 2, SHELF)
    m.set(6, 2, HEARTH)
    m.set(11, 2, BED)
    m.set(12, 2, CHEST)
    fill(m, 4, 5, 8, 7, RUG)
    m.set(9, 5, TABLE)
    m.set(10, 5, CHAIR)
    m.set(1, 9, POTPLANT)
    m.set(12, 9, BARREL)
    m.set(1, 6, BARREL)
    m.npc(3, 3, 46)
    m.transition(6, 11, "medievalland", 5, 13)
    settle(m, res, FLOOR, starts=[(10, 10)])
    m.write()


def medievalinn():
    """The Wayfarer's inn behind Rosa's terrace: tables, the hearth, the cellar barrels."""
    m = room("medievalinn", 14, 10, dict(Type="Inside", **OAK_RESPAWN, MusicDay="music_8", MusicNight="music_9",
                                         VolumeDay=60, VolumeNight=50, ColorR=28, ColorG=22, ColorB=18), mat=6)
    res = Reserve(m)
    res.add((6, 8))
    m.set(2, 2, INNHEARTH)
    for x in (9, 10, 11, 12):
        m.set(x, 2, BARREL)
    for tx, ty in ((3, 5), (9, 5), (3, 7), (9, 7)):
        m.set(tx, ty, TABLE)
        m.set(tx - 1, ty, CHAIR)
        m.set(tx + 1, ty, CHAIR)
    fill(m, 5, 3, 7, 7, RUG)
    m.set(12, 6, BED)
    m.set(1, 8, POTPLANT)
    m.transition(6, 9, "medievalland", 33, 20)
    settle(m, res, FLOOR, starts=[(6, 8)])
    m.write()


# ---------------------------------------------------------------- medievalcastle
def medievalcastle():
    m = Map("medievalcastle", 30, 24, id=16, Type="Inside", **OAK_RESPAWN, MusicDay="music_8", MusicNight="music_9",
            VolumeDay=70, VolumeNight=60, ColorR=24, ColorG=22, ColorB=30)
    res = Reserve(m)
    res.add((15, 4), (15, 20), (5, 10), (15, 22))
    fill(m, 0, 0, 29, 23, FLAGS)
    fill(m, 0, 0, 29, 1, CWALL)
    for y in range(24):
        m.set(0, y, CWALL)
        m.set(29, y, CWALL)
    fill(m, 0, 23, 29, 23, CWALL)
    m.set(15, 23, CGATE)
    m.transition(15, 23, "medievalland", 30, 2)
    for x in range(0, 30):
        m.set(x, 0, BATTLEMENT, "layer2")
    for x in (5, 9, 21, 25):
        m.set(x, 1, BANNER)
    # the throne on its carpet
    m.set(15, 3, THRONE)
    fill(m, 13, 2, 17, 2, CWALL)
    m.set(14, 2, BANNER)
    m.set(16, 2, BANNER)
    fill(m, 14, 4, 16, 5, RUG)
    line(m, [(15, 6), (15, 22)], RUG)
    # pillars of the great hall
    for y in (7, 10, 13, 16, 19):
        for x in (11, 19):
            if res.free(x, y):
                m.set(x, y, CWALL)
    # the west wing, Petra's: chambers with beds and chests
    for y in range(2, 22):
        if y not in (10, 11, 17):
            m.set(7, y, CWALL)
    fill(m, 1, 14, 6, 14, CWALL)
    m.set(4, 14, FLAGS)
    m.set(1, 2, BED)
    m.set(2, 2, BED)
    m.set(5, 2, CHEST)
    m.set(1, 8, SHELF)
    m.set(1, 16, BARREL)
    m.set(2, 16, BARREL)
    m.set(5, 21, CHEST)
    # the east wing: the armoury and the feast table
    for y in range(2, 22):
        if y not in (7, 8, 15):
            m.set(23, y, CWALL)
    fill(m, 24, 12, 28, 12, CWALL)
    m.set(26, 12, FLAGS)
    for x in (24, 26, 28):
        m.set(x, 2, SHELF)
    for x in range(24, 29):
        if res.free(x, 17):
            m.set(x, 17, TABLE)
    m.set(24, 21, BARREL)
    m.npc(15, 4, 12)
    m.npc(15, 20, 42)
    m.npc(5, 10, 43)
    settle(m, res, FLAGS, starts=[(15, 22)])
    m.write()


# ---------------------------------------------------------------- medievalmine
def medievalmine():
    m = Map("medievalmine", 36, 30, id=7, Type="Cave", **OAK_RESPAWN, LightRespawnMap="medievalland",
            LightRespawnX=57, LightRespawnY=25, MusicDay="music_12", MusicNight="music_12", VolumeDay=70,
            VolumeNight=70, ColorR=14, ColorG=12, ColorB=10)
    res = Reserve(m)
    res.add((1, 15), (5, 5), (30, 25), (28, 25))
    shapes = [("room", 1, 13, 6, 17), ("path", [(1, 15), (8, 15)], 1),
              ("room", 3, 2, 16, 11), ("room", 17, 1, 34, 9), ("room", 7, 12, 20, 23),
              ("room", 18, 12, 27, 23), ("room", 2, 18, 12, 28), ("room", 29, 22, 34, 28),
              ("path", [(26, 25), (29, 25)], 1), ("path", [(24, 8), (24, 13)], 2), ("path", [(8, 10), (8, 14)], 2)]
    for x, y in res.cells:
        shapes.append(("room", x - 1, y - 1, x + 1, y + 1))
    carve(m, shapes, 5, floor=MINE_FLOOR, alt=(MINE_RUBBLE, MINE_PROPS, MINE_CHIPS), alt_pct=(2, 2, 6),
          face=MINE_FACE, rock=MINE_ROCK, edge=MINE_LIP)
    for (x, y) in list(res.cells):
        if m.get(x, y) in (MINE_RUBBLE, MINE_PROPS):
            m.set(x, y, MINE_FLOOR)
    # the tracks of the old workings: barrels, crates, the miners' lamps
    for x, y in ((4, 3), (15, 3), (33, 2), (9, 21), (19, 22), (33, 27)):
        if res.free(x, y):
            m.set(x, y, MINE_BARREL if (x + y) % 2 else MINE_CRATE)
    for x, y in ((6, 14), (20, 5), (12, 17), (25, 20), (31, 24)):
        if res.free(x, y):
            m.set(x, y, MINE_LAMP)
    # the rockfall in front of Grint's quarry: a blasting charge clears it (condition 81)
    fill(m, 28, 21, 28, 29, MINE_ROCK)
    m.set(28, 24, MINE_FACE)
    m.set(28, 25, MINE_RUBBLE)
    socket(m, 28, 25, 81, 117, MINE_FLOOR)
    m.transition(0, 15, "medievalland", 58, 25)
    m.set(0, 15, MINE_FLOOR)
    # a pit prop under every third stretch of the wall faces, ore veins in some of the rock
    for y in range(m.height):
        for x in range(m.width):
            if m.get(x, y) == MINE_FACE and x % 3 == 1:
                m.set(x, y, MINE_PROP)
            elif m.get(x, y) == MINE_ROCK and h(x, y, 11) < 12:
                m.set(x, y, MINE_ORE)
    m.npc(5, 5, 51)
    m.npc(30, 25, 62)
    res.cells.discard((28, 25))
    settle(m, res, MINE_FLOOR, starts=[(1, 15)])
    m.write()


# ---------------------------------------------------------------- ship
def ship():
    m = Map("ship", 10, 17, Type="Inside", RespawnMap="ship", RespawnX=5, RespawnY=12, MusicDay="music_8",
            MusicNight="music_9", VolumeDay=70, VolumeNight=60, ColorR=30, ColorG=70, ColorB=110)
    res = Reserve(m)
    res.add((8, 15), (5, 8), (3, 12), (7, 5), (5, 12), (1, 15))
    fill(m, 0, 0, 9, 16, DECK)
    for y in range(17):
        m.set(0, y, HULL)
        m.set(9, y, HULL)
    fill(m, 1, 0, 8, 0, SHIPRAIL)
    fill(m, 1, 16, 8, 16, SHIPRAIL)
    # the bow cabin and its door
    fill(m, 3, 1, 6, 2, CABIN)
    m.set(4, 2, CABINDOOR)
    # two masts with their sails above the deck
    for my in (4, 10):
        m.set(5, my, MAST)
        for sx in (4, 5, 6):
            m.set(sx, my - 1, SAIL, "layer2")
            m.set(sx, my - 2, SAIL, "layer2")
    m.set(2, 7, HATCH)
    m.set(1, 3, HAMMOCK)
    m.set(1, 4, HAMMOCK)
    m.set(8, 2, ROPE)
    m.set(1, 9, CRATE)
    m.set(8, 9, CRATE)
    m.set(8, 10, BARREL)
    m.set(5, 14, WHEEL)
    m.set(1, 13, ROPE)
    # the gangway down to the quay: this deck plank shows the open sea once the ship has sailed
    m.set(9, 15, GANGWAY)
    m.transition(9, 15, "medievalland", 30, 47)
    # the port gangway: once the ship has sailed north (condition 126) it lands on Hoarfell's quay
    m.set(0, 15, GANGWAY)
    m.transition(0, 15, "icekingdom", 40, 63, condition=126)
    m.npc(5, 8, 19)
    m.npc(3, 12, 47)
    m.npc(7, 5, 48)
    settle(m, res, DECK, starts=[(8, 15)])
    m.write()


if __name__ == "__main__":
    medievalland()
    woodenhouse1()
    medievalinn()
    medievalcastle()
    medievalmine()
    ship()
