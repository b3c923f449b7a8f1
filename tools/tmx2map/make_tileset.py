#!/usr/bin/env python3
"""Writes assets/maps/tileset.tsx, the one Tiled tileset of every map, from the table below.

Each Tiled tile carries the game's tile properties; the converter (tmx2map) copies them onto
every map tile drawn with it. Tile ids are positions in the table: append new tiles at the
end so the ids already drawn on maps keep their meaning. The picture of tile id i is cell
i (16 a row) of build/data/maps/tileset.png, which the build cuts from the tiles atlas.

Run from the repository root: python3 tools/tmx2map/make_tileset.py
"""

B, W, X = {"block": 1}, {}, None  # blocked, free

def water(kind):  # a water tile of water type `kind` (block = kind + 1)
    return {"block": kind + 1}

POND, ICE, SEA, SEWER = water(1), water(2), water(3), water(6)

# What shines at night (and in a cave's darkness): the game draws the tile's "_lit" frame
# and a glow of the kind's colour over the dark.
WINDOW_LIGHT, FIRE_LIGHT, LAVA_LIGHT, LAMP_LIGHT, GLOWWORM_LIGHT, FROST_LIGHT = 1, 2, 3, 4, 5, 6

def lit(props, kind):  # the tile's properties with its light
    return dict(props, Light=kind)

