#!/usr/bin/env python3
"""Draws the maps of the Fernwilds (dinocave1, dinoland, dinocave2, dinohut1, dinohut2)
into assets/maps/*.tmx. The helpers at the top are shared with draw_gleamspire.py.

Run from anywhere: python3 tools/tmx2map/draw_fernwilds.py
"""
import heapq
import os
import re

from tmxwriter import Map, ROOT, TILESET

# ---------------------------------------------------------------- shared helpers


def blocks():
    """Tile name -> block value, from tileset.tsx."""
    text = open(TILESET).read()
    out = {}
    for m in re.finditer(r'<tile id="\d+">(.*?)</tile>', text, re.S):
        name = re.search(r'name="name" value="([^"]+)"', m.group(1)).group(1)
        b = re.search(r'name="block"(?: type="\w+")? value="(\d+)"', m.group(1))
        out[name] = int(b.group(1)) if b else 0
    return out


BLOCK = blocks()


def spawn_points(map_name):
    """(x, y, water tile names or None) of every object and monster spawn point of a map."""
    out = []
    for rel, kind in (("objects.data", "ObjectId"), ("monsters.data", "MonsterId")):
        text = open(os.path.join(ROOT, "assets", "scenes", rel)).read()
        water = {}
        for m in re.finditer(r'<Monster id="(\d+)"[^>]*water="true"[^>]*>(.*?)</Monster>', text, re.S):
            water[m.group(1)] = re.findall(r'tilePossible id="([^"]+)"', m.group(2))
        for group in re.finditer(r'<Spawns map="(\w+)"(.*?)</Spawns>', text, re.S):
            if group.group(1) != map_name:
                continue
            for s in re.finditer(r'<Spawn ([^>]*?)/?>', group.group(2)):
                a = dict(re.findall(r'(\w+)="([^"]*)"', s.group(1)))
                tiles = water.get(a.get(kind)) if kind == "MonsterId" else None
                out.append((int(a["posX"]), int(a["posY"]), tiles))
    return out


def noise(x, y, seed):
    return (x * 7349 + y * 9157 + seed * 131 + (x * y) % 17 * 613) % 97


def fill(m, x0, y0, x1, y1, tile, layer="tiles"):
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            m.set(x, y, tile, layer)


class Plan:
    """Remembers the tiles that must stay walkable (spawn points, NPCs, arrivals) so that
    decoration never covers them, and checks the finished map."""

    def __init__(self, m, extra=()):
        self.m = m
        self.spawns = spawn_points(m.name)
        self.keep = set((x, y) for x, y, w in self.spawns if not w) | set(extra)
        self.wet = {(x, y): w for x, y, w in self.spawns if w}

    def free(self, x, y, margin=0):
        """No kept tile within margin of (x, y)."""
        for dy in range(-margin, margin + 1):
            for dx in range(-margin, margin + 1):
                if (x + dx, y + dy) in self.keep or (x + dx, y + dy) in self.wet:
                    return False
        return 0 <= x < self.m.width and 0 <= y < self.m.height

    def put(self, x, y, tile, margin=0):
        """Places a blocking decoration unless it would cover a kept tile."""
        if self.free(x, y, margin):
            self.m.set(x, y, tile)
            return True
        return False

    def tree(self, x, y, trunk, crown, margin=0):
        if y > 0 and self.put(x, y, trunk, margin):
            self.m.set(x, y - 1, crown, "layer2")

    def walkable(self, x, y):
        b = BLOCK.get(self.m.get(x, y), 0)
        return b == 0 or b >= 8

    def open_ways(self, start, decoration, ground, alone=()):
        """Clears decoration (trees, bushes, planters) off the cheapest way to every kept tile
        that cannot be walked to from start; tiles in alone are meant to be out of reach."""
        m = self.m
        while True:
            seen, todo = {start}, [start]
            while todo:
                x, y = todo.pop()
                for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                    if 0 <= nx < m.width and 0 <= ny < m.height and (nx, ny) not in seen and self.walkable(nx, ny):
                        seen.add((nx, ny))
                        todo.append((nx, ny))
            lost = [p for p in sorted(self.keep) if p not in seen and p not in alone]
            if not lost:
                return

            def cost(x, y):
                if self.walkable(x, y):
                    return 1
                return 6 if m.get(x, y) in decoration else 10 ** 6
            way = route(m.width, m.height, cost, [lost[0], start])
            cleared = False
            for (x, y) in way:
                if m.get(x, y) in decoration:
                    m.set(x, y, ground)
                    if y > 0:
                        m.layer2[y - 1][x] = None
                    cleared = True
            if not cleared:
                raise SystemExit(f"{m.name}: ({lost[0][0]}, {lost[0][1]}) cannot be reached")

    def check(self, arrivals=()):
        """Every kept tile walkable, every water spawn on its water: fails loudly otherwise."""
        bad = []
        for (x, y) in sorted(self.keep | set(arrivals)):
            if BLOCK.get(self.m.get(x, y), 0) != 0:
                bad.append(f"({x}, {y}) is {self.m.get(x, y)}")
        for (x, y), tiles in self.wet.items():
            if self.m.get(x, y) not in tiles:
                bad.append(f"water spawn ({x}, {y}) is {self.m.get(x, y)}, not {tiles}")
        for (x, y, w, h, target, props, _) in self.m.objects["transitions"]:
            if (props["leadToX"], props["leadToY"]) == (x, y) and target == self.m.name:
                bad.append(f"transition ({x}, {y}) leads onto itself")
        if bad:
            raise SystemExit(f"{self.m.name}: " + "; ".join(bad))


