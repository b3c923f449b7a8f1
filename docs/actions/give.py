#!/usr/bin/env python3
"""Sets fields of a save for a developer run of the action scripts in this folder.

    give.py SAVE.db inv74=1 inv33=1 food=9 hp=4 time=80000

invN=C sets the count of object N, food=K puts kind K on the food button, hp=H sets the
health, time=S the clock in seconds of the day. Run the game once with --save-dir first
so that the save exists.
"""
import sqlite3
import struct
import sys

INVENTORY, INTERFACE_ITEM, HP, TIME = 60340, 62292, 132, 128

db = sqlite3.connect(sys.argv[1])
blob = bytearray(db.execute("SELECT data FROM Master").fetchone()[0])
for argument in sys.argv[2:]:
    key, value = argument.split("=")
    if key.startswith("inv"):
        struct.pack_into("<H", blob, INVENTORY + 2 * int(key[3:]), int(value))
    elif key == "food":
        struct.pack_into("<i", blob, INTERFACE_ITEM, int(value))
    elif key == "hp":
        struct.pack_into("<i", blob, HP, int(value))
    elif key == "time":
        struct.pack_into("<I", blob, TIME, int(value))
    else:
        sys.exit("unknown field " + key)
db.execute("UPDATE Master SET data=?", (bytes(blob),))
db.commit()
