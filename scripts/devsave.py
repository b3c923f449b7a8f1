#!/usr/bin/env python3
"""Writes a save for scripted runs: a new game's record with the map, tile, time of day
and held objects changed, in a save folder of its own (never the player's).

    scripts/devsave.py DIR MAP X Y SECONDS [OBJECT,OBJECT...]
    ./build/quillmoor --headless --scene game --save-dir DIR ...

Only the start of the record is written (position, time, health 20 of 20, the bag); the
game loads those bytes over a new game's record (its log says the record is short) and
writes the whole record at its next save.
"""
import os
import sqlite3
import struct
import sys

INVENTORY = 60340  # offset of the bag in the record
KINDS = 250


def main():
    if len(sys.argv) < 6:
        sys.exit(__doc__)
    folder, name = sys.argv[1], sys.argv[2]
    x, y, seconds = int(sys.argv[3]), int(sys.argv[4]), int(sys.argv[5])
    held = {int(k) for k in sys.argv[6].split(',')} if len(sys.argv) > 6 and sys.argv[6] else set()
    if not name.replace('_', '').replace('-', '').isalnum() or len(name) > 49:
        sys.exit('not a map name: %r' % name)
    record = bytearray(INVENTORY + 2 * KINDS)
    record[0:len(name)] = name.encode()        # the map
    record[50:50 + len(name)] = name.encode()  # the last outdoor map
    struct.pack_into('<iiiiiiiIii', record, 100, x, y, x, y, 90, 80, 0, seconds % 86400, 20, 20)
    for kind in range(KINDS):
        struct.pack_into('<H', record, INVENTORY + 2 * kind, 1 if kind in held else 0xFFFF)
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, 'save.db')
    if os.path.exists(path):
        os.remove(path)
    db = sqlite3.connect(path)
    db.execute("CREATE TABLE 'Master' ('id' INT NOT NULL,'data' BLOB NULL,'date' DATETIME NULL, PRIMARY KEY('id'));")
    db.execute('INSERT INTO Master VALUES (1, ?, NULL)', (bytes(record),))  # the game reads the one row of id 1
    db.commit()
    db.close()


if __name__ == '__main__':
    main()