TILES = [
    # Quillmoor Hollow and shared outdoor ground
    ("t1000", W), ("t1001", W), ("t1002", W), ("t1003", W),
    ("t1010", W), ("t1011", W), ("t1012", W), ("t1013", W), ("t1014", W),
    ("t1020", POND), ("t1021", POND), ("t1022", POND), ("t1023", POND), ("t1024", POND),
    ("t1025", POND), ("t1026", POND), ("t1027", POND), ("t1028", POND), ("t1029", W),
    ("t1030", B), ("t1031", W), ("t1032", B), ("t1033", B), ("t1034", B),
    ("t1040", B), ("t1041", B),
    ("t1050", B), ("t1051", lit(B, WINDOW_LIGHT)), ("t1052", W), ("t1053", W), ("t1054", W), ("t1055", W),
    ("t1060", W), ("t1061", B), ("t1062", B), ("t1063", B), ("t1064", {"Sleep": 1}),
    ("t1065", B), ("t1066", B), ("t1067", W), ("t1068", {"block": 1, "Fire": 1}), ("t1069", W),
    ("t1070", W), ("t1071", W), ("t1072", B), ("t1073", B),
    # The Fernwilds
    ("t1200", W), ("t1201", W), ("t1202", W), ("t1203", W), ("t1204", W), ("t1205", W), ("t1206", W),
    ("t1210", B), ("t1211", W), ("t1212", B), ("t1213", B), ("t1214", W),
    ("triver_water", POND), ("t1221", POND), ("t1222", POND), ("t1223", POND), ("t1224", POND),
    ("tcave_floor", W), ("tcave_moss", W), ("t1230", B), ("t1231", B), ("t1232", B), ("t1233", B),
    ("t1234", lit(W, GLOWWORM_LIGHT)), ("t1235", lit({"block": 1, "Fire": 1}, FIRE_LIGHT)), ("t1236", B), ("t1237", B), ("t1238", W),
    ("t1239", W), ("t1240", {"block": 1, "RockCrusher": 1}),
    ("t1250", B), ("t1251", W), ("t1252", W), ("t1253", W), ("t1254", {"Sleep": 1}),
    ("t1255", {"block": 1, "Fire": 1}), ("t1256", B),
    # Gleamspire
    ("t1400", W), ("t1401", W), ("t1402", lit(B, WINDOW_LIGHT)), ("t1403", B), ("t1404", B), ("t1405", B), ("t1406", lit(W, LAMP_LIGHT)),
    ("t1407", W), ("t1410", POND), ("t1411", POND), ("t1412", POND), ("t1413", POND), ("t1414", POND),
    ("t1420", W), ("t1421", B), ("t1422", B), ("t1423", W), ("t1424", {"Sleep": 1}), ("t1425", B),
    ("t1426", B), ("t1427", B), ("t1428", {"block": 1, "Fire": 1}),
    # Oakmarch
    ("t1600", W), ("t1601", B), ("t1602", W), ("t1603", W), ("t1604", W), ("t1605", B), ("t1606", lit(B, WINDOW_LIGHT)),
    ("t1607", W), ("t1608", W), ("t1609", W), ("t1610", W), ("t1611", B), ("t1612", B), ("t1613", B),
    ("t1614", W), ("t1615", B), ("t1616", lit({"block": 1, "Fire": 1}, FIRE_LIGHT)), ("t1617", B),
    ("t1618", lit({"block": 1, "Fire": 1}, FIRE_LIGHT)), ("t1619", B), ("t1620", W),
    # Hoarfell and the fire mountain
    ("t1800", W), ("t1801", W), ("t1802", W), ("t1803", B), ("t1804", W), ("t1805", W), ("t1806", B),
    ("tice_water", ICE), ("t1811", ICE), ("t1812", ICE), ("t1813", ICE), ("t1814", ICE),
    ("t1815", B), ("t1816", B),
    ("t1820", lit(B, LAVA_LIGHT)), ("t1821", W), ("t1822", B), ("t1823", B),
    ("t1824", {"DoT": 5, "DoTAnimation": 1}), ("t1825", lit(B, LAVA_LIGHT)), ("t1826", B), ("t1827", B),
    ("t1830", W), ("t1831", B), ("t1832", {"Sleep": 1}), ("t1833", B), ("t1834", W),
    # The ship, the sewer, the void
    ("t2000", W), ("t3559", W), ("t133", W), ("t2001", B), ("t2002", B), ("t2003", B), ("t2004", W),
    ("t2005", B), ("t2006", W), ("t2007", W), ("t2008", SEA), ("t2009", B), ("t2010", {"Sleep": 1}),
    ("t2011", B), ("t2012", B), ("t2013", B),
    ("tsewer_water", SEWER), ("t2265", W), ("t2266", W), ("t2267", W), ("t2268", W), ("t2269", W),
    ("t2270", W), ("t2271", W), ("t2272", W), ("t2273", W),
    ("t2020", B), ("t2021", B), ("t2022", B), ("t2023", W), ("t2024", W), ("t2025", B),
    ("t2040", B), ("t2041", B), ("t2042", W), ("t2043", B),
    # Frames the game names
    ("t2357", W), ("t2522", B), ("t2490", {"nomonster": 1}), ("t2491", {"nomonster": 1}),
    ("t2492", {"nomonster": 1}), ("t2493", B), ("t2494", {"nomonster": 1}), ("t2495", {"nomonster": 1}),
    ("t2499", W), ("t2500", W), ("t2399", W), ("t2400", W), ("t4008", W),
    # Tiles added after the first maps were drawn go below.
    ("t1080", W), ("t1081", W), ("t1082", {"block": 8}), ("t1083", B),
    ("t1090", B), ("t1091", B), ("t1092", W), ("t1093", W), ("t1094", W), ("t1095", B), ("t1096", B),
    ("t1840", W), ("t1841", W),
    ("t1035", POND), ("t1036", POND), ("t1037", POND), ("t1038", POND),
    ("t1245", POND), ("t1246", POND), ("t1247", POND), ("t1248", POND),
    ("t1225", POND), ("t1226", POND), ("t1227", POND), ("t1228", POND),
    ("t1850", ICE), ("t1851", ICE), ("t1852", ICE), ("t1853", ICE),
    ("t1854", ICE), ("t1855", ICE), ("t1856", ICE), ("t1857", ICE),
    # waterfalls and their foot, the time stones' pads
    ("t1097", B), ("t1098", POND), ("t1084", W), ("t1085", W), ("t1086", W),
    # snowy cliffs, cave mouths, fences, stumps and wells
    ("t1860", B), ("t1861", B), ("t1862", W), ("t1863", W), ("t1864", W),
    ("t1865", B), ("t1866", B), ("t1867", B), ("t1868", B),
    # metal bridges and inner corners of the canal, the sewer walkway's inner corners
    ("t1430", W), ("t1431", W), ("t1415", POND), ("t1416", POND), ("t1417", POND), ("t1418", POND),
    ("t2026", W), ("t2027", W), ("t2028", W), ("t2029", W),
    # ferns and bones on the cave floor
    ("t1215", W), ("t1216", W),
    ("t1869", B), ("t1087", B), ("t1088", B),
    ("t1260", B), ("t1261", B), ("t1262", W), ("t1263", W), ("t1264", W),    ("t1432", W), ("t1433", W),
    # The cave sockets with their cogs set (shown once the cog is placed)
    ("t1241", W), ("t1242", W),
    # The old mine under Oakmarch: floor, wall faces with and without props, rock with ore,
    # the rock's lower lip, fallen rock, stacked props, a lamp, a barrel, a crate
    ("t1700", W), ("t1701", W), ("t1702", B), ("t1703", B), ("t1704", B), ("t1705", B), ("t1706", B),
    ("t1707", B), ("t1708", B), ("t1709", lit(W, LAMP_LIGHT)), ("t1710", B), ("t1711", B),
    # The ice caves' packed snow and drifts on ice, frozen rock on ice, frost-lights
    ("t1870", W), ("t1871", W), ("t1872", B), ("t1873", lit(W, FROST_LIGHT)),
    # Rugs laid from their sides (five styles of sixteen tiles), and each house's own beds,
    # tables, chairs, plants and shelves: the same blocking as the first set's
    *[("t%d" % (1100 + i), W) for i in range(80)],
    ("t1180", {"Sleep": 1}), ("t1181", {"Sleep": 1}), ("t1182", {"Sleep": 1}),
    ("t1183", B), ("t1184", B), ("t1185", W), ("t1186", W),
    ("t1187", B), ("t1188", B), ("t1189", B), ("t1190", B), ("t1191", B), ("t1192", B), ("t1193", B),
    # Floors laid over many tiles: the castle flagstones' other three of their two by two, a
    # Gleamspire wall top without its front lip, the light strip running north-south
    ("t1621", W), ("t1622", W), ("t1623", W), ("t1434", B), ("t1435", W),
    # the castle's wall face with more wall below it
    ("t1624", B),
]

COLUMNS = 16


def main():
    names = [name for name, _ in TILES]
    dupes = {n for n in names if names.count(n) > 1}
    if dupes:
        raise SystemExit("tile names listed twice: " + ", ".join(sorted(dupes)))
    rows = (len(TILES) + COLUMNS - 1) // COLUMNS
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<tileset version="1.10" tiledversion="1.10.2" name="quillmoor" tilewidth="32" tileheight="32" '
           f'tilecount="{len(TILES)}" columns="{COLUMNS}">',
           f' <image source="../../build/data/maps/tileset.png" width="{COLUMNS * 32}" height="{rows * 32}"/>']
    for i, (name, props) in enumerate(TILES):
        out.append(f' <tile id="{i}">')
        out.append('  <properties>')
        out.append(f'   <property name="name" value="{name}"/>')
        for key, value in props.items():
            out.append(f'   <property name="{key}" type="int" value="{value}"/>')
        out.append('  </properties>')
        out.append(' </tile>')
    out.append('</tileset>')
    with open("assets/maps/tileset.tsx", "w") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