class Cave:
    """A cave cut out of solid rock: carve rooms and tunnels, then draw walls, faces and floor."""

    def __init__(self, m):
        self.m = m
        self.open = [[False] * m.width for _ in range(m.height)]

    def carve(self, x, y):
        if 1 <= x < self.m.width - 1 and 1 <= y < self.m.height - 1:
            self.open[y][x] = True

    def room(self, cx, cy, rx, ry):
        for y in range(cy - ry, cy + ry + 1):
            for x in range(cx - rx, cx + rx + 1):
                if ((x - cx) / (rx + 0.5)) ** 2 + ((y - cy) / (ry + 0.5)) ** 2 <= 1.0:
                    self.carve(x, y)

    def rect(self, x0, y0, x1, y1):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.carve(x, y)

    def tunnel(self, a, b, width=2):
        (ax, ay), (bx, by) = a, b
        for x in range(min(ax, bx), max(ax, bx) + 1):
            for w in range(width):
                self.carve(x, ay + w)
        for y in range(min(ay, by), max(ay, by) + 1):
            for w in range(width):
                self.carve(bx + w, y)

    def reach(self, points):
        """Carves a short way from each point to the open cave when it lies in the rock."""
        for (x, y) in points:
            if self.open[y][x]:
                continue
            best = None
            for yy in range(self.m.height):
                for xx in range(self.m.width):
                    if self.open[yy][xx]:
                        d = abs(xx - x) + abs(yy - y)
                        if best is None or d < best[0]:
                            best = (d, xx, yy)
            self.room(x, y, 1, 1)
            self.tunnel((x, y), (best[1], best[2]), 1)

    def connect(self, start):
        """Joins every pocket of open floor to the part reachable from start."""
        while True:
            seen = self.flood(start)
            rest = [(x, y) for y in range(self.m.height) for x in range(self.m.width)
                    if self.open[y][x] and (x, y) not in seen]
            if not rest:
                return
            px, py = rest[0]
            best = min(seen, key=lambda p: abs(p[0] - px) + abs(p[1] - py))
            self.tunnel((px, py), best, 1)

    def flood(self, start):
        seen, todo = {start}, [start]
        while todo:
            x, y = todo.pop()
            for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                if 0 <= nx < self.m.width and 0 <= ny < self.m.height and self.open[ny][nx] and (nx, ny) not in seen:
                    seen.add((nx, ny))
                    todo.append((nx, ny))
        return seen

    def draw(self, floor, moss, face, rock, seed):
        m = self.m
        for y in range(m.height):
            for x in range(m.width):
                if self.open[y][x]:
                    m.set(x, y, moss if noise(x, y, seed) < 6 else floor)
                elif y + 1 < m.height and self.open[y + 1][x]:
                    m.set(x, y, face)
                else:
                    m.set(x, y, rock)

    def inner(self, x, y):
        """Open with open floor all round: a stalagmite there blocks no way."""
        return all(self.open[y + dy][x + dx] for dy in (-1, 0, 1) for dx in (-1, 0, 1)
                   if 0 <= y + dy < self.m.height and 0 <= x + dx < self.m.width)


