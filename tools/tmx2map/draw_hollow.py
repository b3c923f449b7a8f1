#!/usr/bin/env python3
"""Draws the maps of Quillmoor Hollow (beginning, beginning_house1, ending, ending_house1)
and the voids between times (empty, empty2) into assets/maps/*.tmx.

Run from anywhere: python3 tools/tmx2map/draw_hollow.py
"""
from tmxwriter import Map

GRASS, TUFT, FLOWER, TALL = "t1000", "t1001", "t1002", "t1003"
PATH = "t1010"
WATER, BANKS, CORNERS = "t1020", ("t1021", "t1022", "t1023", "t1024"), ("t1025", "t1026", "t1027", "t1028")
SAND = "t1029"
TRUNK, CROWN, BUSH, ROCK, STUMP = "t1030", "t1031", "t1032", "t1033", "t1034"
RAIL, POST = "t1040", "t1041"
WALL, WINDOW, DOOR, ROOF, RIDGE, CHIMNEY = "t1050", "t1051", "t1052", "t1053", "t1054", "t1055"
FLOOR, WALLTOP, WALLFACE, WALLWIN = "t1060", "t1061", "t1062", "t1063"
BED, TABLE, SHELF, RUG, HEARTH, MAT, CHAIR, POTPLANT, CHEST = (
    "t1064", "t1065", "t1066", "t1067", "t1068", "t1070", "t1071", "t1072", "t1073")
SOIL = "t2357"


def meadow(m, x0, y0, x1, y1, seed):
    """Grass with a few tufts and flowers, the same every run."""
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            h = (x * 7349 + y * 9157 + seed * 131) % 97
            m.set(x, y, FLOWER if h < 5 else TUFT if h < 16 else GRASS)


def fill(m, x0, y0, x1, y1, tile, layer="tiles"):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            m.set(x, y, tile, layer)


def tree(m, x, y):
    m.set(x, y, TRUNK)
    if y > 0:
        m.set(x, y - 1, CROWN, "layer2")


def hedge_border(m, gap=()):
    """Bushes all round the edge, with trees standing just inside."""
    for x in range(m.width):
        for y in (0, m.height - 1):
            if (x, y) not in gap:
                m.set(x, y, BUSH)
    for y in range(m.height):
        for x in (0, m.width - 1):
            if (x, y) not in gap:
                m.set(x, y, BUSH)


def cottage(m, x0, y0, width, door_x, chimney_x=None):
    """A cottage: two rows of wall under the roof and a front with windows and a door.
    The roof (drawn above the player) covers the row above the walls too."""
    fill(m, x0, y0, x0 + width - 1, y0 + 1, WALL)
    for x in range(x0, x0 + width):
        m.set(x, y0 + 2, WINDOW if (x - x0) % 3 == 1 else WALL)
        m.set(x, y0 - 1, RIDGE, "layer2")
        m.set(x, y0, ROOF, "layer2")
        m.set(x, y0 + 1, ROOF, "layer2")
    m.set(door_x, y0 + 2, DOOR)
    if chimney_x is not None:
        m.set(chimney_x, y0, CHIMNEY, "layer2")


def path(m, points):
    """A one-tile path through the given corners, in straight runs."""
    for (ax, ay), (bx, by) in zip(points, points[1:]):
        for x in range(min(ax, bx), max(ax, bx) + 1):
            for y in range(min(ay, by), max(ay, by) + 1):
                m.set(x, y, PATH)


def pond(m, x0, y0, x1, y1):
    fill(m, x0, y0, x1, y1, WATER)


def garden(m, x0, y0, x1, y1, gate_x):
    """A fenced garden; the gate is a gap in the south fence."""
    for x in range(x0, x1 + 1):
        m.set(x, y0, RAIL)
        if x != gate_x:
            m.set(x, y1, RAIL)
    for y in range(y0 + 1, y1):
        m.set(x0, y, POST)
        m.set(x1, y, POST)


