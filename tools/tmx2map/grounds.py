"""Lays floors that run on over many tiles: once a map is drawn, the tiles of a floor drawn as
one larger surface (assets/art/tiles/grounds.py) are chosen by their place or their
neighbours. Only pictures change: each tile laid has the blocking of the tile it replaces.

- the castle's flagstones repeat every two tiles each way, so their joints cross tile edges,
  and its wall face keeps its foot only where no more wall stands below it;
- Gleamspire's wall tops keep their front lip only where no other top lies south of them;
- Gleamspire's light strips run the way their strip runs: north-south along a strip that is
  longer that way.
"""

FLAGS = "t1614"
FLAG_COURSE = {(0, 0): "t1614", (1, 0): "t1621", (0, 1): "t1622", (1, 1): "t1623"}
CWALL, CWALL_RUNS_ON = "t1601", "t1624"
TOP, TOP_INNER = "t1404", "t1434"
STRIP, STRIP_NS = "t1401", "t1435"
GLEAMSPIRE = ("futuretownresidence", "futuretowncenter", "futurelab")


def lay(m):
    """Relays the floors of map m in place."""
    if m.name == "medievalcastle":
        for y in range(m.height):
            for x in range(m.width):
                if m.get(x, y) == FLAGS:
                    m.set(x, y, FLAG_COURSE[(x % 2, y % 2)])
                elif m.get(x, y) == CWALL and y + 1 < m.height and m.get(x, y + 1) in (CWALL, CWALL_RUNS_ON):
                    m.set(x, y, CWALL_RUNS_ON)
    if m.name in GLEAMSPIRE:
        def is_(tile, x, y):
            return 0 <= x < m.width and 0 <= y < m.height and m.get(x, y) == tile

        def run(x, y, dx, dy):
            n = 1
            for sign in (1, -1):
                cx, cy = x + sign * dx, y + sign * dy
                while is_(STRIP, cx, cy):
                    n += 1
                    cx, cy = cx + sign * dx, cy + sign * dy
            return n
        laid = {}
        for y in range(m.height):
            for x in range(m.width):
                if m.get(x, y) == TOP and is_(TOP, x, y + 1):
                    laid[(x, y)] = TOP_INNER
                elif m.get(x, y) == STRIP and run(x, y, 0, 1) > 1 and run(x, y, 0, 1) > run(x, y, 1, 0):
                    laid[(x, y)] = STRIP_NS
        for (x, y), tile in laid.items():
            m.set(x, y, tile)