def route(width, height, cost, stops):
    """Cheapest 4-way path through the stops in order; cost(x, y) is the price of a cell."""
    path = []
    for (sx, sy), goal in zip(stops, stops[1:]):
        dist, prev, heap = {(sx, sy): 0}, {}, [(0, sx, sy)]
        while heap:
            d, x, y = heapq.heappop(heap)
            if (x, y) == goal:
                break
            if d > dist[(x, y)]:
                continue
            for nx, ny in ((x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)):
                if 0 <= nx < width and 0 <= ny < height:
                    nd = d + cost(nx, ny)
                    if nd < dist.get((nx, ny), 1e18):
                        dist[(nx, ny)] = nd
                        prev[(nx, ny)] = (x, y)
                        heapq.heappush(heap, (nd, nx, ny))
        p, leg = goal, []
        while p != (sx, sy):
            leg.append(p)
            p = prev[p]
        leg.append((sx, sy))
        path += leg[::-1]
    return path


# ---------------------------------------------------------------- Fernwilds tiles
GRASS, FERNS, PATH = "t1200", "t1201", "t1202"
PALM, PALMTOP, FERNBUSH, BOULDER, BONES = "t1210", "t1211", "t1212", "t1213", "t1214"
RIVER, RIVERBANKS = "triver_water", ("t1221", "t1222", "t1223", "t1224")
RIVERCORNERS, RIVERINNER = ("t1245", "t1246", "t1247", "t1248"), ("t1225", "t1226", "t1227", "t1228")
FALL, FALLFOOT, PADSTONE = "t1097", "t1098", "t1086"
CFERN, CBONES = "t1215", "t1216"
CFLOOR, CMOSS = "tcave_floor", "tcave_moss"
CFACE, CROCK, CEDGE, STALAG, GLOW, CAMPFIRE, RUBBLE, SEALED, SUNSOCK, MOONSOCK, CRUSHER = (
    "t1230", "t1231", "t1232", "t1233", "t1234", "t1235", "t1236", "t1237", "t1238", "t1239", "t1240")
LOGWALL, HUTDOOR, THATCH, HUTFLOOR, HIDEBED, HUTHEARTH, CLAYPOT = (
    "t1250", "t1251", "t1252", "t1253", "t1254", "t1255", "t1256")
SAND, POND, STUMP, ROCK = "t1029", "t1020", "t1034", "t1033"
ANCHOR, ROPE, LANDING, RAVINE = "t2490", "t2491", "t2492", "t2493"
CRUSHER_BASE = "t2522"
# the shared cliff, cave mouth, signpost and time stone, drawn on jungle grass
CLIFF, CLIFFTOP, MOUTH, FOOT, SIGNPOST, TIMESTONE = "t1260", "t1261", "t1262", "t1263", "t1088", "t1087"

FERN_MUSIC = dict(MusicDay="music_2", MusicNight="music_3", VolumeDay=80, VolumeNight=60)
CAVE_MUSIC = dict(MusicDay="music_12", MusicNight="music_12", VolumeDay=70, VolumeNight=70)
FERN_RESPAWN = dict(RespawnMap="dinohut1", RespawnX=6, RespawnY=6)


