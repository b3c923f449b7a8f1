#!/usr/bin/env python3
"""Draws the maps of Gleamspire (futuretownresidence, futuretowncenter, futurelab, sewer)
into assets/maps/*.tmx, with the helpers of draw_fernwilds.py.

Run from anywhere: python3 tools/tmx2map/draw_gleamspire.py
"""
from tmxwriter import Map
from draw_fernwilds import Plan, fill, noise

FLOOR, STRIP, GLASS, FACE, TOP, LAMP, LAMPHEAD, SLIDE = (
    "t1400", "t1401", "t1402", "t1403", "t1404", "t1405", "t1406", "t1407")
CANAL, CANALBANKS = "t1410", ("t1411", "t1412", "t1413", "t1414")
CANALINNER = ("t1415", "t1416", "t1417", "t1418")
BRIDGE_W, BRIDGE_E = "t1432", "t1433"   # the two halves of a metal bridge, north-south
# the walkway's inner corners, by the corner past which the water lies
WALKINNER = {"NE": "t2026", "SE": "t2027", "SW": "t2028", "NW": "t2029"}
PAD, BENCH, CONSOLE, GATE, BED, WINDOW, PLANTER, CRATE, OVEN = (
    "t1420", "t1421", "t1422", "t1423", "t1424", "t1425", "t1426", "t1427", "t1428")
SOIL = "t2357"
SEWER = "tsewer_water"
WALK = {"NW": "t2265", "N": "t2266", "NE": "t2267", "W": "t2268", "": "t2269", "E": "t2270",
        "SW": "t2271", "S": "t2272", "SE": "t2273"}
SWALLFACE, SWALLTOP, GRATE, LADDER, VALVE, SLAMP = "t2020", "t2021", "t2022", "t2023", "t2024", "t2025"

MUSIC = dict(MusicDay="music_5", MusicNight="music_7", VolumeDay=80, VolumeNight=60)
RESPAWN = dict(RespawnMap="futuretownresidence", RespawnX=20, RespawnY=8)


def block(m, x0, y0, x1, y1, door=None, windows=3):
    """A tower seen from the south: wall tops, then a front of metal with glass panes."""
    fill(m, x0, y0, x1, y1 - 1, TOP)
    for x in range(x0, x1 + 1):
        m.set(x, y1, GLASS if (x - x0) % windows == 1 else FACE)
    if door is not None:
        m.set(door, y1, SLIDE)


def lamp(m, plan, x, y):
    if plan.put(x, y, LAMP):
        m.set(x, y - 1, LAMPHEAD, "layer2")


# ---------------------------------------------------------------- futuretownresidence
def futuretownresidence():
    """The residence tower's flat: Ines's hall and kitchen in the west, the player's room in the
    east with its bed and the window garden."""
    m = Map("futuretownresidence", 30, 16, Type="Inside", ColorR=18, ColorG=20, ColorB=34, **RESPAWN, **MUSIC)
    plan = Plan(m, [(24, 13), (25, 13), (20, 8), (3, 8), (6, 6), (13, 8), (13, 9)])
    fill(m, 0, 0, 29, 15, FLOOR)
    fill(m, 0, 0, 29, 0, TOP)
    for x in range(30):
        m.set(x, 1, WINDOW if x % 4 == 2 else FACE)
    fill(m, 0, 15, 29, 15, TOP)
    fill(m, 0, 0, 1, 15, TOP)
    fill(m, 2, 1, 2, 15, TOP)
    fill(m, 27, 0, 29, 15, TOP)
    m.set(2, 8, SLIDE)
    m.transition(2, 8, "futuretowncenter", 58, 20)
    # the wall between hall and room, with its doorway
    fill(m, 13, 1, 13, 14, TOP)
    m.set(13, 8, FLOOR)
    m.set(13, 9, FLOOR)
    # light strips down the middle of both rooms
    fill(m, 3, 8, 12, 9, STRIP)
    fill(m, 14, 8, 26, 9, STRIP)
    m.set(20, 8, FLOOR)
    # the hall and kitchen: the oven is the flat's fire
    m.set(4, 2, OVEN)
    for x in (5, 6, 7):
        m.set(x, 2, BENCH)
    m.set(9, 2, CONSOLE)
    m.set(12, 2, PLANTER)
    m.set(3, 14, CRATE)
    m.set(4, 14, CRATE)
    m.set(12, 14, PLANTER)
    fill(m, 8, 11, 10, 12, BENCH)
    # the player's room: the bed, a desk, the window garden (seed spots 0-3)
    m.set(21, 8, BED)
    m.set(21, 9, BED)
    m.set(24, 2, CONSOLE)
    m.set(25, 2, BENCH)
    for x in range(16, 20):
        m.set(x, 2, PLANTER)
        m.set(x, 3, SOIL)
    m.tileprops(16, 3, 4, 1, seed=0)
    m.set(14, 14, PLANTER)
    m.set(26, 14, PLANTER)
    m.set(26, 5, CRATE)
    m.npc(6, 6, 33)
    plan.check()
    return m