# ---------------------------------------------------------------- beginning
def beginning():
    m = Map("beginning", 30, 20, id=59, Type="Outside", RespawnMap="beginning", RespawnX=15, RespawnY=12,
            MusicDay="music_4", MusicNight="music_1", VolumeDay=80, VolumeNight=60,
            ColorR=90, ColorG=168, ColorB=60, fish="50:40:1")
    meadow(m, 0, 0, 29, 19, 1)
    hedge_border(m)
    for x in (3, 6, 9, 21, 24, 27):
        tree(m, x, 1)
    cottage(m, 11, 2, 9, 15, chimney_x=17)
    fill(m, 11, 1, 19, 1, BUSH)
    path(m, [(15, 5), (15, 13), (5, 13)])
    path(m, [(15, 13), (26, 13), (26, 17)])
    # Grandma's garden west of the cottage
    garden(m, 2, 4, 9, 9, 5)
    fill(m, 3, 5, 8, 8, FLOWER)
    fill(m, 4, 6, 7, 7, TALL)
    path(m, [(5, 9), (5, 13)])
    # the orchard east of the cottage
    for x, y in ((22, 5), (25, 5), (22, 8), (25, 8), (28, 7)):
        tree(m, x, y)
    m.set(23, 10, STUMP)
    # the pond in the south-west with its sandy rim
    fill(m, 2, 14, 11, 18, GRASS)
    fill(m, 3, 15, 10, 18, SAND)
    pond(m, 4, 15, 9, 18)
    m.shores(WATER, BANKS, CORNERS)
    m.set(11, 16, ROCK)
    m.set(2, 17, ROCK)
    # tall grass and boulders in the south-east meadow
    fill(m, 17, 15, 23, 17, TALL)
    m.set(20, 16, ROCK)
    m.set(13, 7, ROCK)
    m.set(19, 9, BUSH)
    m.set(12, 10, BUSH)
    tree(m, 10, 11)
    tree(m, 19, 11)
    m.transition(15, 4, "beginning_house1", 6, 8)
    m.write()


# ---------------------------------------------------------------- ending
def closed_house(m, x0, y0, width, door_x, chimney_x=None):
    """A neighbour's cottage whose door stays shut (no way in)."""
    cottage(m, x0, y0, width, door_x, chimney_x)
    m.tileprops(door_x, y0 + 2, block=1)


def ending():
    m = Map("ending", 30, 26, id=5, Type="Outside", RespawnMap="ending", RespawnX=15, RespawnY=15,
            MusicDay="music_14", MusicNight="music_1", VolumeDay=80, VolumeNight=60,
            ColorR=90, ColorG=168, ColorB=60, fish="50:40:1")
    meadow(m, 0, 0, 29, 25, 5)
    hedge_border(m)
    # Grandma's cottage, the one door that opens
    cottage(m, 11, 2, 9, 15, chimney_x=17)
    fill(m, 11, 1, 19, 1, BUSH)
    for x in (3, 6, 9, 22, 25):
        tree(m, x, 2)
    # the neighbours: Tobiah's house, Moll's bakery, the post office
    closed_house(m, 2, 7, 5, 4, chimney_x=3)
    closed_house(m, 9, 12, 5, 11, chimney_x=12)
    closed_house(m, 21, 12, 6, 23)
    # the lanes
    path(m, [(15, 5), (15, 24), (22, 24)])
    path(m, [(4, 10), (4, 11), (15, 11)])
    path(m, [(15, 15), (23, 15)])
    path(m, [(11, 15), (15, 15)])
    path(m, [(5, 19), (15, 19)])
    # the village well on the square
    m.set(18, 9, "t1611")
    fill(m, 17, 8, 19, 8, FLOWER)
    # the orchard where the beetles crawl
    for x, y in ((22, 7), (25, 7), (27, 5), (27, 9)):
        tree(m, x, y)
    # the vegetable patch: seed spots 20-23
    garden(m, 3, 16, 8, 18, 5)
    fill(m, 4, 17, 7, 17, SOIL)
    m.tileprops(4, 17, 4, 1, seed=20)
    # the duck pond
    fill(m, 23, 19, 28, 24, SAND)
    pond(m, 24, 20, 27, 23)
    m.shores(WATER, BANKS, CORNERS)
    fill(m, 2, 22, 9, 23, TALL)
    m.set(10, 23, ROCK)
    m.set(12, 17, BUSH)
    m.set(20, 21, BUSH)
    m.set(26, 16, STUMP)
    tree(m, 18, 21)
    tree(m, 13, 22)
    for x, y, npc in ((8, 10, 57), (14, 12, 58), (22, 16, 59), (16, 6, 60)):
        m.npc(x, y, npc)
    m.transition(15, 4, "ending_house1", 6, 8)
    m.write()