# ---------------------------------------------------------------- dinocave1
def dinocave1():
    """The glow-worm cave where the story begins: a central hall with the campfire and the old
    crusher base, the two cog sockets, the sealed shrine in the south-west, the rubble-choked way
    out to the north."""
    m = Map("dinocave1", 40, 40, id=1, Type="Inside", RespawnMap="dinocave1", RespawnX=23, RespawnY=20,
            ColorR=14, ColorG=12, ColorB=20, **CAVE_MUSIC,
            # Not a cave (the game starts here without a candle), but dim: the campfire and
            # the glow-worms shine.
            Shade=45)
    fixed = [(24, 24), (23, 24), (25, 24), (23, 20), (24, 27), (25, 27), (23, 26), (20, 2), (8, 31), (11, 32), (11, 35)]
    plan = Plan(m, fixed)
    c = Cave(m)
    c.room(23, 23, 6, 5)            # the central hall
    c.room(29, 16, 5, 3)            # the east gallery
    c.room(35, 16, 3, 3)
    c.room(30, 29, 5, 3)            # the south-east pool chamber
    c.room(35, 27, 3, 3)
    c.room(14, 18, 4, 4)            # the west hall
    c.room(5, 21, 3, 3)
    c.room(9, 27, 4, 4)             # the sun chamber
    c.room(28, 7, 6, 3)             # the north gallery
    c.room(34, 4, 3, 2)
    c.room(20, 4, 3, 3)             # under the rubble
    c.room(10, 6, 4, 3)
    c.rect(20, 1, 20, 4)
    c.room(11, 37, 3, 2)            # the shrine beyond the gate
    c.tunnel((5, 29), (5, 34), 1)
    c.room(4, 35, 1, 1)
    c.tunnel((23, 18), (29, 15))
    c.tunnel((17, 18), (20, 18))
    c.tunnel((20, 7), (23, 17))
    c.tunnel((14, 7), (20, 7))
    c.tunnel((22, 7), (24, 7))
    c.tunnel((26, 28), (29, 28))
    c.tunnel((10, 22), (12, 20))
    c.tunnel((6, 24), (8, 24))
    c.tunnel((13, 28), (18, 26))
    c.reach(sorted(plan.keep))
    # the shrine joins the sun chamber only through the gate corridor in column 11
    for y in range(32, 36):
        for x in range(6, 17):
            c.open[y][x] = False
    c.rect(11, 31, 11, 35)
    c.connect((23, 23))
    c.draw(CFLOOR, CMOSS, CFACE, CROCK, 3)
    # stalagmites and glow-worms where they block no way
    for y in range(2, 38):
        for x in range(2, 38):
            h = noise(x, y, 11)
            if c.open[y][x] and c.inner(x, y) and plan.free(x, y, 1) and h < 4:
                m.set(x, y, STALAG)
            elif c.open[y][x] and not c.open[y - 1][x] and h > 80:
                m.set(x, y, GLOW)   # glow-worms light the floor under the rock
    for y in range(2, 38):
        for x in range(2, 38):
            if m.get(x, y) == CFLOOR and plan.free(x, y):
                if m.get(x, y - 1) == GLOW and noise(x, y, 12) < 60:
                    m.set(x, y, CFERN)     # ferns grow in the glow-worms' light
                elif noise(x, y, 13) < 1 and (x + y) % 3 == 0:
                    m.set(x, y, CBONES)
    # the campfire near the sleeping corner
    m.set(20, 20, CAMPFIRE)
    # the old crusher base: place the Rock Crusher (80) here
    m.set(23, 25, CFLOOR)
    m.tileprops(23, 25, AcceptCondition=32)
    m.condition(23, 25, CRUSHER, condition=32, object=80)
    # the sun socket (condition 0) and the moon socket (condition 1)
    m.set(8, 30, SUNSOCK)
    m.tileprops(8, 30, AcceptCondition=0)
    m.condition(8, 30, SUNSOCK, condition=0, object=96, block=1)
    for x in (24, 25):
        m.set(x, 28, MOONSOCK)
        m.tileprops(x, 28, AcceptCondition=1)
        m.condition(x, 28, MOONSOCK, condition=1, object=97, block=1)
    # the sealed gate: the sun cog opens its upper half, the moon cog its lower half
    m.set(11, 33, SEALED)
    m.set(11, 34, SEALED)
    m.condition(11, 33, CFLOOR, condition=0, object=96)
    m.condition(11, 34, CFLOOR, condition=1, object=97)
    # the way out, choked with rubble until Orrin's grapple shot (condition 23)
    m.set(20, 1, RUBBLE)
    m.condition(20, 1, CFLOOR, condition=23)
    m.transition(20, 1, "dinoland", 20, 11, condition=23)
    plan.check([(20, 2)])
    return m