# ---------------------------------------------------------------- futuretowncenter
def futuretowncenter():
    """Gleamspire's centre: towers round a plaza, the avenue from the Chrono Lab's gate in the
    north, the canal across the south, the sewer's transit pad in the south-east and the
    residence tower in the east."""
    m = Map("futuretowncenter", 60, 45, id=4, Type="OutsideNoMap", ColorR=20, ColorG=24, ColorB=40,
            fish="50:40:1", **RESPAWN, **MUSIC)
    npcs = {(40, 20): 1, (12, 30): 3, (20, 36): 4, (28, 13): 23, (44, 30): 31, (50, 12): 32,
            (14, 32): 36, (22, 36): 63}
    arrivals = [(57, 35), (58, 35), (53, 40), (53, 41), (52, 39), (46, 40), (47, 40), (16, 2), (58, 20),
                (28, 12), (29, 13), (21, 36), (45, 30), (41, 20)]
    plan = Plan(m, list(npcs) + arrivals)
    for y in range(45):
        for x in range(60):
            m.set(x, y, FLOOR)
    # the outer ring of towers
    fill(m, 0, 0, 59, 0, TOP)
    for x in range(60):
        m.set(x, 1, GLASS if x % 3 == 1 else FACE)
    fill(m, 0, 44, 59, 44, TOP)
    fill(m, 0, 0, 0, 44, TOP)
    fill(m, 59, 0, 59, 44, TOP)
    # the north gate of the Chrono Lab
    m.set(15, 1, FACE)
    m.set(16, 1, SLIDE)
    m.set(17, 1, FACE)
    m.transition(16, 1, "futurelab", 16, 32)
    # avenues with light strips
    for (x0, y0, x1, y1) in ((1, 20, 58, 21), (16, 2, 17, 36), (46, 2, 47, 42), (1, 42, 58, 42), (50, 35, 58, 36)):
        fill(m, x0, y0, x1, y1, STRIP)
    # towers
    block(m, 3, 3, 9, 8)
    block(m, 24, 7, 32, 10)         # Vendo's shop
    block(m, 36, 6, 44, 10)
    block(m, 34, 13, 41, 17)        # Officer Vale's post
    block(m, 3, 12, 10, 17)
    block(m, 20, 13, 26, 17)
    block(m, 50, 5, 57, 9)
    block(m, 17, 30, 25, 34)        # Chef Bao's kitchen
    block(m, 32, 28, 40, 32)
    block(m, 49, 23, 56, 29)
    block(m, 52, 14, 59, 19, door=58)        # the residence tower
    m.transition(58, 19, "futuretownresidence", 3, 8)
    m.set(28, 11, "t1421")                   # Vendo's counter
    # the canal across the south, with three crossings
    fill(m, 1, 37, 58, 38, CANAL)
    # the fountain pool in the middle of the plaza, ringed with planters
    fill(m, 25, 23, 32, 28, STRIP)
    fill(m, 26, 24, 31, 27, CANAL)
    m.shores(CANAL, CANALBANKS, inner=CANALINNER)
    # metal bridges carry the streets over the canal
    for x in (10, 16, 29, 46):
        for y in (37, 38):
            m.set(x, y, BRIDGE_W)
            m.set(x + 1, y, BRIDGE_E)
    for (x, y) in ((25, 23), (32, 23), (25, 28), (32, 28)):
        plan.put(x, y, PLANTER)
    # the transit pad down to the sewer; it works once the lab registered the player (condition 21)
    m.set(53, 40, PAD)
    m.transition(53, 40, "sewer", 10, 20, condition=21)
    for (x, y) in ((52, 40), (54, 40)):
        m.set(x, y, STRIP)
    # lamps, planters and crates along the streets
    for x in range(4, 58, 6):
        lamp(m, plan, x, 19)
        lamp(m, plan, x + 2, 23)
    for y in range(4, 36, 5):
        lamp(m, plan, 15, y)
        lamp(m, plan, 48, y)
    for y in range(3, 44):
        for x in range(1, 59):
            if m.get(x, y) == FLOOR and plan.free(x, y, 1) and noise(x, y, 4) < 2:
                m.set(x, y, PLANTER if (x + y) % 3 else CRATE)
    for (x, y), npc in npcs.items():
        m.npc(x, y, npc)
    plan.check()
    return m


