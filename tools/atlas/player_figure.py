#!/usr/bin/env python3
"""Writes the art sources of the player's paper-doll figure, its boats and its
fishing rod:

  assets/art/{boy,girl}_{marche,attack,obtient,grapin}/figure.art
  assets/art/main_gameplay0/figure.art   (standing frames of both figures, boats, rod)

Run it from the repository root after changing the figure:  python3 tools/atlas/player_figure.py
The .art files it writes are the reviewed sources the atlas build packs.

Every layer frame lies on a 128 x 128 canvas whose centre is the figure's anchor
(the code centres each layer half there and mirrors "Droit" about it). The figure
is drawn at the tiles' pixel scale: 32 canvas pixels make one tile, so the code
scales the layer halves by (tile size x global scaling) / 32, as it does tiles.
The feet stand 26 pixels below the centre, which puts them a quarter tile below
the tile's centre once the figure is lifted 0.55 tile above its position.

Each layer is drawn once per look shape (skin 0, shirt colour 0, pants colour 0,
hair colour 0); the other looks are colour swaps made by the packer's variants.
"""

import os
import sys

CANVAS = 128
SPLIT = 75  # rows above go to the top half (head and chest), the rest to the bottom half
ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ART = os.path.join(ROOT, "assets", "art")

# ----------------------------------------------------------------------------------
# Drawing helpers: an image is a dict {(x, y): code}.


def rect(x0, y0, x1, y1):
    return {(x, y) for x in range(x0, x1 + 1) for y in range(y0, y1 + 1)}


def disc(cx, cy, r):
    return {(x, y) for x in range(int(cx - r - 1), int(cx + r + 2)) for y in range(int(cy - r - 1), int(cy + r + 2))
            if (x - cx) ** 2 + (y - cy) ** 2 <= r * r + 0.5}


def line_points(x0, y0, x1, y1):
    points = []
    dx, dy = abs(x1 - x0), -abs(y1 - y0)
    sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
    err = dx + dy
    while True:
        points.append((x0, y0))
        if x0 == x1 and y0 == y1:
            return points
        e2 = 2 * err
        if e2 >= dy:
            err += dy
            x0 += sx
        if e2 <= dx:
            err += dx
            y0 += sy