# ---------------------------------------------------------------- dinoland
def line(points):
    """The tiles of straight runs through the given corners."""
    out = []
    for (ax, ay), (bx, by) in zip(points, points[1:]):
        for x in range(min(ax, bx), max(ax, bx) + 1):
            for y in range(min(ay, by), max(ay, by) + 1):
                out.append((x, y))
    return out


def rock_block(m, cells):
    """Rock outcrops and cliffs outdoors: cliff faces where open ground lies below."""
    cells = set(cells)
    for (x, y) in cells:
        m.set(x, y, CLIFF if (x, y + 1) not in cells else CLIFFTOP)


def hut(m, x0, y0, width, door_x):
    """A log hut under a thatch roof: wall rows y0 .. y0 + 2, the door in the front row."""
    fill(m, x0, y0, x0 + width - 1, y0 + 2, LOGWALL)
    for x in range(x0, x0 + width):
        for y in (y0 - 1, y0, y0 + 1):
            m.set(x, y, THATCH, "layer2")
    m.set(door_x, y0 + 2, HUTDOOR)


def dinoland():
    """The open Fernwilds: the hunters' camp in the middle, the ravine north of it, the cliffs and
    the beacon outcrop beyond, the waterfall and the glow-worm cave in the north-west, the
    Boomtail's canyon in the east and the river in the south-west."""
    m = Map("dinoland", 90, 80, id=0, Type="Outside", ColorR=40, ColorG=96, ColorB=40,
            fish="50:40:1 29:25:1", **FERN_RESPAWN, **FERN_MUSIC)
    npcs = {(35, 45): 8, (40, 44): 9, (30, 50): 10, (20, 20): 11, (60, 40): 37, (42, 48): 39, (50, 36): 40}
    arrivals = [(52, 41), (29, 41), (20, 11), (40, 41), (48, 31), (47, 47), (60, 13), (51, 32), (51, 33),
                (52, 38), (60, 10), (19, 17), (71, 31), (53, 41), (28, 41)]
    plan = Plan(m, list(npcs) + arrivals)
    for y in range(80):
        for x in range(90):
            h = noise(x, y, 5)
            m.set(x, y, BONES if h == 96 and x % 3 == 0 else FERNS if h < 15 else GRASS)

    # trails of trodden earth
    trails = [
        [(20, 11), (20, 24), (29, 24), (29, 41)],
        [(29, 42), (62, 42)],
        [(52, 41), (52, 42)],
        [(62, 42), (62, 31), (71, 31)],
        [(52, 38), (52, 34), (51, 34), (51, 31), (48, 31)],   # over the earthquake tiles
        [(51, 31), (52, 31), (52, 20), (60, 20), (60, 13)],
        [(30, 42), (30, 49)],
        [(62, 42), (62, 60), (76, 60)],
        [(20, 24), (8, 24), (8, 40)],
        [(40, 46), (40, 56), (46, 56), (46, 70)],
    ]
    trail = set()
    for t in trails:
        trail |= set(line(t))
    # the camp ground
    for y in range(41, 47):
        for x in range(33, 45):
            trail.add((x, y))
    for (x, y) in trail:
        m.set(x, y, PATH)

    solid = set()   # tiles drawn as rock, water or buildings: no trees there

    # the hunters' camp: Elder Ukka's hut (dinohut1) and the tanning hut (dinohut2)
    hut(m, 37, 38, 7, 40)
    hut(m, 45, 44, 5, 47)
    solid |= {(x, y) for x in range(36, 51) for y in range(36, 48)}
    m.set(38, 44, CAMPFIRE)        # Rusk's fire
    m.set(34, 42, CLAYPOT)
    m.set(43, 46, CLAYPOT)
    m.set(44, 46, CLAYPOT)
    m.transition(40, 40, "dinohut1", 6, 8)
    m.transition(47, 46, "dinohut2", 5, 6)

    # the time stone back to the Chrono Lab's gate room
    m.set(30, 40, TIMESTONE)
    m.set(30, 41, PADSTONE)
    m.transition(30, 41, "futurelab", 8, 2)
    m.set(33, 40, SIGNPOST)

    # the ravine north of the camp; Orrin's grapple line spans it at column 52 (page 244)
    for y in (39, 40):
        for x in range(47, 59):
            if (x, y) != (51, 40):
                m.set(x, y, RAVINE)
    solid |= {(x, y) for x in range(46, 60) for y in range(38, 42)}

    # the beacon outcrop; the earthquake (condition 33) opens its cave at (48, 30)
    outcrop = [(x, y) for x in range(44, 51) for y in (29, 30)]
    rock_block(m, outcrop)
    solid |= set(outcrop)
    m.condition(48, 30, MOUTH, condition=33)
    m.transition(48, 30, "dinocave2", 2, 15, condition=33, TowardCave=True)

    # the north cliff: a ledge holds the star map; the grapple hook on the post (condition 22)
    cliff = [(x, y) for x in range(55, 67) for y in range(8, 12) if not (59 <= x <= 61 and 9 <= y <= 10)]
    rock_block(m, cliff)
    fill(m, 59, 9, 61, 10, GRASS)
    solid |= {(x, y) for x in range(54, 68) for y in range(6, 13)}
    m.set(60, 12, BOULDER)     # the post the hook bites on
    m.tileprops(60, 12, AcceptCondition=22)
    m.condition(60, 12, ANCHOR, condition=22, object=102)
    m.condition(60, 11, ROPE, condition=22, object=102)

    # the glow-worm cave's mouth in its hill, rubble until the grapple shot (condition 23)
    hill = [(x, y) for x in range(18, 23) for y in range(6, 11) if (x, y) != (20, 10)]
    rock_block(m, hill)
    m.set(20, 10, RUBBLE)
    m.condition(20, 10, MOUTH, condition=23)
    m.transition(20, 10, "dinocave1", 20, 2, condition=23)
    solid |= {(x, y) for x in range(17, 24) for y in range(5, 12)}

    # the waterfall ("Fall" at (18, 16)) pouring from its cliff; the fossil egg lies beside it
    falls = [(x, y) for x in range(14, 20) for y in (12, 13, 14)]
    rock_block(m, falls)
    for y in range(12, 17):
        m.set(18, y, RIVER)
    fill(m, 16, 15, 18, 16, RIVER)
    fill(m, 15, 17, 18, 17, SAND)
    solid |= {(x, y) for x in range(13, 21) for y in range(11, 18)}

    # the Boomtail's canyon: its rockfall (72, 31) takes a blasting charge (condition 25)
    canyon = [(x, y) for x in range(71, 83) for y in range(28, 35)
              if not (73 <= x <= 80 and 29 <= y <= 33) and (x, y) not in ((71, 31), (72, 31))]
    rock_block(m, canyon)
    fill(m, 73, 29, 80, 33, SAND)
    for (x, y) in ((74, 30), (79, 32), (77, 29)):
        m.set(x, y, BONES)
    m.set(72, 31, RUBBLE)
    m.tileprops(72, 31, AcceptCondition=25)
    m.condition(72, 31, SAND, condition=25, object=117)
    solid |= {(x, y) for x in range(70, 84) for y in range(27, 36)}

    # the river in the south-west ("triver_water"), from its spring to where it sinks away
    land = plan.keep

    def cost(x, y):
        near = sum(1 for dx in (-1, 0, 1) for dy in (-1, 0, 1) if (x + dx, y + dy) in land)
        return 1 + (1000 if (x, y) in land else 0) + 30 * near
    course = route(90, 80, cost, [(12, 58), (20, 62), (30, 59), (33, 67), (38, 69)])
    river = set()
    for (x, y) in course:
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                if (x + dx, y + dy) not in land and 10 <= x + dx <= 40 and 50 <= y + dy <= 70:
                    river.add((x + dx, y + dy))
    for (x, y) in river:
        m.set(x, y, RIVER)
    m.shores(RIVER, RIVERBANKS, RIVERCORNERS, RIVERINNER)
    for (x, y), tiles in plan.wet.items():
        m.set(x, y, tiles[0])
    # the falls pour down the cliff face into the pool below
    for y in range(12, 15):
        m.set(18, y, FALL)
    m.set(18, 15, FALLFOOT)
    solid |= {(x + dx, y + dy) for (x, y) in river for dx in (-1, 0, 1) for dy in (-1, 0, 1)}

    # the jungle: a wall of palms and ferns round the edge, groves and boulders inside
    for y in range(80):
        for x in range(90):
            if (x, y) in trail or (x, y) in solid:
                continue
            edge = x < 2 or y < 2 or x > 87 or y > 77
            h = noise(x, y, 9)
            grove = noise(x // 5, y // 5, 13) < 30
            by_trail = any((x + dx, y + dy) in trail for dx in (-1, 0, 1) for dy in (-1, 0, 1))
            if edge:
                if (x + y) % 2 == 0:
                    plan.tree(x, y, PALM, PALMTOP)
                else:
                    plan.put(x, y, FERNBUSH)
            elif by_trail:
                continue
            elif grove and (x * 3 + y * 5) % 4 == 0 and m.get(x, y - 1) != PALM and m.get(x - 1, y) != PALM:
                plan.tree(x, y, PALM, PALMTOP)
            elif grove and h < 30:
                plan.put(x, y, FERNBUSH)
            elif grove and h < 60:
                m.set(x, y, FERNS)
            elif h < 6 and x % 2 == 0 and m.get(x, y - 2) != PALM and m.get(x, y - 1) != PALM:
                plan.tree(x, y, PALM, PALMTOP, 1)
            elif h < 9:
                plan.put(x, y, FERNBUSH, 1)
            elif h == 50:
                plan.put(x, y, BOULDER, 1)
    plan.open_ways((52, 41), {PALM, FERNBUSH, BOULDER}, GRASS,
                   alone={(60, 10), (75, 31), (48, 31)} | {p for p in plan.keep if 73 <= p[0] <= 80 and 29 <= p[1] <= 33})
    for (x, y), npc in npcs.items():
        m.npc(x, y, npc)
    plan.check()
    return m


# ---------------------------------------------------------------- dinocave2
def dinocave2():
    """The beacon cave the earthquake opened: a winding mushroom cave from the mouth in the west
    to the beacon ring in the east."""
    m = Map("dinocave2", 40, 30, id=6, Type="Cave", LightRespawnMap="dinoland", LightRespawnX=48,
            LightRespawnY=31, ColorR=10, ColorG=10, ColorB=16, **FERN_RESPAWN, **CAVE_MUSIC)
    plan = Plan(m, [(2, 15), (35, 15), (34, 15)])
    c = Cave(m)
    c.rect(1, 14, 4, 16)            # the mouth
    c.room(7, 16, 3, 3)
    c.room(11, 21, 4, 3)
    c.room(5, 22, 3, 3)
    c.room(15, 15, 3, 4)
    c.room(12, 5, 4, 3)
    c.room(21, 5, 4, 2)
    c.room(28, 9, 4, 3)
    c.room(26, 18, 4, 3)
    c.room(17, 24, 3, 2)
    c.room(34, 12, 3, 5)            # the beacon hall
    c.room(35, 4, 3, 2)
    c.tunnel((9, 15), (13, 15))
    c.tunnel((14, 11), (14, 8))
    c.tunnel((16, 5), (18, 5))
    c.tunnel((24, 6), (26, 8))
    c.tunnel((18, 16), (23, 17))
    c.tunnel((30, 18), (32, 15))
    c.tunnel((31, 10), (32, 11))
    c.tunnel((12, 23), (16, 24))
    c.tunnel((34, 6), (34, 8))
    c.reach(sorted(plan.keep | set(plan.wet)))
    c.connect((2, 15))
    c.draw(CFLOOR, CMOSS, CFACE, CROCK, 7)
    for y in range(2, 28):
        for x in range(2, 38):
            h = noise(x, y, 21)
            if c.open[y][x] and c.inner(x, y) and plan.free(x, y, 1) and h < 5:
                m.set(x, y, STALAG)
            elif c.open[y][x] and not c.open[y - 1][x] and h > 86:
                m.set(x, y, GLOW)
    for y in range(2, 28):
        for x in range(2, 38):
            if m.get(x, y) == CFLOOR and plan.free(x, y):
                if m.get(x, y - 1) == GLOW:
                    m.set(x, y, CFERN)
                elif noise(x, y, 22) < 1 and (x + y) % 3 == 0:
                    m.set(x, y, CBONES)
    # the beacon ring takes the Chrono Lens (condition 113) and lights up
    m.set(36, 15, MOONSOCK)
    m.tileprops(36, 15, AcceptCondition=113)
    m.condition(36, 15, GLOW, condition=113, object=101, block=1)
    m.transition(1, 15, "dinoland", 48, 31)
    plan.check()
    return m


# ---------------------------------------------------------------- huts
def hut_room(name, width, height, exit_to, furniture, npcs=()):
    """A log hut inside: walls all round, straw floor, the door in the south wall."""
    m = Map(name, width, height, Type="Inside", ColorR=30, ColorG=22, ColorB=14, **FERN_RESPAWN,
            MusicDay="music_2", MusicNight="music_3", VolumeDay=60, VolumeNight=50)
    fill(m, 0, 0, width - 1, height - 1, HUTFLOOR)
    fill(m, 0, 0, width - 1, 1, LOGWALL)
    fill(m, 0, height - 1, width - 1, height - 1, LOGWALL)
    fill(m, 0, 0, 0, height - 1, LOGWALL)
    fill(m, width - 1, 0, width - 1, height - 1, LOGWALL)
    door = width // 2
    m.set(door, height - 1, HUTDOOR)
    m.transition(door, height - 1, "dinoland", exit_to[0], exit_to[1])
    for (x, y), tile in furniture.items():
        m.set(x, y, tile)
    for (x, y), npc in npcs:
        m.npc(x, y, npc)
    plan = Plan(m, [(door, height - 2)] + [p for p, _ in npcs])
    plan.check()
    return m


def dinohut1():
    """Elder Ukka's hut: the elder by the hearth, Teb and Shaman Oda, a hide bed to rest on."""
    return hut_room("dinohut1", 12, 10, (40, 41), {
        (5, 2): HUTHEARTH, (1, 2): CLAYPOT, (2, 2): CLAYPOT, (10, 2): CLAYPOT,
        (1, 4): HIDEBED, (1, 5): HIDEBED, (10, 4): HIDEBED, (10, 8): CLAYPOT, (1, 8): CLAYPOT,
        (8, 2): CLAYPOT},
        npcs=[((6, 3), 7), ((3, 6), 38), ((9, 6), 41)])


def dinohut2():
    """The tanning hut by the camp: hides drying, pots of bark brew, a spare bed."""
    return hut_room("dinohut2", 10, 8, (47, 47), {
        (1, 2): HIDEBED, (2, 2): CLAYPOT, (3, 2): CLAYPOT, (8, 2): CLAYPOT, (8, 3): CLAYPOT,
        (6, 2): CLAYPOT, (1, 5): HIDEBED, (8, 6): CLAYPOT})


if __name__ == "__main__":
    for draw in (dinocave1, dinoland, dinocave2, dinohut1, dinohut2):
        draw().write()