# ---------------------------------------------------------------- futurelab
def futurelab():
    """The Chrono Lab: the entrance hall with the registration pad in the south, the labs in the
    middle, the gate room with its three time gates in the north."""
    m = Map("futurelab", 32, 34, id=11, Type="Inside", ColorR=16, ColorG=18, ColorB=30, **RESPAWN, **MUSIC)
    npcs = {(10, 8): 2, (20, 20): 6, (28, 28): 34, (4, 20): 35}
    arrivals = [(16, 32), (29, 31), (8, 2), (16, 2), (24, 2), (15, 7), (16, 7), (15, 21), (16, 21), (6, 14),
                (26, 14), (16, 31), (15, 22), (16, 22), (15, 7), (16, 7)]
    plan = Plan(m, list(npcs) + arrivals)
    fill(m, 0, 0, 31, 33, FLOOR)
    fill(m, 0, 0, 31, 0, TOP)
    fill(m, 0, 0, 0, 33, TOP)
    fill(m, 31, 0, 31, 33, TOP)
    fill(m, 0, 33, 31, 33, TOP)
    m.set(16, 33, SLIDE)
    m.transition(16, 33, "futuretowncenter", 16, 2)
    # the gate room: three time gates in the north wall
    for x in range(1, 31):
        m.set(x, 1, WINDOW if x % 4 == 2 else FACE)
    for x, target, lead, cond in ((8, "dinoland", (29, 41), 23), (16, "medievalland", (45, 44), 113),
                                  (24, "icekingdom", (52, 50), 126)):
        m.set(x, 1, GATE)
        m.set(x - 1, 1, FACE)
        m.set(x + 1, 1, FACE)
        m.transition(x, 1, target, lead[0], lead[1], condition=cond)
        m.set(x, 3, STRIP)
    # wall between the gate room and the labs (row 7) and between the labs and the hall (row 21)
    for row, gaps in ((6, (15, 16)), (21, (15, 16))):
        for x in range(1, 31):
            if x not in gaps:
                m.set(x, row, TOP)
    fill(m, 15, 7, 16, 20, STRIP)
    for row in (7, 22):     # the walls' fronts under their tops
        for x in range(1, 31):
            if x not in (15, 16) and m.get(x, row) == FLOOR:
                plan.put(x, row, WINDOW if x % 5 == 2 else FACE)
    # the labs: benches, consoles, two side rooms
    fill(m, 12, 8, 12, 20, TOP)
    fill(m, 21, 8, 21, 20, TOP)
    m.set(12, 14, FLOOR)
    m.set(21, 14, FLOOR)
    for y in (10, 13, 16):
        for x in (3, 4, 5, 7, 8, 9):
            plan.put(x, y, BENCH)
        for x in (23, 24, 26, 27, 28, 29):
            plan.put(x, y, BENCH)
    for x in (2, 11, 22, 30):
        for y in (8, 12, 19):
            plan.put(x, y, CONSOLE)
    plan.put(1, 14, PLANTER)
    # the entrance hall and the registration pad
    fill(m, 15, 22, 16, 32, STRIP)
    m.set(29, 31, PAD)
    m.transition(29, 31, "futuretowncenter", 52, 39)
    for (x, y) in ((3, 24), (4, 24), (8, 24), (9, 24), (24, 24), (25, 24), (3, 30), (10, 30)):
        plan.put(x, y, CONSOLE if x % 2 else BENCH)
    for (x, y) in ((1, 22), (30, 22), (1, 32), (13, 32), (20, 32), (30, 26)):
        plan.put(x, y, PLANTER)
    for (x, y), npc in npcs.items():
        m.npc(x, y, npc)
    plan.check()
    return m


