#!/usr/bin/env python3
"""Draws the maps of Hoarfell, the frozen kingdom (icekingdom, icehall, icehut1, icecave1, the fire
mountain volcano1-3, the Wyrm's caves icedragoncave1-2) into assets/maps/*.tmx.

Run from anywhere: python3 tools/tmx2map/draw_hoarfell.py
"""
from tmxwriter import Map
from draw_oakmarch import (BLOCK, Reserve, building, carve, fill, ground, h, line, room, scatter, settle, socket,
                           tree, BED, CHAIR, CHEST, CRATE, FORGE, ANVIL, HEARTH, MAT, MINEMOUTH, PAD, PLANKS,
                           ROOF, RIDGE, RUG, SEA, SHELF, SOIL, STUMP, TABLE, THRONE, TWALL, TWINDOW, TDOOR, WALLTOP,
                           BARREL, POTPLANT, GLOW, BRIDGE_NS, SIGNPOST, CLIFF, CLIFFTOP,
                           CLIFFMOUTH, TIMESTONE_SNOW)
SNOWROOF = ("t1840", "t1841")

SNOW, DRIFT, SNOWPATH, PINE, PINECROWN, ICEFLOOR, FROZENROCK = (
    "t1800", "t1801", "t1802", "t1803", "t1804", "t1805", "t1806")
ICEWATER, ICEBANKS = "tice_water", ("t1811", "t1812", "t1813", "t1814")
ICEWALL, ICETOP = "t1815", "t1816"
ICECORNERS, ICEINNER = ("t1850", "t1851", "t1852", "t1853"), ("t1854", "t1855", "t1856", "t1857")
SNOWCLIFF, SNOWCLIFFTOP, SNOWMOUTH, SNOWRAIL, SNOWPOST, SNOWSTUMP, SNOWWELL, SNOWPAD = (
    "t1860", "t1861", "t1862", "t1865", "t1866", "t1867", "t1868", "t1085")
SNOWSIGN = "t1869"
# the ice caves: packed snow, drifts and rock lying on the ice, frost-lights for glow-worms
CAVESNOW, CAVEDRIFT, ICEROCK, FROSTLIGHT = "t1870", "t1871", "t1872", "t1873"
LAVA, BASALT, BWALL, BROCK, ASH, VENT, FIREDOOR, SEAL = (
    "t1820", "t1821", "t1822", "t1823", "t1824", "t1825", "t1826", "t1827")
HALLFLOOR, HALLWALL, FURBED, LOTUSPOOL, GLASS = "t1830", "t1831", "t1832", "t1833", "t1834"
CRUSHER = "t1240"

HOAR = dict(MusicDay="music_10", MusicNight="music_11", VolumeDay=80, VolumeNight=60)
HOAR_RESPAWN = dict(RespawnMap="icehall", RespawnX=12, RespawnY=10)
CAVE_MUSIC = dict(MusicDay="music_12", MusicNight="music_12", VolumeDay=70, VolumeNight=70)


def cave_props(map_id, light, colour):
    return dict(id=map_id, Type="Cave", **HOAR_RESPAWN, LightRespawnMap="icekingdom", LightRespawnX=light[0],
                LightRespawnY=light[1], **CAVE_MUSIC, ColorR=colour[0], ColorG=colour[1], ColorB=colour[2])


