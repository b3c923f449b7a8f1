"""Gives each house its own furnishings once its room is laid out: the rug is relaid from
tiles chosen by their rug neighbours (so it reads as one piece with its border round the
outside), and the beds, tables, chairs, plants and shelves take the house's own kinds and
colours. Only pictures change: every tile keeps the blocking, bed and fire of the tile it
replaces, and nothing is moved.
"""

RUG, BED, TABLE, SHELF, CHAIR, POTPLANT, BARREL = "t1067", "t1064", "t1065", "t1066", "t1071", "t1072", "t1619"
CLAYPOT, BASKET = "t1256", "t1193"
PLANK_BARREL = "t1192"  # indoors a barrel stands on the floor boards, not on the street's cobbles
RUG_STYLES = {"wine": 0, "blue": 1, "moss": 2, "plum": 3, "frost": 4}

# Each house: its rug, then per piece of furniture the kinds it cycles through (None keeps
# the first set's).
HOUSES = {
    # Grandma Edda's cottage, now and years on: the old red rug, her green blanket, ferns and flowers
    "beginning_house1": dict(rug="wine", bed="t1180", table=None, chair=None, plants=("t1187", "t1188"), shelf=None),
    "ending_house1": dict(rug="wine", bed="t1180", table=None, chair=None, plants=("t1187", "t1188", "t1189"),
                          shelf=None),
    # Old Mag's house: a blue rug, dark wood, a little tree in a tub
    "woodenhouse1": dict(rug="blue", bed="t1182", table="t1184", chair="t1185", plants=("t1189",), shelf="t1191"),
    # the Wayfarer's inn: a plum rug, checked cloths, red blankets, flowers
    "medievalinn": dict(rug="plum", bed="t1181", table="t1183", chair="t1186", plants=("t1188",), shelf=None),
    # the king's hall: the royal runner
    "medievalcastle": dict(rug="wine", bed="t1181", table=None, chair=None, plants=(), shelf="t1191", planks=False),
    # the Fernwilds huts: the elder's keeps its clay pots, the tanning hut stores in baskets too
    "dinohut2": dict(rug=None, bed=None, table=None, chair=None, plants=(), shelf=None, pots=(BASKET, CLAYPOT)),
    # Hoarfell: a frost-blue rug in the longhouse, a green one in the hut, dark wood, hardy cactus
    "icehall": dict(rug="frost", bed=None, table="t1184", chair="t1185", plants=("t1190",), shelf="t1191"),
    "icehut1": dict(rug="moss", bed=None, table="t1184", chair="t1185", plants=("t1190",), shelf=None),
}


def furnish(m):
    """Applies the house's furnishings to map m (by its name); a map not listed is left as it is."""
    house = HOUSES.get(m.name)
    if house is None:
        return
    rug = lambda x, y: 0 <= x < m.width and 0 <= y < m.height and m.get(x, y) == RUG
    laid = {}
    base = 1100 + 16 * RUG_STYLES[house["rug"]] if house["rug"] else None
    for y in range(m.height):
        for x in range(m.width):
            if base is not None and rug(x, y):
                sides = (1 if rug(x, y - 1) else 0) | (2 if rug(x + 1, y) else 0) | \
                        (4 if rug(x, y + 1) else 0) | (8 if rug(x - 1, y) else 0)
                laid[(x, y)] = "t%d" % (base + sides)
    for (x, y), tile in laid.items():
        m.set(x, y, tile)
    plants, pots = house["plants"], house.get("pots", ())
    count = pot = 0
    for y in range(m.height):
        for x in range(m.width):
            t = m.get(x, y)
            if t == BED and house["bed"]:
                m.set(x, y, house["bed"])
            elif t == TABLE and house["table"]:
                m.set(x, y, house["table"])
            elif t == CHAIR and house["chair"]:
                m.set(x, y, house["chair"])
            elif t == SHELF and house["shelf"]:
                m.set(x, y, house["shelf"])
            elif t == BARREL and house.get("planks", True):
                m.set(x, y, PLANK_BARREL)
            elif t == CLAYPOT and pots:
                m.set(x, y, pots[pot % len(pots)])
                pot += 1
            elif t == POTPLANT and plants:
                m.set(x, y, plants[count % len(plants)])
                count += 1