# ---------------------------------------------------------------- sewer
def sewer():
    """The sewer under Gleamspire: walkways over the channels, the valve that opens the first
    grate, the Chrono Lens on the far ledge, Mop-7 by the ladder."""
    m = Map("sewer", 24, 24, id=12, Type="Inside", ColorR=10, ColorG=16, ColorB=14, fish="50:40:6",
            **RESPAWN, MusicDay="music_12", MusicNight="music_12", VolumeDay=70, VolumeNight=70)
    plan = Plan(m, [(10, 20), (10, 21), (11, 20), (12, 11), (5, 18), (15, 4), (20, 3)])
    walk = set()

    def way(x0, y0, x1, y1):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                walk.add((x, y))
    way(1, 18, 17, 22)      # the ladder landing
    way(2, 2, 14, 9)        # the north hall
    way(10, 10, 14, 11)     # the valve ledge
    way(5, 10, 7, 17)       # the west walk
    way(11, 12, 12, 17)     # the middle walk
    way(15, 11, 20, 17)     # the east hall
    way(17, 2, 21, 6)       # the far ledge with the Chrono Lens
    way(15, 4, 16, 4)       # the grated crossing
    for (x, y) in ((3, 20), (4, 20), (5, 20), (3, 21), (4, 21), (5, 21)):
        walk.discard((x, y))  # the drain pool by the ladder
    for y in range(24):
        for x in range(24):
            if x == 0 or x == 23 or y == 0 or y == 23:
                m.set(x, y, SWALLTOP)
            elif y == 1:
                m.set(x, y, SLAMP if x % 6 == 3 else GRATE if x % 6 == 0 else SWALLFACE)
            elif (x, y) in walk:
                key = ("N" if (x, y - 1) not in walk and y - 1 > 1 else "") + \
                      ("S" if (x, y + 1) not in walk and y + 1 < 23 else "")
                side = ("W" if (x - 1, y) not in walk and x - 1 > 0 else "") + \
                       ("E" if (x + 1, y) not in walk and x + 1 < 23 else "")
                key = key[:1] + side[:1]
                if not key:   # water only past a corner: the inner corner of the walkway
                    for corner, (dx, dy) in (("NE", (1, -1)), ("SE", (1, 1)), ("SW", (-1, 1)), ("NW", (-1, -1))):
                        cx, cy = x + dx, y + dy
                        if (cx, cy) not in walk and 0 < cx < 23 and 1 < cy < 23:
                            key = corner
                            break
                    m.set(x, y, WALKINNER[key] if key else WALK[""])
                else:
                    m.set(x, y, WALK.get(key, WALK[key[:1]]))
            else:
                m.set(x, y, SEWER)
    # the ladder up to the transit pad
    m.set(10, 22, LADDER)
    m.transition(10, 22, "futuretowncenter", 53, 41)
    # the valve (condition 37) opens the first grate
    m.set(12, 10, VALVE)
    m.tileprops(12, 10, AcceptCondition=37)
    m.condition(12, 10, VALVE, condition=37, Button=True)
    m.set(15, 4, GRATE)
    m.condition(15, 4, WALK["N"], condition=37)
    m.npc(5, 18, 5)
    plan.keep.discard((15, 4))
    plan.check()
    return m


if __name__ == "__main__":
    for draw in (futuretownresidence, futuretowncenter, futurelab, sewer):
        draw().write()