# ---------------------------------------------------------------- houses
def house_room(name, respawn_map, respawn, back_to, npc0=True):
    """Grandma Edda's cottage room: 12 x 10, the door mat at (6, 9); one comes in just above it."""
    m = Map(name, 12, 10, Type="Inside", RespawnMap=respawn_map, RespawnX=respawn[0], RespawnY=respawn[1],
            MusicDay="music_1", MusicNight="music_1", VolumeDay=60, VolumeNight=50, ColorR=28, ColorG=26, ColorB=42)
    fill(m, 0, 0, 11, 9, FLOOR)
    fill(m, 0, 0, 11, 0, WALLTOP)
    for x in range(12):
        m.set(x, 1, WALLWIN if x in (3, 8) else WALLFACE)
    for y in range(2, 10):
        m.set(0, y, WALLTOP)
        m.set(11, y, WALLTOP)
    fill(m, 1, 9, 11, 9, WALLTOP)
    m.set(6, 9, MAT)
    m.set(1, 2, SHELF)
    m.set(2, 2, SHELF)
    m.set(5, 2, HEARTH)
    m.set(9, 2, BED)
    m.set(10, 2, CHEST)
    fill(m, 4, 5, 7, 7, RUG)
    m.set(8, 5, TABLE)
    m.set(8, 6, CHAIR)
    m.set(1, 8, POTPLANT)
    m.set(10, 8, POTPLANT)
    m.set(10, 5, CHAIR)
    if npc0:
        m.npc(5, 4, 0)
    m.transition(6, 9, back_to[0], back_to[1], back_to[2])
    m.write()


# ---------------------------------------------------------------- the voids between times
VOID, STARS, STONE, CLOCK = "t2040", "t2041", "t2042", "t2043"


def void(name, seed, stones, clocks):
    """The dark between times: stars, drifting clock faces and a few stepping stones
    around the arrival tile (34, 23)."""
    m = Map(name, 36, 25, Type="Inside", RespawnMap=name, RespawnX=34, RespawnY=23,
            MusicDay="music_16", MusicNight="music_16", VolumeDay=70, VolumeNight=70, ColorR=12, ColorG=18, ColorB=50)
    for y in range(25):
        for x in range(36):
            h = (x * 4111 + y * 7919 + seed * 577) % 53
            m.set(x, y, STARS if h < 9 else VOID)
    for (ax, ay), (bx, by) in zip(stones, stones[1:]):
        for x in range(min(ax, bx), max(ax, bx) + 1):
            for y in range(min(ay, by), max(ay, by) + 1):
                m.set(x, y, STONE)
    for x, y in clocks:
        m.set(x, y, CLOCK)
    m.write()


if __name__ == "__main__":
    beginning()
    house_room("beginning_house1", "beginning", (15, 12), ("beginning", 15, 5))
    ending()
    house_room("ending_house1", "ending", (15, 15), ("ending", 15, 5))
    void("empty", 1, [(34, 23), (34, 20), (28, 20), (28, 14), (20, 14), (20, 9), (12, 9), (12, 4), (5, 4)],
         [(31, 17), (24, 11), (8, 13), (16, 19), (4, 21), (26, 4), (33, 6)])
    void("empty2", 2, [(34, 23), (30, 23), (30, 18), (22, 18), (22, 12), (14, 12), (14, 6), (6, 6), (6, 2)],
         [(33, 19), (26, 15), (10, 16), (18, 21), (3, 10), (28, 5), (18, 3)])