def band(x0, y0, x1, y1, width):
    """A thick segment: a width x width square centred on every point of the line."""
    lo = -(width // 2)
    hi = lo + width - 1
    out = set()
    for (x, y) in line_points(x0, y0, x1, y1):
        out |= rect(x + lo, y + lo, x + hi, y + hi)
    return out


def shift(mask, dx, dy):
    return {(x + dx, y + dy) for (x, y) in mask}


def mirror(mask):
    return {(CANVAS - 1 - x, y) for (x, y) in mask}


NEIGHBOURS = ((1, 0), (-1, 0), (0, 1), (0, -1))


def paint(image, mask, fill, shade=None, outline="k", over=True):
    """Fills a mask, shades its right and lower rim, and rings it with a one-pixel
    outline (drawn over what is there only when `over`)."""
    if outline:
        for (x, y) in mask:
            for (dx, dy) in NEIGHBOURS:
                p = (x + dx, y + dy)
                if p not in mask and (over or p not in image):
                    image[p] = outline
    for (x, y) in mask:
        rim = (x + 1, y) not in mask or (x, y + 1) not in mask
        image[(x, y)] = shade if (shade and rim) else fill
    return image


def dots(image, points, code):
    for p in points:
        image[p] = code
    return image


# ----------------------------------------------------------------------------------
# The figure. Front view ("Devant"), neutral pose: head 48-63, chest 64-74,
# hips 75-77, legs 78-86, shoes 87-90; x is symmetric about the canvas centre.

DIRECTIONS = ("Arriere", "Droit", "Devant")


class Pose:
    def __init__(self, bob=0, lift=(0, 0), arms=(0, 0), feet=(0, 0), swing=0, hands=None, attack=0):
        self.bob = bob        # head and chest one pixel lower (breathing, steps)
        self.lift = lift      # front and back views: left and right foot raised
        self.arms = arms      # front and back views: left and right hand lower (+) or higher (-)
        self.feet = feet      # side view: near and far foot forward (+) or back (-)
        self.swing = swing    # side view: near hand forward (+) or back (-)
        self.hands = hands    # "up": both hands raised (holding up, climbing)
        self.attack = attack  # 1 to 3: the swing of an attack


POSES = {
    "Arret": [Pose(), Pose(bob=1)],
    "Marche": [Pose(lift=(2, 0), arms=(1, -1), feet=(4, -3), swing=-5), Pose(bob=1),
               Pose(lift=(0, 2), arms=(-1, 1), feet=(-3, 4), swing=5), Pose(bob=1)],
    "Attack": [Pose(attack=1), Pose(attack=2, bob=1), Pose(attack=3, bob=1)],
    "Obtient": [Pose(hands="up"), Pose(hands="up", bob=1)],
    "Grapin": [Pose(hands="up", lift=(2, 0)), Pose(hands="up", lift=(0, 2), bob=1)],
}

BASES = {
    "marche": [("Marche", d) for d in DIRECTIONS],
    "attack": [("Attack", d) for d in DIRECTIONS],
    "obtient": [("Obtient", "Devant")],
    "grapin": [("Grapin", "Arriere")],
    "arret": [("Arret", d) for d in DIRECTIONS],
}


def arm_segments(direction, pose):
    """Shoulder and hand of each visible arm; the first is the weapon hand's."""
    b = pose.bob
    if direction == "Droit":
        if pose.attack == 1:
            return [((63, 65 + b), (59, 53 + b))]
        if pose.attack == 2:
            return [((63, 65 + b), (73, 64 + b))]
        if pose.attack == 3:
            return [((63, 65 + b), (71, 73 + b))]
        if pose.hands == "up":
            return [((63, 65 + b), (65, 46 + b))]
        return [((63, 65 + b), (63 + pose.swing, 74 + b))]
    left = ((54, 65 + b), (54, 74 + b + pose.arms[0]))
    right = ((73, 65 + b), (73, 74 + b + pose.arms[1]))
    if pose.hands == "up":
        left = ((54, 65 + b), (53, 46 + b))
        right = ((73, 65 + b), (74, 46 + b))
    if pose.attack:
        hand = {1: (74, 52), 2: (73, 62), 3: (70, 74)} if direction == "Devant" else {1: (74, 52), 2: (72, 50), 3: (68, 52)}
        hx, hy = hand[pose.attack]
        right = ((73, 65 + b), (hx, hy + b))
    return [right, left]


def torso_mask(direction, b):
    if direction == "Droit":
        return rect(58, 64 + b, 69, 74 + b)
    return rect(57, 64 + b, 70, 74 + b)


def head_mask(b):
    m = rect(56, 49 + b, 71, 62 + b)
    for p in [(56, 49), (57, 49), (70, 49), (71, 49), (56, 50), (71, 50), (56, 62), (71, 62)]:
        m.discard((p[0], p[1] + b))
    return m


def leg_masks(direction, pose):
    """(near or left leg, far or right leg) as (leg mask, shoe mask)."""
    if direction == "Droit":
        legs = []
        for forward in pose.feet:
            ax = 63 + forward
            leg = band(63, 77, ax, 85, 4)
            shoe = rect(ax - 2, 86, ax + 3, 88) | rect(ax - 2, 85, ax + 1, 85)
            legs.append((leg, shoe))
        return legs
    legs = []
    for side, lift in zip((0, 1), pose.lift):
        leg = rect(59, 75, 62, 86 - lift)
        shoe = rect(58, 87 - lift, 62, 88 - lift) | rect(59, 86 - lift, 62, 86 - lift)
        if side:
            leg, shoe = mirror(leg), mirror(shoe)
        legs.append((leg, shoe))
    return legs


def body_layer(sex, direction, pose):
    img = {}
    b = pose.bob
    legs = leg_masks(direction, pose)
    if direction == "Droit":
        far, near = legs[1], legs[0]
        paint(img, far[0], "T", "T")
        paint(img, far[1], "n", "n")
        paint(img, near[0], "S", "T")
        paint(img, near[1], "d", "n")
    else:
        for leg, shoe in legs:
            paint(img, leg, "S", "T")
            paint(img, shoe, "d", "n")
    paint(img, torso_mask(direction, b), "S", "T")
    segments = arm_segments(direction, pose)
    # Arms raised above the head are drawn after it, the others before.
    raised = pose.hands == "up" or pose.attack in (1,) or (pose.attack and direction == "Arriere")
    if not raised:
        for (s, h) in segments:
            paint(img, band(s[0], s[1], h[0], h[1], 3), "S", "T")
    paint(img, head_mask(b), "S", "T")
    neck = rect(61, 63 + b, 66, 63 + b) if direction != "Droit" else rect(61, 63 + b, 65, 63 + b)
    dots(img, neck, "S")
    if direction == "Devant":
        dots(img, [(60, 57 + b), (60, 58 + b), (67, 57 + b), (67, 58 + b)], "k")
        dots(img, [(63, 61 + b), (64, 61 + b)], "T")
        if sex == "f":
            dots(img, [(59, 56 + b), (68, 56 + b)], "k")
            dots(img, [(59, 60 + b), (68, 60 + b)], "m")
    elif direction == "Droit":
        dots(img, [(68, 57 + b), (68, 58 + b)], "k")
        dots(img, [(72, 59 + b)], "S")
        dots(img, [(73, 59 + b), (72, 58 + b), (72, 60 + b)], "k")
        dots(img, [(70, 61 + b)], "T")
        if sex == "f":
            dots(img, [(69, 56 + b)], "k")
            dots(img, [(66, 60 + b)], "m")
    if raised:
        for (s, h) in segments:
            paint(img, band(s[0], s[1], h[0], h[1], 3), "S", "T")
    return img


def sleeve(segment, length):
    (s, h) = segment
    points = line_points(s[0], s[1], h[0], h[1])[:length]
    out = set()
    for (x, y) in points:
        out |= rect(x - 1, y - 1, x + 1, y + 1)
    return out


def shirt_layer(sex, direction, pose):
    img = {}
    b = pose.bob
    torso = torso_mask(direction, b)
    if sex == "f":
        torso |= rect(57 if direction != "Droit" else 58, 75 + b, 70 if direction != "Droit" else 69, 75 + b)
    paint(img, torso, "W", "l")
    for seg in arm_segments(direction, pose):
        paint(img, sleeve(seg, 4), "W", "l")
    if direction == "Devant":
        if sex == "m":
            dots(img, [(62, 64 + b), (63, 64 + b), (64, 64 + b), (65, 64 + b), (63, 65 + b), (64, 65 + b)], "S")
            dots(img, [(61, 64 + b), (66, 64 + b), (62, 65 + b), (65, 65 + b), (63, 66 + b), (64, 66 + b)], "k")
        else:
            dots(img, [(62, 64 + b), (63, 64 + b), (64, 64 + b), (65, 64 + b)], "S")
            dots(img, [(61, 64 + b), (66, 64 + b)], "k")
            dots(img, [(62, 65 + b), (63, 65 + b), (64, 65 + b), (65, 65 + b)], "m")
            dots(img, [(63, 65 + b), (64, 65 + b)], "R")
    return img


def pants_layer(sex, direction, pose):
    img = {}
    legs = leg_masks(direction, pose)
    hips = rect(57, 75, 70, 77) if direction != "Droit" else rect(58, 75, 69, 77)
    if sex == "f":
        # A skirt to the knees; the legs below are the body's.
        skirt = set()
        for y in range(75, 83):
            grow = (y - 75) // 3
            if direction == "Droit":
                skirt |= rect(58 - grow, y, 69 + grow, y)
            else:
                skirt |= rect(57 - grow, y, 70 + grow, y)
        paint(img, skirt, "b", "B")
        for x in range(58, 72, 3):
            if (x, 81) in skirt:
                dots(img, [(x, 80), (x, 81), (x, 82)], "B")
        return img
    if direction == "Droit":
        far, near = legs[1][0], legs[0][0]
        paint(img, {p for p in far if p[1] <= 84}, "B", "B")
        paint(img, {p for p in near if p[1] <= 84}, "b", "B")
        paint(img, hips, "b", "B", over=False)
    else:
        paint(img, hips | {p for (leg, _) in legs for p in leg if p[1] <= 84}, "b", "B")
    return img


# Hair styles: (crown rise, fringe, length of the sides, extra width, extras).
HAIR = {
    "m": [
        (0, "full", 55, 0, ()),          # 0 short crop
        (0, "full", 55, 0, ("spikes",)),  # 1 spikes
        (0, "side", 56, 0, ()),          # 2 side-swept
        (0, "full", 54, 0, ("crest",)),   # 3 crest
        (1, "bowl", 58, 1, ()),          # 4 bowl cut
        (0, "side", 67, 1, ()),          # 5 shoulder length
        (0, "full", 60, 0, ("curls",)),   # 6 curls
        (0, "full", 56, 0, ("topknot",)),  # 7 top knot
    ],
    "f": [
        (1, "full", 72, 1, ()),          # 0 long and straight
        (0, "side", 58, 0, ("tail",)),    # 1 ponytail
        (0, "full", 58, 0, ("twintails",)),  # 2 twin tails
        (1, "bowl", 61, 1, ()),          # 3 bob
        (0, "side", 58, 0, ("bun",)),     # 4 bun
        (0, "full", 58, 0, ("braid",)),   # 5 braid over the shoulder
        (1, "full", 70, 2, ("curls",)),   # 6 long curls
        (0, "side", 55, 0, ()),          # 7 pixie
    ],
}


def hair_layer(sex, style, direction, pose):
    rise, fringe, length, width, extras = HAIR[sex][style]
    b = pose.bob
    m = rect(57, 47 - rise, 70, 52) | rect(56, 49 - rise, 71, 52)
    if direction == "Devant":
        if fringe in ("full", "bowl"):
            m |= rect(57, 53, 70, 53 if fringe == "full" else 54)
        elif fringe == "side":
            for y in range(53, 55):
                m |= rect(57, y, 66 - 4 * (y - 53), y)
        m |= rect(56 - width, 50, 57, length) | rect(70, 50, 71 + width, length)
    elif direction == "Droit":
        if fringe != "none":
            m |= rect(64, 53, 70, 53)
            if fringe == "bowl":
                m |= rect(60, 54, 70, 54)
        m |= rect(56 - width, 50, 63, max(length, 59))
        m |= rect(56 - width, 50, 65, 55)
    else:
        m |= rect(56 - width, 49, 71 + width, max(length, 60))
    back = direction == "Arriere"
    side = direction == "Droit"
    if "spikes" in extras:
        for x in range(57, 71, 3):
            m |= {(x, 46), (x + 1, 46), (x, 45)}
    if "crest" in extras:
        m |= rect(61, 42, 66, 47)
    if "topknot" in extras or "bun" in extras:
        m |= disc(63.5 if not side else 60, 45 - rise, 3)
    if "curls" in extras:
        curls = disc(63.5, 53, 10)
        if direction == "Devant":
            curls -= rect(58, 53, 69, 64)
        elif side:
            curls -= rect(64, 54, 74, 64)
        m |= {p for p in curls if p[1] <= length}
    if "tail" in extras:
        if back:
            m |= rect(61, 55, 66, 71)
        elif side:
            m |= band(55, 54, 51, 68, 4)
        else:
            m |= rect(72, 52, 74, 62)
    if "twintails" in extras:
        if side:
            m |= band(57, 53, 55, 67, 4)
        else:
            m |= band(54, 52, 51, 67, 4) | mirror(band(54, 52, 51, 67, 4))
    if "braid" in extras:
        if direction == "Devant":
            m |= band(57, 56, 56, 73, 3)
        elif back:
            m |= band(70, 56, 71, 70, 3)
    m = shift(m, 0, b)
    img = paint({}, m, "b", "B")
    # Strands: a darker line down the hair and a highlight on the crown.
    for (x, y) in list(m):
        if (y - b) >= 57 and (x + y) % 5 == 0 and img.get((x, y)) == "b":
            img[(x, y)] = "B"
    if "braid" in extras and direction in ("Devant", "Arriere"):
        for (x, y) in m:
            if y - b >= 58 and (y % 3 == 0) and img.get((x, y)) in ("b", "B") and (x < 58 or x > 69):
                img[(x, y)] = "k"
    return img


# Armours: (shape, light, dark, trim)
ARMOR = [
    ("vest", "s", "b", "e"),    # 0 padded vest
    ("chain", "l", "g", "d"),   # 1 chain shirt
    ("scale", "H", "F", "h"),   # 2 scale hide
    ("plate", "l", "g", "Y"),   # 3 knight's plate
    ("coat", "d", "n", "W"),    # 4 sealskin coat
    ("plate", "c", "u", "W"),   # 5 frostguard mail
    ("plate", "y", "Y", "p"),   # 6 starforged plate
]


def armor_layer(index, direction, pose):
    shape, light, dark, trim = ARMOR[index]
    b = pose.bob
    img = {}
    torso = torso_mask(direction, b)
    if shape == "coat":
        torso |= rect(57, 75, 70, 81) if direction != "Droit" else rect(58, 75, 69, 81)
    if shape in ("vest", "coat") and direction == "Devant":
        torso -= rect(63, 64 + b, 64, 81)
    # Arms in front of the chest stay in sight: the armour leaves them a hole
    # whose rim falls on the arm's own outline.
    for (sh, hand) in arm_segments(direction, pose):
        torso -= band(sh[0], sh[1] + 2, hand[0], hand[1], 5)
    paint(img, torso, light, dark)
    if shape == "chain":
        for (x, y) in torso:
            if (x + y) % 2 == 0 and img[(x, y)] == light:
                img[(x, y)] = dark
    if shape == "scale":
        for (x, y) in torso:
            if (y - b) % 3 == 0 and (x + (y // 3)) % 3 == 0:
                img[(x, y)] = trim
    if shape == "vest":
        for (x, y) in torso:
            if (y - b) % 4 == 2 and img[(x, y)] == light:
                img[(x, y)] = dark
    if shape == "coat":
        for (x, y) in torso:
            if y - b in (64,) or x in (57, 70) and direction != "Droit":
                img[(x, y)] = trim
    if shape == "plate":
        for (s, _h) in arm_segments(direction, pose):
            paint(img, rect(s[0] - 2, s[1] - 2, s[0] + 2, s[1] + 1), light, dark)
        if direction == "Devant":
            dots(img, [(63, 68 + b), (64, 68 + b), (63, 69 + b), (64, 69 + b)], trim)
            dots(img, [(x, 74 + b) for x in range(58, 70)], trim)
    return img


# Weapons: (handle, handle colour, blade length, blade, blade edge, guard, width)
WEAPONS = [
    (3, "B", 9, "b", "B", None, 2),    # 0 oak cudgel
    (4, "d", 8, "d", "n", None, 1),    # 1 spark baton (its tip glows)
    (3, "B", 10, "o", "b", "B", 1),    # 2 bronze blade
    (3, "B", 12, "l", "g", "Y", 1),    # 3 knight's sword
    (12, "b", 7, "W", "l", None, 1),   # 4 fang glaive
    (3, "B", 12, "c", "u", "Y", 1),    # 5 coral and storm sabers
    (3, "R", 12, "r", "o", "R", 2),    # 6 emberbane
    (4, "P", 14, "p", "P", "y", 2),    # 7 wyrmsbane
]


def weapon_direction(direction, attack):
    return {
        "Devant": {1: (1, -1), 2: (1, 0), 3: (0, 1)},
        "Droit": {1: (-1, -1), 2: (1, 0), 3: (1, 1)},
        "Arriere": {1: (1, -1), 2: (0, -1), 3: (0, -1)},
    }[direction][attack]


def weapon_layer(index, direction, pose):
    handle, hcol, length, blade, edge, guard, width = WEAPONS[index]
    (_s, hand) = arm_segments(direction, pose)[0]
    dx, dy = weapon_direction(direction, pose.attack)
    if direction == "Arriere" and pose.attack == 3:
        length = max(5, length - 5)  # thrust away from the viewer: foreshortened
    img = {}
    gx, gy = hand
    # The grip leaves the fist's outer edge.
    start = (gx + dx, gy + dy)
    handle_pts = [(start[0] + dx * i, start[1] + dy * i) for i in range(handle)]
    blade_pts = [(start[0] + dx * i, start[1] + dy * i) for i in range(handle, handle + length)]
    px, py = -dy, dx  # across the weapon
    blade_mask = set(blade_pts)
    if width == 2:
        blade_mask |= {(x + px, y + py) for (x, y) in blade_pts[:-1]}
    paint(img, set(handle_pts), hcol, hcol)
    paint(img, blade_mask, blade, edge)
    if index == 0:
        knob = blade_pts[-1]
        paint(img, rect(knob[0] - 1, knob[1] - 1, knob[0] + 1, knob[1] + 1), "b", "B")
    if index == 1:
        tip = blade_pts[-1]
        paint(img, rect(tip[0] - 1, tip[1] - 1, tip[0] + 1, tip[1] + 1), "y", "o")
        dots(img, [(tip[0], tip[1])], "w")
    if index == 4:
        paint(img, {blade_pts[0], (blade_pts[0][0] + px, blade_pts[0][1] + py),
                    (blade_pts[0][0] - px, blade_pts[0][1] - py)}, "W", "l")
    if guard:
        g = handle_pts[-1]
        paint(img, {(g[0] + px * k, g[1] + py * k) for k in (-2, -1, 1, 2)}, guard, guard)
    for (x, y) in blade_pts[: len(blade_pts) // 2]:
        if img.get((x, y)) == blade and blade not in ("b", "d"):
            img[(x, y)] = "w" if index in (3, 5) else img[(x, y)]
    return img


# ----------------------------------------------------------------------------------
# Writing the .art sources. Every distinct picture is written once as a part
# (bounding box only); frames stamp it and keep their half with a clear rectangle.


class Writer:
    def __init__(self, header):
        self.out = [header]
        self.parts = {}

    def comment(self, text):
        self.out.append("")
        self.out.append("# " + text)

    def part_for(self, image, key):
        if not image:
            return None, 0, 0
        xs = [p[0] for p in image]
        ys = [p[1] for p in image]
        x0, y0, x1, y1 = min(xs), min(ys), max(xs), max(ys)
        rows = tuple("".join(image.get((x, y), ".") for x in range(x0, x1 + 1)) for y in range(y0, y1 + 1))
        name = self.parts.get(rows)
        if name is None:
            name = "pc_%s_%d" % (key, len(self.parts))
            self.parts[rows] = name
            self.out.append("part %s %d %d" % (name, x1 - x0 + 1, y1 - y0 + 1))
            self.out.append("grid")
            self.out.extend("  " + r for r in rows)
            self.out.append("end")
        return name, x0, y0

    def halves(self, name, image, key, canvas=CANVAS):
        for (x, y) in image:
            if not (0 <= x < canvas and 0 <= y < canvas):
                sys.exit("picture leaves its canvas: %s_%03d" % name)
        part, x, y = self.part_for(image, key)
        for half in ("top", "bottom"):
            frame, number = name
            self.out.append("frame %s_%s_%03d %d %d" % (frame, half, number, canvas, canvas))
            if part:
                self.out.append("  stamp %s %d %d" % (part, x, y))
                if half == "top":
                    self.out.append("  rect 0 %d %d %d clear" % (SPLIT, canvas, canvas - SPLIT))
                else:
                    self.out.append("  rect 0 0 %d %d clear" % (canvas, SPLIT))

    def text(self):
        return "\n".join(self.out) + "\n"


SHIRT_SWAPS = ["", "W=r l=R", "W=G l=H", "W=u l=U", "W=p l=P"]
PANTS_SWAPS = ["", "b=U B=n", "b=g B=d", "b=H B=F", "b=s B=b", "b=d B=n"]
HAIR_SWAPS = ["", "b=d B=n", "b=y B=Y", "b=o B=b", "b=r B=R", "b=l B=g", "b=j B=B", "b=c B=u", "b=m B=p",
              "b=h B=G"]


def write_looks(w, sex, bases, weapons):
    w.out.append("trim %s_" % sex)
    for (action, direction) in bases:
        base = "%s_%s" % (action, direction)
        for i, pose in enumerate(POSES[action]):
            n = i + 1
            w.comment("%s, frame %d" % (base, n))
            w.halves(("%s_body_0_%s" % (sex, base), n), body_layer(sex, direction, pose), sex + "body")
            w.halves(("%s_shirt_0_0_%s" % (sex, base), n), shirt_layer(sex, direction, pose), sex + "shirt")
            w.halves(("%s_pants_0_0_%s" % (sex, base), n), pants_layer(sex, direction, pose), sex + "pants")
            for style in range(8):
                w.halves(("%s_hair_%d_0_%s" % (sex, style, base), n), hair_layer(sex, style, direction, pose),
                         "%shair%d" % (sex, style))
            for a in range(len(ARMOR)):
                w.halves(("%s_armor_%d_%s" % (sex, a, base), n), armor_layer(a, direction, pose), "%sarmor%d" % (sex, a))
            if weapons:
                for k in range(len(WEAPONS)):
                    w.halves(("%s_weapon_%d_%s" % (sex, k, base), n), weapon_layer(k, direction, pose),
                             "%sweapon%d" % (sex, k))
    w.comment("The other looks are colour swaps of the ones drawn above.")
    w.out.append("variants %s_body_0_ %s_body_%%_" % (sex, sex))
    for k in range(1, 5):
        w.out.append("  %d swap skin_%d" % (k, k))
    w.out.append("end")
    for prefix, swaps in (("shirt", SHIRT_SWAPS), ("pants", PANTS_SWAPS)):
        w.out.append("variants %s_%s_0_0_ %s_%s_0_%%_" % (sex, prefix, sex, prefix))
        for k in range(1, len(swaps)):
            w.out.append("  %d swap %s" % (k, swaps[k]))
        w.out.append("end")
    for style in range(8):
        w.out.append("variants %s_hair_%d_0_ %s_hair_%d_%%_" % (sex, style, sex, style))
        for k in range(1, len(HAIR_SWAPS)):
            w.out.append("  %d swap %s" % (k, HAIR_SWAPS[k]))
        w.out.append("end")


HEADER = ("# Generated by tools/atlas/player_figure.py: change the script, run it, and commit both.\n"
          "# The player's paper-doll layers on 128 x 128 canvases centred on the figure (see the script).")


# ----------------------------------------------------------------------------------
# Boats and the fishing rod (no sex prefix; main_gameplay0). The boat sprite is
# drawn at (tile size x scaling) / 96, so its pictures are drawn at the figure's
# pixel size and enlarged three times by the packer.

BOAT_BASES = [("Arret", d) for d in DIRECTIONS] + [("Marche", d) for d in DIRECTIONS] + \
    [("Attack", d) for d in DIRECTIONS] + [("Obtient", "Devant")]
BOAT_FRAMES = {"Arret": 2, "Marche": 4, "Attack": 3, "Obtient": 2}


def water_ripples(img, cx, cy, half_w, half_h, frame, direction, moving):
    """Foam around a hull, moving with the frame; a wake behind when moving."""
    for k in range(-half_w, half_w + 1, 4):
        x = cx + k + (frame % 2) * 2
        dots(img, [(x, cy + half_h + 1), (x + 1, cy + half_h + 1)], "w")
    if moving:
        step = frame % 4
        if direction == "Droit":
            for j, y in enumerate(range(cy - half_h + 2, cy + half_h, 3)):
                x = cx - half_w - 2 - ((step + j) % 3) * 2
                dots(img, [(x, y), (x - 1, y)], "w")
        else:
            sign = -1 if direction == "Devant" else 1
            for j, x in enumerate(range(cx - half_w + 2, cx + half_w - 1, 4)):
                y = cy + sign * (half_h + 2 + ((step + j) % 3))
                dots(img, [(x, y), (x + 1, y)], "w")
    return img


def raft_picture(direction, frame, moving):
    # The raft sprite rides 1/6 tile below the figure's anchor while sailing, so
    # its deck lies under the feet: 20 pixels below this canvas's centre.
    img = {}
    cx, cy = 64, 84
    if direction == "Droit":
        half_w, half_h = 17, 7
        deck = rect(cx - half_w, cy - half_h, cx + half_w, cy + half_h)
        paint(img, deck, "b", "B")
        for y in range(cy - half_h + 3, cy + half_h, 4):
            dots(img, [(x, y) for x in range(cx - half_w, cx + half_w + 1)], "B")
    else:
        half_w, half_h = 14, 9
        deck = rect(cx - half_w, cy - half_h, cx + half_w, cy + half_h)
        paint(img, deck, "b", "B")
        for x in range(cx - half_w + 3, cx + half_w, 4):
            dots(img, [(x, y) for y in range(cy - half_h, cy + half_h + 1)], "B")
    # Rope bindings across the logs.
    for k in (-half_w + 3, half_w - 3):
        if direction == "Droit":
            dots(img, [(cx + k, y) for y in range(cy - half_h, cy + half_h + 1)], "s")
        else:
            dots(img, [(x, cy + k * half_h // half_w) for x in range(cx - half_w, cx + half_w + 1)], "s")
    # The hull's underside in the water.
    dots(img, [(x, cy + half_h + 1) for x in range(cx - half_w, cx + half_w + 1)], "U")
    bob = frame % 2
    img = {(x, y + (bob if y < cy + half_h + 1 else 0)): c for (x, y), c in img.items()}
    return water_ripples(img, cx, cy + bob, half_w, half_h, frame, direction, moving)


def ship_picture(direction, frame):
    # The ship sprite rides at the figure's anchor (1/6 tile lower while sailing):
    # the sailor stands in it, hidden below the waist by the hull.
    bob = frame % 2
    if direction == "Droit":
        hull = set()
        for y in range(80, 93):
            inset = (y - 80) // 2
            hull |= rect(36 + inset * 2, y, 96 - inset, y)
        hull |= rect(94, 76, 99, 82)
        top = rect(34, 78, 97, 80)
    else:
        hull = set()
        for y in range(78, 95):
            inset = max(0, (y - 86) // 2)
            hull |= rect(48 + inset, y, 79 - inset, y)
        top = rect(47, 78, 80, 80)
    hull = shift(hull, 0, bob)
    top = shift(top, 0, bob)
    mast_x = {"Droit": 46, "Devant": 45, "Arriere": 81}[direction]
    mast = rect(mast_x, 30 + bob, mast_x + 1, 80 + bob)
    sail = set()
    for y in range(34, 68):
        width = 3 + (y - 34) // 2
        if direction == "Arriere":
            sail |= rect(mast_x + 2, y + bob, mast_x + 1 + min(width, 14), y + bob)
        else:
            sail |= rect(mast_x - min(width, 14), y + bob, mast_x - 1, y + bob)
    return hull, top, mast, sail


def write_boats(w):
    w.comment("Raft pictures, one per animation the figure shows on water.")
    for action in BOAT_FRAMES:
        w.out.append("trim %s_" % action)
    for (action, direction) in BOAT_BASES:
        base = "%s_%s" % (action, direction)
        for f in range(BOAT_FRAMES[action]):
            pic = raft_picture(direction, f, action == "Marche")
            part, x, y = w.part_for(pic, "raft")
            w.out.append("part raftpic_%s_%03d %d %d" % (base, f + 1, CANVAS, CANVAS))
            w.out.append("  stamp %s %d %d" % (part, x, y))
            w.out.append("copy %s_Raft_%03d raftpic_%s_%03d zoom 3" % (base, f + 1, base, f + 1))
    w.comment("Ship pictures: the hull, the sail and the sailor standing in it.")
    for (action, direction) in BOAT_BASES:
        base = "%s_%s" % (action, direction)
        for f in range(BOAT_FRAMES[action]):
            hull, top, mast, sail = ship_picture(direction, f)
            back = {}
            front = {}
            paint(back, mast, "b", "B")
            paint(back, sail, "W", "l")
            paint(front, hull, "b", "B")
            paint(front, top, "j", "B")
            water_ripples(front, 64 if direction != "Droit" else 66, 86 + f % 2,
                          16 if direction != "Droit" else 30, 8, f, direction, action == "Marche")
            stand = "Arret_%s" % direction
            sailor = ["m_body_0", "m_shirt_0_3", "m_pants_0_1", "m_hair_4_6"]
            back_part, bx, by = w.part_for(back, "shipback")
            front_part, fx, fy = w.part_for(front, "shipfront")
            w.out.append("part shippic_%s_%03d %d %d" % (base, f + 1, CANVAS, CANVAS))
            if direction == "Arriere":
                for layer in sailor:
                    for half in ("bottom", "top"):
                        w.out.append("  stamp %s_%s_%s_%03d 0 %d" % (layer, stand, half, f % 2 + 1, 0))
                w.out.append("  stamp %s %d %d" % (back_part, bx, by))
            else:
                w.out.append("  stamp %s %d %d" % (back_part, bx, by))
                for layer in sailor:
                    for half in ("bottom", "top"):
                        w.out.append("  stamp %s_%s_%s_%03d 0 %d" % (layer, stand, half, f % 2 + 1, 0))
            w.out.append("  stamp %s %d %d" % (front_part, fx, fy))
            w.out.append("copy %s_Ship_%03d shippic_%s_%03d zoom 3" % (base, f + 1, base, f + 1))


# The float sits where the code shows the catch (offsets of the fish picture from
# the figure's anchor, in 96ths of a tile, turned into canvas pixels).
FISH_AT = {"Devant": (-42, 145), "Droit": (95, 80), "Arriere": (45, -14)}


def rod_picture(direction, frame):
    img = {}
    fx, fy = FISH_AT[direction]
    bx, by = 64 + round(fx / 3), 64 + round(fy / 3)
    by = min(by, CANVAS - 3)
    if direction == "Devant":
        hand, tip = (54, 74), (48, 92)
    elif direction == "Droit":
        hand, tip = (65, 73), (84, 62)
    else:
        hand, tip = (73, 72), (79, 50)
    paint(img, set(line_points(hand[0], hand[1], tip[0], tip[1])), "b", "B")
    sag = frame % 2
    line = line_points(tip[0], tip[1], bx, by - 2 + sag)
    dots(img, line, "l")
    paint(img, {(bx, by - 1 + sag), (bx + 1, by - 1 + sag)}, "r", "r")
    dots(img, [(bx, by + sag), (bx + 1, by + sag)], "w")
    dots(img, [(bx - 2, by + 1), (bx + 3, by + 1)] if sag else [(bx - 1, by + 1), (bx + 2, by + 1)], "c")
    return img


def write_rod(w):
    w.comment("The fishing rod, line and float, over or under the standing figure.")
    for direction in DIRECTIONS:
        for f in range(2):
            pic = rod_picture(direction, f)
            part, x, y = w.part_for(pic, "rod")
            w.out.append("frame Arret_%s_Fishing_%03d %d %d" % (direction, f + 1, CANVAS, CANVAS))
            w.out.append("  stamp %s %d %d" % (part, x, y))


def main():
    written = []
    for sex, who in (("m", "boy"), ("f", "girl")):
        for atlas in ("marche", "attack", "obtient", "grapin"):
            w = Writer(HEADER)
            write_looks(w, sex, BASES[atlas], atlas == "attack")
            path = os.path.join(ART, "%s_%s" % (who, atlas), "figure.art")
            written.append((path, w.text()))
    w = Writer(HEADER + "\n# Standing frames of both figures (the character screen shows them before any\n"
               "# figure atlas is read), the boats and the fishing rod.")
    for sex in ("m", "f"):
        write_looks(w, sex, BASES["arret"], False)
    write_boats(w)
    write_rod(w)
    written.append((os.path.join(ART, "main_gameplay0", "figure.art"), w.text()))
    for path, text in written:
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)
        print("wrote %s (%d lines)" % (os.path.relpath(path, ROOT), text.count("\n")))


if __name__ == "__main__":
    main()