def reach(res, rooms):
    """Corridors from every reserved tile to the centre of the nearest room, so that no spawn
    point is walled in."""
    centres = [((s[1] + s[3]) // 2, (s[2] + s[4]) // 2) for s in rooms if s[0] == "room"]
    out = []
    for (x, y) in sorted(res.cells):
        inside = any(s[0] == "room" and s[1] <= x <= s[3] and s[2] <= y <= s[4] for s in rooms)
        if inside:
            continue
        cx, cy = min(centres, key=lambda c: abs(c[0] - x) + abs(c[1] - y))
        out.append(("path", [(x, y), (cx, y), (cx, cy)], 1))
        out.append(("room", x - 1, y - 1, x + 1, y + 1))
    return out


def ice_cave(m, res, rooms, seed):
    shapes = rooms + reach(res, rooms)
    carve(m, shapes, seed, floor=ICEFLOOR, alt=(CAVESNOW, CAVEDRIFT, ICEROCK), alt_pct=(7, 4, 2), face=ICEWALL,
          rock=ICETOP, edge=None)


def fire_cave(m, res, rooms, seed):
    shapes = rooms + reach(res, rooms)
    carve(m, shapes, seed, floor=BASALT, alt=(ASH, BROCK), alt_pct=(4, 2), face=BWALL, rock=BWALL, edge=None)


def pillars(m, res, floors, wall, pct, seed):
    """Knots of rock standing in the open halls: a 2 x 2 pillar only where a wide ring of floor
    round it stays, so no passage is ever shut."""
    for y in range(2, m.height - 3):
        for x in range(2, m.width - 3):
            if h(x, y, seed) >= pct:
                continue
            ring = [(x + dx, y + dy) for dx in range(-1, 3) for dy in range(-1, 3)]
            if all(m.get(cx, cy) in floors for (cx, cy) in ring) and all(res.free(cx, cy) for (cx, cy) in ring):
                for (cx, cy) in ((x, y), (x + 1, y), (x, y + 1), (x + 1, y + 1)):
                    m.set(cx, cy, wall)


def lava_pools(m, res, pools):
    for (cx, cy, rx, ry) in pools:
        for y in range(cy - ry, cy + ry + 1):
            for x in range(cx - rx, cx + rx + 1):
                if ((x - cx) / (rx + 0.5)) ** 2 + ((y - cy) / (ry + 0.5)) ** 2 <= 1.0 and \
                        m.get(x, y) in (BASALT, ASH) and res.free(x, y, 1):
                    m.set(x, y, LAVA)


# ---------------------------------------------------------------- icekingdom
def icekingdom():
    m = Map("icekingdom", 70, 66, id=3, Type="Outside", **HOAR_RESPAWN, **HOAR, ColorR=200, ColorG=214, ColorB=228,
            fish="148:40:2 228:35:3 193:10:3")
    res = Reserve(m)
    npcs = {26: (30, 30), 27: (36, 50), 28: (44, 58), 29: (50, 60), 30: (20, 40), 52: (25, 50), 54: (40, 45),
            56: (8, 8)}
    res.add(*npcs.values())
    res.add((40, 64), (52, 50), (65, 51), (35, 2), (66, 11), (64, 12), (12, 21), (5, 31), (6, 6), (40, 63))
    ground(m, 0, 0, 69, 65, 4, SNOW, (DRIFT,), (14,))

    # the north wall of frozen rock with the Wyrm's cave mouth at (35, 1)
    fill(m, 0, 0, 69, 0, FROZENROCK)
    for x in range(0, 58):
        if h(x, 1, 2) < 45 and abs(x - 35) > 2:
            m.set(x, 1, FROZENROCK)
    fill(m, 32, 0, 38, 1, FROZENROCK)
    fill(m, 33, 0, 37, 0, SNOWCLIFFTOP)
    fill(m, 33, 1, 37, 1, SNOWCLIFF)
    m.set(35, 1, SNOWMOUTH)
    m.transition(35, 1, "icedragoncave1", 20, 28, TowardCave=True)
    # the west and east edges
    for y in range(1, 66):
        if res.free(0, y):
            m.set(0, y, FROZENROCK)
        if res.free(69, y):
            m.set(69, y, FROZENROCK)

    # pine woods in the west and the middle north, drifts and rocks between
    scatter(m, res, 1, 2, 30, 14, (SNOW, DRIFT), "pine", 24, 1)
    scatter(m, res, 1, 22, 12, 60, (SNOW, DRIFT), "pine", 20, 2)
    scatter(m, res, 38, 14, 57, 34, (SNOW, DRIFT), "pine", 10, 3)
    scatter(m, res, 44, 36, 66, 48, (SNOW, DRIFT), "pine", 8, 4)
    scatter(m, res, 42, 28, 68, 52, (SNOW, DRIFT), "pine", 6, 7)
    scatter(m, res, 30, 52, 46, 58, (SNOW, DRIFT), "pine", 5, 8)
    scatter(m, res, 13, 46, 34, 60, (SNOW, DRIFT), FROZENROCK, 2, 5)
    scatter(m, res, 30, 2, 57, 30, (SNOW,), FROZENROCK, 2, 6)
    scatter(m, res, 1, 2, 30, 14, (SNOW, DRIFT), SNOWSTUMP, 4, 9)     # the woodcutters' stumps
    scatter(m, res, 1, 22, 12, 60, (SNOW, DRIFT), SNOWSTUMP, 4, 10)

    # the fire mountain in the north-east: basalt, lava and the sulphur vents, volcano1 at (66, 10)
    for y in range(0, 16):
        for x in range(57, 70):
            if x - 57 + (15 - y) >= 6:
                m.set(x, y, BASALT if h(x, y, 8) > 8 else "t1824")
    fill(m, 60, 0, 69, 4, BROCK)
    fill(m, 66, 5, 69, 8, BROCK)
    for (x, y) in ((61, 9), (63, 9), (67, 9), (62, 11), (65, 12), (67, 12), (61, 12)):
        m.set(x, y, "t1825")
    for (x, y) in ((59, 6), (60, 6), (59, 7)):
        m.set(x, y, LAVA)
    for y in range(9, 12):
        m.set(65, y, BROCK)
        m.set(67, y, BROCK)
    m.set(66, 9, BROCK)
    m.set(66, 10, MINEMOUTH)
    m.set(66, 11, BASALT)
    m.set(64, 12, BASALT)
    m.set(66, 12, BASALT)
    m.transition(66, 10, "volcano1", 1, 15, TowardCave=True)

    # Kael's hut in the north-west woods
    building(m, 3, 3, 6, door_x=6, roof=SNOWROOF)
    m.transition(6, 5, "icehut1", 6, 8)
    m.set(6, 6, SNOWPATH)
    m.set(9, 7, CRATE)

    # the jarl's longhouse and its greenhouse (seed spots 16-19)
    building(m, 6, 18, 13, door_x=12, chimney=9, roof=SNOWROOF)
    m.transition(12, 20, "icehall", 12, 16)
    fill(m, 15, 23, 20, 25, GLASS)
    fill(m, 16, 24, 19, 24, SOIL)
    m.tileprops(16, 24, 4, 1, seed=16)
    for x in (15, 20):
        m.set(x, 23, POTPLANT)

    # the lake with Ylva's island and the plank bridge to it
    fill(m, 14, 33, 32, 44, ICEWATER)
    fill(m, 14, 45, 19, 45, ICEWATER)
    fill(m, 32, 39, 32, 44, SNOW)
    for (x, y) in ((14, 33), (32, 33), (31, 33), (31, 44)):
        m.set(x, y, SNOW)
    for y in range(37, 43):
        for x in range(16, 27):
            corner = (x in (16, 26)) and (y in (37, 42))
            m.set(x, y, SNOW if corner else (DRIFT if h(x, y, 3) < 15 else SNOW))
    m.shores(ICEWATER, ICEBANKS, ICECORNERS, ICEINNER)
    fill(m, 21, 43, 21, 44, BRIDGE_NS)
    for (x, y) in ((18, 39), (22, 38), (25, 41)):
        if res.free(x, y):
            m.set(x, y, FROZENROCK)
    tree(m, 17, 41, "pine")
    tree(m, 25, 39, "pine")

    # Dravik's hunting camp
    for (x, y) in ((28, 29), (32, 29)):
        m.set(x, y, BARREL)
    m.set(29, 31, "t1066")
    m.set(31, 31, CRATE)

    # Sif's pasture: a fenced paddock
    for x in range(21, 30):
        m.set(x, 47, SNOWRAIL)
        if x not in (25, 26):
            m.set(x, 53, SNOWRAIL)
    for y in range(48, 53):
        m.set(21, y, SNOWPOST)
        m.set(29, y, SNOWPOST)

    # the village: houses, Sigga's stall, Frida's door, the orb's landing stone
    building(m, 33, 37, 5, door_x=35, roof=SNOWROOF)
    building(m, 41, 41, 5, door_x=43, roof=SNOWROOF, chimney=44)
    building(m, 46, 46, 4, door_x=47, roof=SNOWROOF)
    m.set(36, 49, TABLE)
    m.set(37, 49, BARREL)
    m.set(35, 49, CRATE)
    m.set(52, 50, PAD)
    m.set(51, 49, TIMESTONE_SNOW)
    m.set(53, 49, TIMESTONE_SNOW)
    # between the stones, the way back to the Chrono Lab's gate room
    m.set(52, 49, SNOWPAD)
    m.transition(52, 49, "futurelab", 24, 2)
    m.set(41, 28, SNOWSIGN)
    m.set(13, 28, SNOWSIGN)
    # the village well by the road
    for (x, y) in ((38, 52), (42, 52), (38, 47), (44, 48)):
        if m.get(x, y) in (SNOW, DRIFT) and res.free(x, y, 1):
            m.set(x, y, SNOWWELL)
            break

    # the snowy roads
    line(m, [(40, 63), (40, 46)], SNOWPATH)
    line(m, [(12, 21), (12, 27), (40, 27), (40, 46)], SNOWPATH)
    line(m, [(35, 2), (35, 27)], SNOWPATH)
    line(m, [(40, 27), (56, 27), (56, 13), (64, 13)], SNOWPATH)
    line(m, [(5, 31), (12, 31), (12, 27)], SNOWPATH)
    line(m, [(6, 6), (6, 12), (12, 12), (12, 21)], SNOWPATH)
    line(m, [(40, 50), (52, 50)], SNOWPATH)
    line(m, [(21, 45), (21, 46), (40, 46)], SNOWPATH)

    # the cave mouth of icecave1 in the western rocks
    fill(m, 1, 26, 6, 29, FROZENROCK)
    fill(m, 1, 30, 4, 34, FROZENROCK)
    m.set(6, 30, FROZENROCK)
    fill(m, 4, 29, 6, 29, SNOWCLIFFTOP)
    m.set(4, 30, SNOWCLIFF)
    m.set(6, 30, SNOWCLIFF)
    m.set(5, 30, SNOWMOUTH)
    m.transition(5, 30, "icecave1", 20, 28, TowardCave=True)

    # the Frozen Shore: ice sheets under the shore cliff, where the walruses lie
    for y in range(55, 62):
        for x in range(48, 66):
            if h(x, y, 11) < 88 or (x, y) in res.cells:
                m.set(x, y, ICEFLOOR)
    fill(m, 55, 53, 61, 54, FROZENROCK)
    # Aud's fishing holes on the ice
    fill(m, 43, 59, 46, 60, ICEFLOOR)
    m.set(44, 59, ICEWATER)
    m.set(45, 60, ICEWATER)
    # Torv's slipway: a boat on the stocks
    fill(m, 48, 61, 52, 62, PLANKS)
    m.set(49, 62, CRATE)
    # the harbour: beach, quay, the gangway to the Gull Wing at (40, 65)
    fill(m, 1, 64, 68, 64, "t1029")
    fill(m, 0, 65, 69, 65, SEA)
    fill(m, 36, 63, 44, 64, PLANKS)
    m.set(40, 65, PLANKS)
    m.transition(40, 65, "ship", 8, 15)
    m.set(37, 63, BARREL)
    m.set(43, 63, "t2011")

    for npc, (x, y) in sorted(npcs.items()):
        m.npc(x, y, npc)
    settle(m, res, lambda x, y: SNOW, starts=[(40, 64)])
    for (x, y) in res.water:
        if m.get(x, y) != ICEWATER:
            raise SystemExit(f"icekingdom: the lake creature's spawn point ({x}, {y}) is not on open lake water")
    m.write()


# ---------------------------------------------------------------- insides
def icehall():
    m = room("icehall", 24, 18, dict(Type="Inside", **HOAR_RESPAWN, **HOAR, ColorR=30, ColorG=24, ColorB=20),
             floor=HALLFLOOR, face=HALLWALL, window=HALLWALL, mat=12)
    res = Reserve(m)
    res.add((12, 4), (6, 10), (18, 14), (12, 10), (12, 16))
    # the jarl's seat on its dais
    m.set(12, 2, THRONE)
    fill(m, 10, 3, 14, 5, RUG)
    for x in (9, 15):
        m.set(x, 2, "t1613")
    # the long tables of the feast
    for y in range(7, 13):
        m.set(9, y, TABLE)
        m.set(15, y, TABLE)
    line(m, [(12, 6), (12, 16)], RUG)
    # the forge with the crusher wheel beside it
    m.set(20, 2, FORGE)
    m.set(21, 2, CRUSHER)
    m.set(19, 4, ANVIL)
    m.set(22, 5, BARREL)
    # the sleeping benches and the hearth
    for y in (13, 14, 15):
        m.set(1, y, FURBED)
    m.set(4, 2, HEARTH)
    m.set(1, 3, SHELF)
    m.set(22, 15, CHEST)
    m.set(22, 10, SHELF)
    m.npc(12, 4, 25)
    m.npc(6, 10, 53)
    m.npc(18, 14, 55)
    m.transition(12, 17, "icekingdom", 12, 21)
    settle(m, res, HALLFLOOR, starts=[(12, 16)])
    m.write()


def icehut1():
    """Kael the hermit's hut in the north-west woods."""
    m = room("icehut1", 12, 10, dict(Type="Inside", **HOAR_RESPAWN, **HOAR, ColorR=30, ColorG=24, ColorB=20),
             floor=HALLFLOOR, face=HALLWALL, window=HALLWALL, mat=6)
    res = Reserve(m)
    res.add((6, 8))
    m.set(5, 2, HEARTH)
    m.set(1, 2, SHELF)
    m.set(2, 2, SHELF)
    m.set(10, 2, FURBED)
    m.set(10, 3, FURBED)
    fill(m, 4, 4, 7, 6, RUG)
    m.set(8, 5, TABLE)
    m.set(9, 5, CHAIR)
    m.set(1, 7, BARREL)
    m.set(10, 7, CHEST)
    m.transition(6, 9, "icekingdom", 6, 6)
    settle(m, res, HALLFLOOR, starts=[(6, 8)])
    m.write()


# ---------------------------------------------------------------- caves of ice
def icecave1():
    m = Map("icecave1", 40, 30, **cave_props(8, (5, 31), (12, 18, 30)))
    res = Reserve(m)
    res.add((20, 28))
    rooms = [("room", 17, 23, 23, 28), ("room", 2, 2, 12, 11), ("room", 14, 3, 26, 10), ("room", 27, 2, 37, 13),
             ("room", 2, 13, 11, 23), ("room", 12, 11, 26, 21), ("room", 27, 15, 37, 27), ("room", 8, 24, 16, 28),
             ("path", [(20, 21), (20, 23)], 2), ("path", [(11, 17), (13, 17)], 1), ("path", [(26, 15), (28, 15)], 1),
             ("path", [(10, 11), (10, 14)], 1), ("path", [(26, 6), (28, 6)], 1), ("path", [(16, 25), (18, 25)], 1),
             ("path", [(12, 6), (15, 6)], 1), ("path", [(30, 13), (30, 16)], 1)]
    ice_cave(m, res, rooms, 21)
    pillars(m, res, (ICEFLOOR, CAVESNOW, CAVEDRIFT), ICEWALL, 6, 2)
    for (x, y) in ((6, 6), (20, 7), (32, 8), (7, 19), (19, 16), (32, 22), (11, 26)):
        if res.free(x, y):
            m.set(x, y, FROSTLIGHT)
    m.transition(20, 29, "icekingdom", 5, 31)
    m.set(20, 29, ICEFLOOR)
    settle(m, res, ICEFLOOR, starts=[(20, 28)])
    m.write()


def icedragoncave1():
    m = Map("icedragoncave1", 40, 30, **cave_props(10, (35, 2), (10, 16, 28)))
    res = Reserve(m)
    res.add((20, 28), (20, 3))
    rooms = [("room", 17, 22, 24, 28), ("room", 4, 2, 14, 10), ("room", 16, 3, 25, 8), ("room", 25, 2, 36, 10),
             ("room", 2, 12, 12, 20), ("room", 14, 9, 30, 19), ("room", 31, 12, 38, 23), ("room", 4, 21, 16, 27),
             ("room", 25, 21, 34, 28), ("path", [(20, 19), (20, 22)], 2), ("path", [(12, 15), (14, 15)], 1),
             ("path", [(14, 6), (16, 6)], 1), ("path", [(25, 6), (26, 6)], 1), ("path", [(30, 15), (31, 15)], 1),
             ("path", [(16, 24), (17, 24)], 1), ("path", [(24, 25), (25, 25)], 1), ("path", [(8, 10), (8, 12)], 1)]
    ice_cave(m, res, rooms, 33)
    pillars(m, res, (ICEFLOOR, CAVESNOW, CAVEDRIFT), ICEWALL, 6, 3)
    # the ice wall at (20, 2): a thawing charge melts it (condition 127), and the way to the Wyrm opens
    for (x, y) in ((19, 0), (20, 0), (21, 0), (19, 1), (21, 1), (19, 2), (21, 2)):
        m.set(x, y, ICETOP)
    m.set(20, 1, ICEFLOOR)
    m.set(20, 2, ICEWALL)
    socket(m, 20, 2, 127, 200, ICEFLOOR)
    m.transition(20, 1, "icedragoncave2", 28, 19, TowardCave=True)
    m.transition(20, 29, "icekingdom", 35, 2)
    m.set(20, 29, ICEFLOOR)
    settle(m, res, ICEFLOOR, starts=[(20, 28)])
    m.write()


def icedragoncave2():
    m = Map("icedragoncave2", 34, 20, **cave_props(15, (35, 2), (8, 12, 26)))
    res = Reserve(m)
    res.add((28, 19), (27, 19), (29, 19), (28, 15), (28, 14), (28, 11), (28, 18), (27, 18), (29, 18))
    rooms = [("room", 21, 8, 32, 18), ("room", 2, 3, 12, 10), ("room", 3, 12, 18, 17), ("room", 13, 4, 20, 10),
             ("path", [(18, 14), (21, 14)], 1), ("path", [(16, 10), (16, 12)], 2), ("path", [(20, 7), (22, 7), (22, 8)], 1),
             ("path", [(27, 18), (27, 19)], 3)]
    # the wave spawns fall anywhere on the Wyrm's floor: keep all of it clear
    for y in range(9, 18):
        for x in range(22, 33):
            res.cells.add((x, y))
    ice_cave(m, res, rooms, 44)
    fill(m, 27, 18, 29, 19, ICEFLOOR)
    # pillars of old ice round the Wyrm's floor, kept clear of the wave tiles
    for (x, y) in ((7, 5), (9, 8), (5, 15), (11, 14), (15, 6)):
        m.set(x, y, ICEWALL)
    # the way back; stepping into the lair (row 18) at the last stage shuts it until the Wyrm falls
    for x in (27, 29):
        m.transition(x, 19, "icedragoncave1", 20, 3, TowardCave=True)
    for x in (27, 28, 29):
        m.condition(x, 19, ICEWALL, condition=139, block=1)
        m.condition(x, 19, ICEFLOOR, condition=140, block=0)
    settle(m, res, ICEFLOOR, starts=[(28, 19)])
    m.write()


# ---------------------------------------------------------------- the fire mountain
def volcano1():
    m = Map("volcano1", 40, 30, **cave_props(9, (66, 11), (40, 14, 10)))
    res = Reserve(m)
    res.add((1, 15), (38, 15), (39, 15))
    rooms = [("room", 1, 12, 8, 18), ("room", 5, 1, 15, 9), ("room", 16, 2, 27, 12), ("room", 28, 1, 38, 12),
             ("room", 9, 12, 20, 22), ("room", 21, 13, 38, 18), ("room", 3, 20, 12, 28), ("room", 13, 23, 24, 28),
             ("room", 26, 20, 37, 28), ("path", [(8, 15), (9, 15)], 1), ("path", [(10, 9), (10, 12)], 1),
             ("path", [(15, 5), (16, 5)], 1), ("path", [(27, 7), (28, 7)], 1), ("path", [(20, 15), (21, 15)], 1),
             ("path", [(12, 24), (13, 24)], 1), ("path", [(24, 25), (26, 25)], 1), ("path", [(30, 18), (30, 20)], 1),
             ("path", [(22, 12), (22, 13)], 1), ("path", [(36, 15), (39, 15)], 1)]
    fire_cave(m, res, rooms, 51)
    pillars(m, res, (BASALT, ASH), BWALL, 8, 4)
    lava_pools(m, res, [(20, 7, 2, 1), (31, 25, 2, 1), (6, 24, 1, 1), (15, 17, 1, 1), (33, 5, 1, 1)])
    m.transition(0, 15, "icekingdom", 66, 11)
    m.set(0, 15, BASALT)
    m.transition(39, 15, "volcano2", 1, 18, TowardCave=True)
    settle(m, res, BASALT, starts=[(1, 15)])
    m.write()


def volcano2():
    m = Map("volcano2", 66, 37, **cave_props(13, (66, 11), (40, 14, 10)))
    res = Reserve(m)
    res.add((1, 18), (64, 35), (63, 35))
    rooms = [("room", 1, 15, 8, 21), ("room", 2, 1, 16, 12), ("room", 9, 13, 24, 24), ("room", 17, 2, 33, 11),
             ("room", 25, 14, 38, 25), ("room", 34, 2, 48, 12), ("room", 39, 16, 53, 28), ("room", 49, 3, 63, 14),
             ("room", 3, 25, 16, 35), ("room", 17, 27, 33, 35), ("room", 34, 29, 48, 35), ("room", 54, 17, 63, 27),
             ("path", [(49, 34), (64, 34), (64, 35)], 2), ("path", [(8, 18), (9, 18)], 1),
             ("path", [(16, 8), (17, 8)], 1), ("path", [(24, 20), (25, 20)], 1), ("path", [(33, 7), (34, 7)], 1),
             ("path", [(38, 22), (39, 22)], 1), ("path", [(48, 8), (49, 8)], 1), ("path", [(53, 22), (54, 22)], 1),
             ("path", [(12, 24), (12, 25)], 1), ("path", [(16, 30), (17, 30)], 1), ("path", [(33, 32), (34, 32)], 1),
             ("path", [(56, 14), (56, 17)], 1), ("path", [(30, 11), (30, 14)], 1), ("path", [(45, 28), (45, 29)], 1)]
    fire_cave(m, res, rooms, 62)
    pillars(m, res, (BASALT, ASH), BWALL, 9, 5)
    lava_pools(m, res, [(9, 6, 3, 2), (25, 6, 2, 2), (32, 20, 3, 2), (46, 23, 2, 2), (55, 8, 3, 2), (9, 30, 2, 2),
                        (25, 31, 3, 1), (41, 32, 2, 1), (59, 22, 2, 2)])
    # the fire door at (64, 34): an ice brick cools it (condition 30); beyond it, the Warden's halls
    fill(m, 62, 31, 65, 33, BWALL)
    m.set(64, 33, BASALT)
    m.set(64, 34, FIREDOOR)
    m.set(63, 34, BWALL)
    m.set(65, 34, BWALL)
    m.set(64, 32, BWALL)
    socket(m, 64, 34, 30, 186, BASALT)
    m.transition(64, 33, "volcano3", 1, 12, TowardCave=True)
    m.transition(0, 18, "volcano1", 38, 15, TowardCave=True)
    m.set(0, 18, BASALT)
    settle(m, res, BASALT, starts=[(1, 18)])
    m.write()


def volcano3():
    m = Map("volcano3", 37, 25, **cave_props(14, (66, 11), (44, 12, 8)))
    res = Reserve(m)
    res.add((1, 12), (35, 23))
    hall = [(24, 17), (33, 17), (26, 12), (30, 19), (31, 12), (25, 13), (31, 19), (24, 14), (30, 12), (24, 16),
            (32, 13), (24, 18), (33, 15), (26, 19), (33, 14)]
    rooms = [("room", 1, 10, 4, 14), ("room", 2, 2, 21, 21), ("path", [(4, 22), (4, 23), (35, 23)], 1),
             ("path", [(35, 15), (35, 22)], 1), ("path", [(34, 16), (35, 16)], 1)]
    fire_cave(m, res, rooms, 73)
    # the Warden's hall, walled round, its floor whole (the cracking tiles are plain basalt)
    for y in range(11, 21):
        for x in range(23, 35):
            edge = x in (23, 34) or y in (11, 20)
            m.set(x, y, BWALL if edge and y != 11 else (BWALL if edge else BASALT))
    m.set(34, 16, BASALT)
    for y in range(12, 21):
        m.set(23, y, BWALL)
    fill(m, 24, 20, 34, 20, BWALL)
    fill(m, 23, 10, 34, 10, BWALL)
    fill(m, 23, 11, 34, 11, BWALL)
    for (x, y) in hall:
        assert m.get(x, y) == BASALT, (x, y)
    # the south corridor's wall faces
    for x in range(5, 36):
        if m.get(x, 22) == BWALL:
            m.set(x, 22, BWALL)
    # the seal at (35, 22): a frost lotus quenches it (condition 31)
    m.set(35, 22, SEAL)
    socket(m, 35, 22, 31, 201, BASALT)
    # the hot spring chamber north of the hall, opened by the Warden's fall (condition 141)
    fill(m, 26, 2, 32, 8, BASALT)
    fill(m, 25, 1, 33, 1, BWALL)
    fill(m, 25, 2, 25, 9, BWALL)
    fill(m, 33, 2, 33, 9, BWALL)
    fill(m, 26, 9, 32, 9, BWALL)
    m.set(29, 9, BASALT)
    m.set(29, 10, BWALL)
    m.set(29, 11, BWALL)
    m.condition(29, 10, BASALT, condition=141, block=0)
    m.condition(29, 11, BASALT, condition=141, block=0)
    for (x, y) in ((27, 4), (31, 4)):
        m.set(x, y, LOTUSPOOL)
    m.set(29, 3, MINEMOUTH)
    m.transition(29, 3, "volcano2", 2, 18, TowardCave=True)
    lava_pools(m, res, [(8, 8, 2, 1), (16, 17, 2, 1), (12, 15, 1, 1)])
    m.transition(0, 12, "volcano2", 63, 35, TowardCave=True)
    m.set(0, 12, BASALT)
    settle(m, res, BASALT, starts=[(1, 12)])
    m.write()


if __name__ == "__main__":
    icekingdom()
    icehall()
    icehut1()
    icecave1()
    icedragoncave1()
    icedragoncave2()
    volcano1()
    volcano2()
    volcano3()
