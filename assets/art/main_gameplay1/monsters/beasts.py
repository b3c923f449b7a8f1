#!/usr/bin/env python3
"""Draws every monster kind into monsters.art (run from this folder).

Each kind is a small function of shapes in frame pixels (y downwards), called
once per pose with f = 0 or 1 (a step, a wing beat, a breath). The two poses
make the standing loop; the walk cycle bobs them over four frames, and the
attack throws the first pose forward with a flash where the blow lands. Every
shape gets a one-pixel ink rim and a darker underside, the 3/4 view's shade.
Ordinary kinds face left and "swap" kinds face right, as the game mirrors them
when they turn. The written .art holds plain grids.
"""
import math
import os

SHADE = {'S': 'T', 'T': 'b', 'b': 'B', 'B': 'k', 'u': 'U', 'U': 'n', 'r': 'R', 'R': 'P',
         'h': 'G', 'G': 'H', 'H': 'F', 'F': 'n', 'o': 'r', 'y': 'Y', 'Y': 'b', 'w': 'l',
         'W': 's', 'l': 'g', 'g': 'd', 'd': 'k', 'c': 'u', 'p': 'P', 'P': 'n', 'm': 'r',
         'e': 's', 's': 'Y', 'j': 'B', 'n': 'k', 'k': 'k'}


class C:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = [['.'] * w for _ in range(h)]

    def shape(self, inside, col, rim=True, shade=True, low=0.62):
        hit = [[inside(i + 0.5, j + 0.5) for i in range(self.w)] for j in range(self.h)]
        if rim:
            for j in range(self.h):
                for i in range(self.w):
                    if not hit[j][i] and any(0 <= i + a < self.w and 0 <= j + b < self.h and hit[j + b][i + a]
                                             for a, b in ((1, 0), (-1, 0), (0, 1), (0, -1))):
                        self.px[j][i] = 'k'
        ys = [j for j in range(self.h) for i in range(self.w) if hit[j][i]]
        if not ys:
            return
        top, bot = min(ys), max(ys)
        edge = top + (bot - top + 1) * low
        for j in range(self.h):
            for i in range(self.w):
                if hit[j][i]:
                    self.px[j][i] = SHADE.get(col, col) if (shade and j >= edge and bot - top >= 3) else col

    def E(self, cx, cy, rx, ry, col, **k):
        self.shape(lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1, col, **k)

    def R(self, x0, y0, x1, y1, col, **k):
        self.shape(lambda x, y: x0 <= x <= x1 and y0 <= y <= y1, col, **k)

    def P(self, pts, col, **k):
        def inside(x, y):
            n, c = len(pts), False
            for a in range(n):
                (x1, y1), (x2, y2) = pts[a], pts[(a + 1) % n]
                if (y1 > y) != (y2 > y) and x < (x2 - x1) * (y - y1) / (y2 - y1) + x1:
                    c = not c
            return c
        self.shape(inside, col, **k)

    def L(self, x0, y0, x1, y1, col, t=1.0, **k):
        """A thick segment."""
        def inside(x, y):
            dx, dy = x1 - x0, y1 - y0
            ll = dx * dx + dy * dy or 1
            s = max(0, min(1, ((x - x0) * dx + (y - y0) * dy) / ll))
            return math.hypot(x - x0 - s * dx, y - y0 - s * dy) <= t / 2 + 0.01
        k.setdefault('shade', False)
        self.shape(inside, col, **k)

    def dot(self, x, y, col):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[int(y)][int(x)] = col

    def flip(self):
        self.px = [r[::-1] for r in self.px]


def eye(c, x, y, col='k', glint=True):
    c.dot(x, y, col)
    c.dot(x, y + 1, col)


# --- families -------------------------------------------------------------

def slug(c, f, body, belly, stalk):
    c.E(17, 24, 11 + f, 5 - f * 0.5, body)
    c.E(8 - f, 20, 5, 5, body)
    for x in (6 - f, 10 - f):
        c.L(x, 19, x - 1, 13, body, 1.6)
        c.E(x - 1, 12, 1.6, 1.6, stalk, shade=False)
    c.R(9, 24, 26, 25, belly, rim=False, shade=False)
    c.dot(7 - f, 23, 'k')


def beetle(c, f, shell, dark, spot):
    for i, x in enumerate((10, 16, 22)):
        d = (1 if (i + f) % 2 else -1)
        c.L(x, 24, x + d * 2, 29, 'k', 1.2)
    c.E(6, 22, 4, 4, dark)
    c.L(4, 20, 1, 16 + f, 'k', 1)
    c.E(17, 21, 11, 7, shell, low=0.7)
    c.L(8, 20, 27, 20, 'k', 1, rim=False)
    for x, y in ((13, 17), (21, 17), (17, 24), (24, 23)):
        c.E(x, y, 1.6, 1.4, spot, rim=False, shade=False)
    c.dot(12, 16, 'w')


def lizard(c, f, body, belly, frill):
    c.P([(20, 20), (31, 18 + f), (31, 20 + f), (22, 26)], body)
    for x, s in ((10, f), (22, 1 - f)):
        c.R(x - 1 + s, 24, x + 1 + s, 29, body)
    c.E(17, 22, 9, 5, body)
    c.R(11, 25, 24, 26, belly, rim=False, shade=False)
    c.E(5, 19 - f, 4, 3.5, frill)
    c.E(8, 20, 5, 4, body)
    c.dot(6, 19, 'k')
    c.L(3, 22, 7, 22, 'k', 1, rim=False)
    if f:
        c.E(1.5, 22, 1.2, 1.2, 'h', rim=False, shade=False)


def raptor(c, f, body, stripe, crest):
    c.L(20, 17, 31, 9 + f, body, 3.2, shade=True)
    for x0, x1 in ((16, 13 - 2 * f), (19, 21 + 2 * f)):
        c.L(x0, 19, x1, 28, body, 2.2)
        c.L(x1, 28, x1 - 2, 29, 'k', 1.2)
    c.E(17, 16, 7, 5, body)
    for x in (15, 18, 21):
        c.L(x, 12, x - 1, 15, stripe, 1, rim=False)
    c.L(11, 15, 8, 8, body, 3.5)
    c.E(6, 7, 5, 3.5, body)
    c.L(1, 8, 6, 9, 'k', 1, rim=False)
    c.dot(2, 9, 'W')
    c.dot(6, 6, 'y')
    c.L(7, 4, 11, 3, crest, 1.5)
    c.L(12, 18, 9, 21 - f, body, 1.5)


def bat(c, f, body, wing, eyec):
    if f == 0:
        c.P([(14, 14), (2, 6), (4, 12), (1, 16), (6, 17), (14, 18)], wing)
        c.P([(18, 14), (30, 6), (28, 12), (31, 16), (26, 17), (18, 18)], wing)
    else:
        c.P([(14, 14), (3, 20), (6, 21), (5, 25), (10, 22), (14, 19)], wing)
        c.P([(18, 14), (29, 20), (26, 21), (27, 25), (22, 22), (18, 19)], wing)
    c.P([(12, 9), (13, 5), (15, 9)], body)
    c.P([(17, 9), (19, 5), (20, 9)], body)
    c.E(16, 14, 5, 6, body)
    c.dot(14, 12, eyec)
    c.dot(18, 12, eyec)
    c.dot(15, 16, 'W')
    c.dot(17, 16, 'W')


def spider(c, f, body, mark, eyec):
    # Four jointed legs a side, knees high, so the body sits in a ring of legs.
    for i in range(4):
        y = 17 + i * 2
        s = 1 if (i + f) % 2 else -1
        kx, fx = 6 - i * 0.5, 3 + i * 1.2
        c.L(12, y, kx, y - 5 + s, body, 1.6, rim=False)
        c.L(kx, y - 5 + s, fx - 1, y + 7, body, 1.6, rim=False)
        c.L(20, y, 32 - kx, y - 5 - s, body, 1.6, rim=False)
        c.L(32 - kx, y - 5 - s, 32 - fx, y + 7, body, 1.6, rim=False)
    c.E(20, 19, 7, 6, body)
    c.E(11, 20, 4.5, 4, body)
    c.E(20, 17, 2.5, 2, mark, rim=False, shade=False)
    c.dot(20, 20, mark)
    for x, y in ((8, 19), (10, 18), (12, 18), (9, 21)):
        c.dot(x, y, eyec)
    c.L(7, 23, 6, 25, 'W', 1, rim=False)


def quad(c, f, body, belly, ear='pt', snout=3, tail='brush', mane=None, fur=None, tusk=False, eyec='k', legc=None):
    """A four-legged runner facing left (wolves, the fox, the hound, the boar)."""
    legc = legc or body
    if tail == 'brush':
        c.E(28, 12 - f, 3, 5, fur or body)
    elif tail == 'thin':
        c.L(25, 15, 30, 10 - f, body, 1.5)
    for x, s in ((9, f), (13, -f), (20, -f), (24, f)):
        c.R(x - 1 + s, 20, x + 1 + s, 28, legc)
        c.R(x - 1 + s, 27, x + 2 + s, 28, 'k', rim=False, shade=False)
    c.E(17, 17, 10, 5.5, body)
    c.R(10, 20, 24, 21, belly, rim=False, shade=False)
    if mane:
        c.E(10, 14, 4, 5, mane)
    c.E(8, 12, 5, 4.5, body)
    c.P([(8, 10), (3 - snout, 13), (3 - snout, 16), (9, 17)], body, shade=False)
    c.dot(3 - snout, 13, 'k')
    if ear == 'pt':
        c.P([(7, 9), (10, 2), (12, 9)], body)
        c.dot(10, 6, belly)
    elif ear == 'round':
        c.E(10, 7, 2.5, 2.5, body)
    c.dot(7, 11, eyec)
    if tusk:
        c.L(3, 15, 2, 12, 'W', 1.3, rim=False)
    c.L(4 - snout, 16, 8, 16, 'k', 1, rim=False)


def person(c, f, skin, tunic, legs, hat=None, hatc='r', weapon=None, wcol='l', beard=None, eyec='k', shield=None, cape=None):
    """A small fighter facing left: bandits, goblins, knights, pirates."""
    if cape:
        c.P([(11, 12), (21, 12), (23, 26), (9, 26)], cape)
    c.R(12 + f, 20, 15 + f, 28, legs)
    c.R(17 - f, 20, 20 - f, 28, legs)
    c.R(11, 12, 21, 22, tunic)
    c.R(11, 19, 21, 20, 'B', rim=False, shade=False)
    if weapon == 'sword':
        c.L(9, 18, 2, 7 + f * 2, wcol, 2)
        c.L(7, 15, 10, 19, 'Y', 2)
    elif weapon == 'spear':
        c.L(8, 28, 6, 2, 'b', 1.5)
        c.P([(5, 4), (6, -1), (8, 4)], wcol)
    elif weapon == 'club':
        c.L(9, 19, 5, 9 + f, 'b', 2.5)
        c.E(5, 8 + f, 3, 3, 'b')
    elif weapon == 'dagger':
        c.L(9, 19, 5, 15 + f, wcol, 1.5)
    c.R(8, 13, 11, 20, tunic)
    c.E(9.5, 20.5, 2, 2, skin, shade=False)
    if shield:
        c.E(21, 17, 4, 5, shield)
        c.dot(21, 17, 'y')
    c.E(16, 8, 5.5, 5.5, skin, low=0.8)
    if beard:
        c.E(14, 12, 4, 2.5, beard, shade=False)
    eye(c, 13, 7, eyec)
    eye(c, 17, 7, eyec)
    if hat == 'hood':
        c.shape(lambda x, y: ((x - 16) / 7) ** 2 + ((y - 7) / 7) ** 2 <= 1 and not (((x - 15) / 4.5) ** 2 + ((y - 9) / 4.5) ** 2 <= 1), hatc)
    elif hat == 'helm':
        c.shape(lambda x, y: ((x - 16) / 6.5) ** 2 + ((y - 7) / 6.5) ** 2 <= 1 and not (10 <= x <= 19 and 6 <= y <= 11), hatc)
        c.R(15, 5, 16, 11, hatc, rim=False, shade=False)
    elif hat == 'tricorn':
        c.P([(8, 5), (16, 0), (24, 5), (16, 4)], hatc)
        c.dot(16, 2, 'W')
    elif hat == 'ears':
        c.P([(10, 8), (5, 4), (11, 6)], skin)
        c.P([(22, 8), (27, 4), (21, 6)], skin)
    elif hat == 'bandana':
        c.R(10, 3, 22, 5, hatc, shade=False)
        c.L(21, 4, 25, 8 + f, hatc, 1.5)


def ghost(c, f, body, eyec, hood=False, tall=0):
    def inside(x, y):
        if y < 22 - tall:
            return ((x - 16) / 8) ** 2 + ((y - 13) / (9 + tall)) ** 2 <= 1
        wave = 1.5 * math.sin((x + f * 3) * 1.2)
        return abs(x - 16) <= 8 - (y - 22 + tall) * 0.25 and y <= 27 + wave
    c.shape(inside, body, low=0.75)
    c.L(9, 15, 4, 19 - f * 3, body, 2.5, shade=True)
    if hood:
        c.E(16, 12, 5, 5, 'n', rim=False, shade=False)
        c.dot(14, 12, eyec)
        c.dot(17, 12, eyec)
    else:
        c.E(13, 12, 1.5, 2, eyec, rim=False, shade=False)
        c.E(18, 12, 1.5, 2, eyec, rim=False, shade=False)
        c.E(15.5, 17, 1.5, 1.2 + f * 0.6, 'k', rim=False, shade=False)


def imp(c, f, body, horn, wing, eyec='y'):
    c.P([(18, 14), (29, 8 - f * 2), (27, 14), (30, 17), (20, 19)], wing)
    c.L(19, 22, 28, 25, body, 1.2)
    c.P([(27, 23), (30, 25), (27, 27)], body)
    c.R(12 + f, 21, 14 + f, 28, body)
    c.R(17 - f, 21, 19 - f, 28, body)
    c.E(16, 18, 5, 5, body)
    c.E(15, 10, 6, 5.5, body)
    c.P([(10, 7), (8, 1), (13, 5)], horn)
    c.P([(18, 5), (21, 0), (21, 7)], horn)
    c.dot(12, 9, eyec)
    c.dot(16, 9, eyec)
    c.L(12, 13, 16, 13, 'k', 1, rim=False)
    c.L(11, 17, 7, 14 - f, body, 1.6)


def swarm(c, f, wing, bodyc, glow):
    spots = [(6, 8), (16, 5), (25, 10), (10, 18), (21, 20), (14, 26), (27, 24)]
    for n, (x, y) in enumerate(spots):
        dx = 1 if (n + f) % 2 else -1
        x, y = x + dx, y + (f if n % 2 else -f)
        if glow:
            c.E(x, y, 2.6, 2.6, glow, rim=False, shade=False)
        c.E(x - 1.5, y - 1, 1.6, 1.2 + f * 0.5, wing, shade=False)
        c.E(x + 1.5, y - 1, 1.6, 1.2 + f * 0.5, wing, shade=False)
        c.E(x, y, 0.9, 1.4, bodyc, rim=False, shade=False)


def golem(c, f, s, stone, dark, glow, moss=None):
    """A heavy walking block, drawn at scale s (1 for 48 pixels)."""
    k = s
    c.R(14 * k, 30 * k, 21 * k, 44 * k - f, stone)
    c.R(27 * k, 30 * k, 34 * k, 44 * k - 1 + f, stone)
    c.R(10 * k, 14 * k, 38 * k, 34 * k, stone)
    c.R(3 * k, 16 * k + f, 11 * k, 36 * k + f, stone)
    c.R(37 * k, 16 * k - f, 45 * k, 36 * k - f, stone)
    c.R(16 * k, 4 * k, 32 * k, 16 * k, stone)
    c.R(19 * k, 8 * k, 22 * k, 10 * k, glow, rim=False, shade=False)
    c.R(26 * k, 8 * k, 29 * k, 10 * k, glow, rim=False, shade=False)
    c.L(14 * k, 20 * k, 20 * k, 27 * k, dark, 1, rim=False)
    c.L(30 * k, 17 * k, 34 * k, 24 * k, dark, 1, rim=False)
    if moss:
        c.R(16 * k, 4 * k, 32 * k, 6 * k, moss, rim=False, shade=False)
        c.R(10 * k, 14 * k, 20 * k, 16 * k, moss, rim=False, shade=False)


def drake(c, f, body, belly, wing, horn, s=1.0):
    k = s
    c.P([(18 * k, 14 * k), (30 * k, (3 + f * 6) * k), (31 * k, 12 * k), (24 * k, 18 * k)], wing)
    c.L(22 * k, 22 * k, 31 * k, 26 * k - f, body, 2.5 * k, shade=True)
    c.R(12 * k, 22 * k, 14 * k, 28 * k, body)
    c.R(19 * k, 22 * k, 21 * k, 28 * k, body)
    c.E(17 * k, 20 * k, 7 * k, 5 * k, body)
    c.R(12 * k, 22 * k, 21 * k, 23 * k, belly, rim=False, shade=False)
    c.L(12 * k, 18 * k, 9 * k, 11 * k, body, 3.5 * k)
    c.E(7 * k, 10 * k, 5 * k, 3.6 * k, body)
    c.L(9 * k, 8 * k, 13 * k, 3 * k, horn, 1.5 * k)
    c.dot(6 * k, 9 * k, 'y')
    c.L(2 * k, 12 * k, 6 * k, 12 * k, 'k', 1, rim=False)


# --- the kinds --------------------------------------------------------------

def k_hen(c, f):
    c.R(13, 22, 14, 28, 'o', rim=False)
    c.R(18, 22, 19, 28 - f, 'o', rim=False)
    c.P([(22, 16), (28, 10), (27, 19)], 'w')
    c.E(16, 19, 8, 6, 'w', low=0.7)
    c.E(10, 12 + f, 4, 4, 'w')
    c.E(9, 8 + f, 2, 1.5, 'r', shade=False)
    c.P([(6, 12 + f), (3, 13 + f), (6, 14 + f)], 'y')
    c.dot(9, 11 + f, 'k')
    c.E(7, 16 + f, 1, 1.5, 'r', rim=False, shade=False)
    c.L(13, 19, 20, 18, 's', 1, rim=False)


def k_boar(c, f):
    # Stocky and low: short legs, a bristle ridge, a pink snout and two tusks.
    c.L(27, 16, 30, 13 - f, 'b', 1.2)
    for x, sh in ((10, f), (14, -f), (21, -f), (25, f)):
        c.R(x - 1.5 + sh, 22, x + 1.5 + sh, 28, 'B')
    c.E(18, 18, 11, 7.5, 'b', low=0.7)
    for x in range(9, 27, 3):
        c.P([(x - 1.5, 12), (x, 9 + (x % 2)), (x + 1.5, 12)], 'B', rim=False)
    c.E(8, 19, 6, 5.5, 'b')
    c.P([(8, 12), (11, 9), (12, 14)], 'B')
    c.E(3, 21, 2.5, 2.5, 'm', shade=False)
    c.dot(2, 21, 'R')
    c.L(5, 24, 4, 20, 'W', 1.4)
    c.dot(7, 17, 'k')


def k_crab(c, f):
    for i, x in enumerate((9, 12, 20, 23)):
        c.L(x, 22, x + (-4 if x < 16 else 4), 27 + (f if i % 2 else -f) * 0.5, 'R', 1.3)
    c.E(16, 20, 9, 6, 'r', low=0.65)
    c.L(12, 16, 11, 11, 'r', 1.2)
    c.L(20, 16, 21, 11, 'r', 1.2)
    c.dot(11, 10, 'k')
    c.dot(21, 10, 'k')
    for x in (4, 28):
        c.E(x, 16 - f, 4, 3.5, 'r')
        c.P([(x - 3, 12 - f), (x, 15 - f), (x - 1, 11 - f)], 'R', rim=False)
    c.E(14, 18, 2, 1, 'o', rim=False, shade=False)


def k_rat(c, f):
    c.L(23, 24, 31, 20 - f, 'm', 1.2)
    c.R(11 + f, 25, 13 + f, 28, 'g')
    c.R(20 - f, 25, 22 - f, 28, 'g')
    c.E(17, 22, 8, 5, 'g')
    c.P([(3, 23), (10, 18), (11, 26)], 'g')
    c.E(10, 17, 2.5, 2.5, 'm')
    c.dot(6, 21, 'r')
    c.dot(3, 23, 'k')


def k_drone(c, f):
    c.L(16, 5, 16, 9, 'd', 1)
    c.L(8 + f * 3, 4, 24 - f * 3, 4, 'g', 1.5)
    c.R(8, 9, 24, 19, 'l', low=0.7)
    c.R(10, 11, 18, 15, 'n', shade=False)
    c.E(13, 13, 2, 2, 'r', rim=False, shade=False)
    c.dot(12, 12, 'y')
    c.L(10, 20, 8, 25, 'd', 1)
    c.L(22, 20, 24, 25, 'd', 1)
    c.R(19, 17, 23, 18, 'o', rim=False, shade=False)
    c.E(16, 30, 5 - f, 1, 'z', rim=False, shade=False)


def k_wisp(c, f):
    c.P([(16, 1 + f), (24, 16), (16, 26), (8, 16)], 'y', low=0.8)
    c.E(16, 18, 8, 8, 'y', low=0.8)
    c.E(16, 18, 4, 5, 'w', rim=False, shade=False)
    c.dot(14, 17, 'k')
    c.dot(18, 17, 'k')
    for x, y in ((5, 8), (26, 6), (27, 24), (4, 26)):
        c.dot(x + f, y - f, 'c')
        c.dot(x + f, y + 1 - f, 'w')


def k_crawler(c, f):
    for i in range(3):
        x = 9 + i * 7
        s = 1 if (i + f) % 2 else -1
        c.L(x, 22, x - 4, 25, 'g', 1.4)
        c.L(x - 4, 25, x - 4 + s, 29, 'g', 1.4)
    c.E(17, 19, 10, 7, 'o', low=0.7)
    c.L(9, 18, 26, 18, 'b', 1, rim=False)
    for x in (11, 16, 21):
        c.dot(x, 15, 'B')
    c.E(7, 20, 3, 3, 'c', shade=False)
    c.dot(6, 19, 'w')


def k_eel(c, f):
    c.E(16, 27, 13, 2.5, 'c', shade=False)
    c.E(16, 27, 10, 1.3, 'w', rim=False, shade=False)
    pts = [(24, 27), (24 - f, 20), (19, 13), (12, 10), (7, 12)]
    for (a, b), (d, e) in zip(pts, pts[1:]):
        c.L(a, b, d, e, 'H', 4.5, shade=False)
    c.L(24, 26, 20, 16, 'h', 1.2, rim=False)
    c.E(6, 12, 4, 3.5, 'H')
    c.dot(5, 11, 'y')
    c.L(2, 14, 6, 14, 'k', 1, rim=False)
    c.P([(17, 11), (20, 7 + f), (21, 13)], 'h')


def k_golem_mud(c, f):
    golem(c, f, 1, 'b', 'B', 'y', moss='G')


def k_bandit(c, f):
    person(c, f, 'S', 'j', 'B', hat='hood', hatc='F', weapon='dagger', wcol='l')
    c.R(11, 10, 21, 12, 'r', rim=False, shade=False)


def k_goblin(c, f):
    person(c, f, 'h', 'b', 'j', hat='ears', weapon='club', eyec='r')


def k_skeleton(c, f):
    person(c, f, 'W', 'd', 'l', hat='helm', hatc='g', weapon='sword', wcol='l', eyec='r', shield='R')
    c.L(13, 14, 19, 14, 'W', 1, rim=False)
    c.L(13, 16, 19, 16, 'W', 1, rim=False)


def k_guard(c, f):
    person(c, f, 'S', 'r', 'U', hat='helm', hatc='y', weapon='spear', wcol='l', shield='u', cape='R')


def k_pirate(c, f):
    person(c, f, 'T', 'w', 'U', hat='tricorn', hatc='k', weapon='sword', wcol='l', beard='k')
    c.R(11, 13, 21, 14, 'r', rim=False, shade=False)
    c.R(11, 16, 21, 17, 'r', rim=False, shade=False)
    c.E(17, 7.5, 1.5, 1.5, 'k', rim=False, shade=False)


def k_toad(c, f):
    c.E(16, 22, 11, 7 - f * 0.5, 'G', low=0.6)
    c.E(9, 24, 4, 3 + f * 2, 'e')
    c.E(10, 15, 3, 3, 'G')
    c.E(20, 15, 3, 3, 'G')
    c.dot(10, 15, 'k')
    c.dot(20, 15, 'k')
    c.L(6, 21, 14, 21, 'k', 1, rim=False)
    c.R(4, 26, 8, 28, 'G', shade=False)
    c.R(22, 26, 28, 28, 'G', shade=False)
    for x, y in ((18, 19), (22, 22), (15, 24)):
        c.dot(x, y, 'H')


def k_boomtail(c, f):
    # A long armoured tail-clubber, three tiles wide; drawn facing left, turned at the end.
    c.L(66, 28, 88, 22 - f * 2, 'b', 5, shade=True)
    c.E(89, 21 - f * 2, 6, 5, 'B')
    for x in (85, 89, 93):
        c.P([(x - 1.5, 17 - f * 2), (x, 13 - f * 2), (x + 1.5, 17 - f * 2)], 'W', rim=False)
    for x, s in ((28, f), (38, -f), (58, -f), (68, f)):
        c.R(x - 3 + s, 30, x + 3 + s, 44, 'b')
        c.R(x - 3 + s, 42, x + 4 + s, 44, 'k', rim=False, shade=False)
    c.E(48, 26, 26, 13, 'j', low=0.7)
    for i in range(6):
        x = 30 + i * 7
        c.P([(x - 3, 17 - abs(i - 2.5) * 0.0), (x, 10 + abs(i - 2.5)), (x + 3, 17)], 's')
    c.L(26, 24, 70, 24, 'B', 1, rim=False)
    c.L(28, 30, 68, 30, 'B', 1, rim=False)
    c.E(16, 29, 9, 7, 'b')
    c.R(5, 28, 12, 34, 'b', shade=False)
    c.dot(12, 26, 'k')
    c.dot(12, 27, 'k')
    c.L(5, 33, 12, 33, 'k', 1, rim=False)
    c.flip()


def k_croc(c, f):
    c.E(16, 26, 15, 3, 'c', shade=False)
    c.E(16, 26, 12, 1.5, 'w', rim=False, shade=False)
    c.P([(2, 22 - f), (22, 18), (28, 22), (22, 25), (2, 25 - f)], 'H')
    for x in (5, 9, 13):
        c.L(x, 23 - f * 0.5, x + 1, 24 - f * 0.5, 'W', 1, rim=False)
    c.E(20, 17, 3, 3, 'H')
    c.dot(19, 16, 'y')
    c.dot(3, 21 - f, 'k')
    for x in (24, 27):
        c.P([(x - 1, 22), (x, 19), (x + 1, 22)], 'F', rim=False)


def k_ptero(c, f):
    if f == 0:
        c.P([(12, 14), (1, 4), (4, 14), (16, 18)], 'o')
        c.P([(20, 14), (31, 4), (28, 14), (16, 18)], 'o')
    else:
        c.P([(12, 14), (2, 22), (7, 20), (16, 18)], 'o')
        c.P([(20, 14), (30, 22), (25, 20), (16, 18)], 'o')
    c.E(16, 16, 4, 5, 's')
    c.E(13, 10, 4, 3, 's')
    c.P([(3, 11), (11, 9), (11, 12)], 'y')
    c.P([(15, 9), (22, 5), (16, 11)], 'r')
    c.dot(12, 9, 'k')
    c.L(15, 21, 14, 24, 'k', 1)
    c.L(18, 21, 19, 24, 'k', 1)


def k_warden(c, f):
    # The Cinder Warden: a furnace knight of slate and embers, 64 pixels.
    c.R(20, 44, 28, 62 - f, 'd')
    c.R(36, 44, 44, 62 - 1 + f, 'd')
    c.R(18, 60 - f, 29, 62 - f, 'k', rim=False, shade=False)
    c.R(35, 60 + f - 1, 46, 62 + f - 1, 'k', rim=False, shade=False)
    c.P([(14, 18), (50, 18), (46, 48), (18, 48)], 'd', low=0.7)
    c.P([(22, 26), (42, 26), (38, 42), (26, 42)], 'o', low=0.6)
    c.E(32, 34, 5, 5, 'y', rim=False, shade=False)
    c.dot(32, 34, 'w')
    c.R(8, 20 + f, 16, 40 + f, 'd')
    c.R(48, 20 - f, 56, 40 - f, 'd')
    c.E(12, 42 + f, 4, 4, 'g')
    c.L(56, 40 - f, 60, 8 - f, 'B', 2.5)
    c.P([(55, 12 - f), (60, 2 - f), (63, 12 - f), (60, 16 - f)], 'o')
    c.E(60, 10 - f, 1.5, 2, 'y', rim=False, shade=False)
    c.E(52, 42 - f, 4, 4, 'g')
    c.E(11, 18, 6, 4, 'g')
    c.E(53, 18, 6, 4, 'g')
    c.R(22, 4, 42, 20, 'g', low=0.8)
    c.P([(22, 8), (14, 0), (23, 4)], 'W')
    c.P([(42, 8), (50, 0), (41, 4)], 'W')
    c.R(25, 11, 39, 14, 'k', shade=False)
    c.R(27, 12, 30, 13, 'o' if f else 'y', rim=False, shade=False)
    c.R(34, 12, 37, 13, 'o' if f else 'y', rim=False, shade=False)
    c.L(32, 15, 32, 19, 'k', 1, rim=False)


def k_walrus(c, f):
    c.E(28, 32, 17, 12 - f * 0.5, 'b', low=0.65)
    c.P([(40, 38), (47, 44), (38, 44)], 'b')
    c.E(16, 40, 6, 3, 'B')
    c.E(15, 24, 10, 9, 'b')
    c.E(11, 30, 7, 4, 's')
    c.L(8, 32, 7, 42, 'W', 2.2)
    c.L(14, 32, 15, 42, 'W', 2.2)
    c.dot(11, 20, 'k')
    c.dot(17, 20, 'k')
    for y in (29, 31):
        c.L(3, y, 6, y, 'B', 1, rim=False)
    c.E(10, 27, 2, 1.2, 'k', rim=False, shade=False)


def k_yeti(c, f):
    c.R(15, 34, 21, 46, 'w')
    c.R(27, 34, 33, 46 - f, 'w')
    c.R(13, 44, 22, 46, 'l', rim=False)
    c.R(26, 44 - f, 35, 46 - f, 'l', rim=False)
    c.E(24, 26, 13, 13, 'w', low=0.7)
    c.L(12, 18, 5, 38 + f, 'w', 6, shade=True)
    c.L(36, 18, 43, 38 - f, 'w', 6, shade=True)
    c.E(5, 40 + f, 3.5, 3, 'l')
    c.E(43, 40 - f, 3.5, 3, 'l')
    c.E(22, 12, 9, 8, 'w')
    c.E(21, 14, 6, 5, 'c')
    c.dot(18, 12, 'k')
    c.dot(23, 12, 'k')
    c.R(18, 16, 23, 17, 'U', rim=False, shade=False)
    c.dot(19, 16, 'W')
    c.dot(22, 16, 'W')


def k_pike(c, f):
    c.E(16, 27, 13, 2.5, 'c', shade=False)
    c.E(16, 27, 9, 1.3, 'w', rim=False, shade=False)
    c.P([(22, 14 + f), (30, 8 + f), (29, 18 + f)], 'l')
    c.E(15, 15 + f, 10, 5, 'l', low=0.6)
    c.R(7, 18 + f, 22, 19 + f, 'w', rim=False, shade=False)
    c.P([(12, 10 + f), (17, 6 + f), (18, 11 + f)], 'u')
    c.P([(3, 14 + f), (7, 12 + f), (7, 17 + f)], 'l')
    c.dot(8, 13 + f, 'k')
    c.L(4, 16 + f, 8, 16 + f, 'k', 1, rim=False)
    for x in (13, 17, 21):
        c.dot(x, 14 + f, 'g')
    for x, y in ((6, 23), (26, 22)):
        c.dot(x, y - f, 'w')


def k_seal(c, f):
    c.P([(22, 22), (30, 18 - f), (30, 26), (24, 26)], 'g')
    c.E(16, 22 - f * 0.5, 10, 6, 'l', low=0.6)
    c.E(8, 16, 5.5, 5, 'l')
    c.E(14, 26, 3, 2, 'g', shade=False)
    c.dot(6, 15, 'k')
    c.dot(10, 15, 'k')
    c.E(5, 18, 2, 1.4, 'w', rim=False, shade=False)
    c.dot(4, 17, 'k')
    for x, y in ((18, 20), (21, 23), (13, 21)):
        c.dot(x, y, 'g')


def k_hound(c, f):
    quad(c, f, 'Y', 'b', ear='pt', snout=3, tail='thin', eyec='r', legc='g')
    c.R(12, 14, 22, 15, 'g', rim=False, shade=False)
    for x in (12, 17, 22):
        c.dot(x, 17, 'k')
    c.E(20, 10, 2.5, 2.5, 'g')
    c.L(20, 10, 20, 7 - f, 'g', 1)


def k_lurker(c, f):
    c.E(16, 30, 14, 2, 'H', rim=False, shade=False)
    for x, d in ((6, -1), (26, 1)):
        c.L(x, 24, x + d * 4, 14 + f * 2, 'G', 2.2)
    c.E(16, 22, 11, 8, 'H', low=0.65)
    for x in (9, 14, 19, 23):
        c.L(x, 15, x + (1 if x % 2 else -1), 10 + (x % 3), 'h', 1, rim=False)
    c.E(15, 21, 4.5, 4, 'y')
    c.E(15 - f, 21, 1.5, 3, 'k', rim=False, shade=False)
    c.L(10, 27, 20, 27, 'k', 1, rim=False)


def k_stalker(c, f):
    c.E(16, 30, 9, 1.5, 'z', rim=False, shade=False)
    c.P([(8, 28), (11, 10), (21, 10), (24, 28), (20, 26 - f), (16, 29), (12, 26 + f)], 'n', low=0.8)
    c.L(10, 14, 4, 24 + f, 'n', 2.5)
    c.L(22, 14, 28, 24 - f, 'n', 2.5)
    for x0 in (4, 28):
        for d in (-1.5, 0, 1.5):
            c.L(x0, 24, x0 + d, 27, 'p', 1, rim=False)
    c.E(16, 8, 6, 6, 'n')
    c.P([(11, 5), (9, -1), (14, 3)], 'P')
    c.P([(21, 5), (23, -1), (18, 3)], 'P')
    c.R(12, 8, 14, 9, 'p', rim=False, shade=False)
    c.R(17, 8, 19, 9, 'p', rim=False, shade=False)
    c.dot(13, 8, 'm')
    c.dot(18, 8, 'm')


def wyrm(c, f, roar):
    """Skarnhal, 96 x 96: coils on the ice, wings spread, head raised to the left."""
    lift = -8 if roar else (10 if f else 0)  # raised to roar, lowered on the down-beat
    for side in (-1, 1):
        # Three finger bones from the shoulder, the membrane between them.
        sx, sy = 48 + side * 6, 44
        tips = [(48 + side * 46, 12 + lift), (48 + side * 40, 30 + lift // 2), (48 + side * 26, 48)]
        c.P([(sx, sy)] + tips + [(sx + side * 8, sy + 10)], 'c', low=0.8)
        for tx, ty in tips:
            c.L(sx, sy, tx, ty, 'u', 1.5, rim=False)
    c.L(60, 86, 88, 80, 'u', 9, shade=True)
    c.E(90, 78, 5, 4, 'u')
    c.E(50, 78, 30, 14, 'u', low=0.6)
    c.E(46, 78, 20, 8, 'c', rim=False, shade=False)
    for i in range(7):
        x = 26 + i * 8
        c.P([(x - 3, 66 - i * 0.3), (x, 59), (x + 3, 66)], 'W')
    c.E(44, 56, 14, 16, 'u', low=0.7)
    c.E(42, 60, 8, 11, 'l', rim=False, shade=False)
    for y in (52, 57, 62, 67):
        c.L(36, y, 48, y, 'g', 1, rim=False)
    c.L(38, 44, 26, 24, 'u', 11, shade=True)
    hx, hy = 20, 20 - (2 if roar else 0)
    c.P([(hx - 4, hy - 4), (hx - 2, hy - 16), (hx + 2, hy - 6)], 'W')
    c.P([(hx + 6, hy - 4), (hx + 12, hy - 14), (hx + 10, hy - 2)], 'W')
    c.E(hx + 2, hy, 10, 8, 'u')
    c.P([(hx - 6, hy - 2), (hx - 18, hy + 2), (hx - 16, hy + 6), (hx - 4, hy + 6)], 'u')
    if roar:
        c.P([(hx - 4, hy + 6), (hx - 18, hy + 14), (hx - 2, hy + 12)], 'u')
        c.P([(hx - 16, hy + 5), (hx - 6, hy + 7), (hx - 14, hy + 12)], 'R', rim=False)
        for k in range(3):
            c.E(4 + k, hy + 16 + k * 6, 3 - k * 0.6, 3 - k * 0.6, 'w', rim=False, shade=False)
    c.E(hx + 2, hy - 2, 2.5, 2, 'y', rim=False, shade=False)
    c.dot(hx + 1, hy - 2, 'k')
    c.L(hx - 14, hy + 4, hx - 4, hy + 4, 'k', 1, rim=False)
    for tx in (hx - 13, hx - 9, hx - 5):
        c.dot(tx, hy + 5, 'W')
    c.dot(hx - 15, hy, 'k')
    c.L(hx - 2, hy - 5, hx + 5, hy - 4, 'k', 1, rim=False)
    for x, s in ((30, f), (58, -f)):
        c.R(x - 4, 84, x + 4, 94, 'u')
        for d in (-3, 0, 3):
            c.dot(x + d + s * 0, 95, 'W')


def k_wyrmling(c, f):
    drake(c, f, 'c', 'w', 'u', 'W')


def k_frostdrake(c, f):
    drake(c, f, 'u', 'c', 'U', 'W')
    c.P([(14, 16), (18, 12), (20, 17)], 'w', rim=False)


def k_rimedrake(c, f):
    drake(c, f, 'l', 'w', 'g', 'c')
    for x in (14, 18, 22):
        c.P([(x - 1, 16), (x, 13), (x + 1, 16)], 'c', rim=False)


# --- marks that set the members of a family apart ----------------------------

def k_minebat(c, f):
    bat(c, f, 'B', 'b', 'o')
    c.R(13, 6, 19, 8, 'y', shade=False)  # a miner's lamp it wears proudly
    c.dot(16, 7, 'w')


def k_frostbat(c, f):
    bat(c, f, 'c', 'l', 'U')
    for x in (5, 9, 23, 27):
        c.P([(x - 1, 17 + f * 5), (x, 21 + f * 5), (x + 1, 17 + f * 5)], 'w', rim=False)


def k_emberbat(c, f):
    bat(c, f, 'r', 'o', 'y')
    tips = ((2, 6), (30, 6)) if f == 0 else ((5, 25), (27, 25))
    for x, y in tips:
        c.E(x, y - 2, 2, 3, 'y', shade=False)
        c.dot(x, y - 2, 'w')


def k_lavaslug(c, f):
    slug(c, f, 'o', 'y', 'r')
    for x in (15, 20, 25):
        c.P([(x - 2, 20), (x, 14 - ((x + f) % 3)), (x + 2, 20)], 'y', rim=False)
        c.dot(x, 18, 'w')


def k_ironbeetle(c, f):
    beetle(c, f, 'g', 'd', 'l')
    c.P([(4, 20), (0, 13 - f), (3, 19)], 'l')
    for x, y in ((11, 15), (17, 14), (23, 15)):
        c.dot(x, y, 'd')


def k_cinderimp(c, f):
    imp(c, f, 'd', 'o', 'g', 'o')
    for x, y in ((14, 17), (17, 19), (15, 21)):
        c.dot(x, y, 'o' if f else 'y')


def k_frostspider(c, f):
    spider(c, f, 'c', 'w', 'U')
    for x in (17, 21, 24):
        c.P([(x - 1.5, 15), (x, 10 + (x % 2) * 2), (x + 1.5, 15)], 'w')


def k_icegolem(c, f):
    golem(c, f, 4.0 / 3.0, 'c', 'U', 'w', moss='w')
    for x in (24, 30, 36):
        c.P([(x - 3, 6), (x, -1 + (x % 4)), (x + 3, 6)], 'w')


KINDS = {
    0: (32, 32, lambda c, f: slug(c, f, 'p', 'm', 'y')),
    1: (32, 32, lambda c, f: beetle(c, f, 'G', 'H', 'h')),
    2: (32, 32, lambda c, f: lizard(c, f, 'h', 'e', 'o')),
    3: (32, 32, lambda c, f: raptor(c, f, 's', 'b', 'r')),
    4: (32, 32, k_hen),
    5: (32, 32, k_boar),
    6: (32, 32, lambda c, f: raptor(c, f, 'p', 'P', 'c')),
    7: (32, 32, lambda c, f: swarm(c, f, 'w', 'Y', 'y')),
    8: (32, 32, k_rat),
    9: (32, 32, k_drone),
    10: (32, 32, k_wisp),
    11: (32, 32, k_crawler),
    12: (32, 32, k_eel),
    13: (32, 32, lambda c, f: bat(c, f, 'P', 'p', 'y')),
    14: (32, 32, lambda c, f: spider(c, f, 'd', 'r', 'r')),
    15: (48, 48, k_golem_mud),
    16: (32, 32, k_bandit),
    17: (32, 32, lambda c, f: quad(c, f, 'g', 'l', fur='l')),
    18: (32, 32, k_goblin),
    19: (32, 32, k_skeleton),
    20: (32, 32, k_guard),
    21: (32, 32, k_minebat),
    22: (32, 32, k_toad),
    23: (96, 48, k_boomtail),
    24: (32, 32, k_croc),
    25: (32, 32, k_crab),
    26: (32, 32, k_ptero),
    27: (32, 32, k_pirate),
    28: (32, 32, lambda c, f: ghost(c, f, 'w', 'k')),
    29: (32, 32, lambda c, f: quad(c, f, 'o', 'w', fur='w', snout=3)),
    30: (64, 64, k_warden),
    31: (32, 32, k_lavaslug),
    32: (32, 32, lambda c, f: imp(c, f, 'r', 'k', 'R')),
    33: (32, 32, k_cinderimp),
    34: (48, 48, k_walrus),
    35: (48, 48, k_yeti),
    36: (32, 32, k_frostspider),
    37: (64, 64, k_icegolem),
    38: (32, 32, k_pike),
    39: (32, 32, k_seal),
    40: (32, 32, k_frostbat),
    41: (32, 32, k_hound),
    42: (32, 32, k_lurker),
    43: (32, 32, k_ironbeetle),
    44: (32, 32, k_emberbat),
    45: (32, 32, k_stalker),
    46: (32, 32, lambda c, f: imp(c, f, 'c', 'w', 'u', 'U')),
    47: (32, 32, lambda c, f: quad(c, f, 'c', 'w', fur='w', eyec='U')),
    48: (32, 32, lambda c, f: ghost(c, f, 'l', 'c', hood=True, tall=2)),
    50: (32, 32, k_wyrmling),
    51: (32, 32, k_frostdrake),
    52: (32, 32, k_rimedrake),
    53: (32, 32, lambda c, f: swarm(c, f, 'w', 'l', None)),
}
SWAP = {4, 5, 23}  # drawn facing right (k_boomtail turns itself)
NAMES = ['Cave slug', 'Fern beetle', 'Spitting lizard', 'Raptor', 'Meadow hen', 'Tusk boar', 'Cave raptor',
         'Glowfly swarm', 'Sewer rat', 'Junk drone', 'Spark wisp', 'Rust crawler', 'Sewer eel', 'Gloom bat',
         'Cave spider', 'Mud golem', 'Roadside bandit', 'Grey wolf', 'Forest goblin', 'Skeleton knight',
         'Royal guard', 'Mine bat', 'Marsh toad', 'Boomtail', 'River croc', 'Rock crab', 'Pterowing',
         'Harbour pirate', 'Castle ghost', 'Snow fox', 'Cinder Warden', 'Lava slug', 'Fire imp', 'Cinder imp',
         'Walrus', 'Yeti', 'Frost spider', 'Ice golem', 'Ice pike', 'Snow seal', 'Frost bat', 'Clockwork hound',
         'Bog lurker', 'Iron beetle', 'Ember bat', 'Gloom stalker', 'Frost imp', 'Ice wolf', 'Snow wraith',
         'Skarnhal the Frost Wyrm', 'Wyrmling', 'Frost drake', 'Rime drake', 'Snow moth swarm']


def grid(out, name, w, h, rows):
    out.append('frame %s %d %d' % (name, w, h))
    cols = [i for r in rows for i, ch in enumerate(r) if ch != '.']
    used = [j for j, r in enumerate(rows) if any(ch != '.' for ch in r)]
    if cols:
        x0, x1, y0, y1 = min(cols), max(cols), min(used), max(used)
        out.append('grid %d %d' % (x0, y0))
        out.extend('  ' + ''.join(r[x0:x1 + 1]) for r in rows[y0:y1 + 1])
        out.append('end')
    out.append('')


def shifted(px, dx, dy):
    """The picture moved by (dx, dy); what leaves the canvas is cut."""
    h, w = len(px), len(px[0])
    out = [['.'] * w for _ in range(h)]
    for j in range(h):
        for i in range(w):
            if px[j][i] != '.' and 0 <= i + dx < w and 0 <= j + dy < h:
                out[j + dy][i + dx] = px[j][i]
    return out


def bounds(px):
    cols = [i for r in px for i, ch in enumerate(r) if ch != '.']
    rows = [j for j, r in enumerate(px) if any(ch != '.' for ch in r)]
    return min(cols), max(cols), min(rows), max(rows)


def strike(px, forward, size):
    """A blow: the upper body thrown forward, a flash where it lands, streaks behind."""
    h, w = len(px), len(px[0])
    x0, x1, y0, y1 = bounds(px)
    mid = y0 + (y1 - y0) // 2
    most = max(2, w // 16)
    # Leaning in: the higher the row, the further forward, the feet stay put.
    bent = []
    for j in range(h):
        d = forward * round(most * (mid - j) / max(1, mid - y0)) if j < mid else 0
        row = ['.'] * w
        for i in range(w):
            if px[j][i] != '.' and 0 <= i + d < w:
                row[i + d] = px[j][i]
        bent.append(row)
    px = bent
    x0, x1, y0, y1 = bounds(px)
    cy = y0 + (y1 - y0) // 4 + 1
    r = max(2, w // 12)
    # The flash sits on the leading edge, kept inside the frame.
    fx = x0 + r if forward < 0 else x1 - r
    fx = max(r, min(w - 1 - r, fx))
    for d in range(-r, r + 1):
        for x, y in ((fx + d, cy), (fx, cy + d)):
            if 0 <= x < w and 0 <= y < h:
                px[y][x] = 'w' if abs(d) <= r // 2 else 'y'
    for x, y in ((fx - r + 1, cy - r + 1), (fx + r - 1, cy - r + 1), (fx - r + 1, cy + r - 1), (fx + r - 1, cy + r - 1)):
        if 0 <= x < w and 0 <= y < h:
            px[y][x] = 'y'
    back = x1 + 1 if forward < 0 else x0 - 1
    for k, y in enumerate((cy + 3, cy + 6, cy + 9)):
        for t in range(2 + k % 2):
            x = back - forward * t
            if 0 <= x < w and 0 <= y < h and px[y][x] == '.':
                px[y][x] = 'l'
    return px


def crouch(px, forward, size):
    """Gathering itself before the blow: drawn back and low."""
    return shifted(px, -forward * size, max(1, size))


def walk_cycle(draw, w, h, flip):
    """Four steps from the two poses: up on each step, down between them."""
    poses = []
    for f in (0, 1):
        c = C(w, h)
        draw(c, f)
        if flip:
            c.flip()
        poses.append(c.px)
    bob = max(1, h // 32)
    return [shifted(poses[0], 0, -bob), poses[1], poses[0], shifted(poses[1], 0, -bob)]


def attack_frames(draw, w, h, flip, forward):
    c = C(w, h)
    draw(c, 0)
    if flip:
        c.flip()
    size = max(1, w // 48)
    return [crouch(c.px, forward, size), strike(c.px, forward, size)]


def main():
    out = ['# Every monster kind: "monster_N_001" and "_002" while it stands, "monster_N_walk_001"',
           '# to "_004" while it walks, "monster_N_attack_001" and "_002" when it strikes.',
           '# Skarnhal (49) is drawn in halves, "..._bottom_00N" under the player and',
           '# "..._top_00N" over; "monster_50_bottom/_top" is its summoning roar.',
           '# Written by beasts.py.', '']
    for kind in sorted(KINDS):
        w, h, draw = KINDS[kind]
        flip = kind in SWAP and kind != 23
        # Ordinary kinds face left; "swap" kinds (and the boomtail) face right.
        forward = 1 if kind in SWAP else -1
        out.append('# %d: %s' % (kind, NAMES[kind]))
        for f in (0, 1):
            c = C(w, h)
            draw(c, f)
            if flip:
                c.flip()
            grid(out, 'monster_%d_%03d' % (kind, f + 1), w, h, c.px)
        for n, px in enumerate(walk_cycle(draw, w, h, flip)):
            grid(out, 'monster_%d_walk_%03d' % (kind, n + 1), w, h, px)
        for n, px in enumerate(attack_frames(draw, w, h, flip, forward)):
            grid(out, 'monster_%d_attack_%03d' % (kind, n + 1), w, h, px)
    out.append('# 49: %s, and its roar while a wave comes' % NAMES[49])

    def halves(name, px):
        top = [r[:] if j < 48 else ['.'] * 96 for j, r in enumerate(px)]
        bottom = [['.'] * 96 if j < 48 else r[:] for j, r in enumerate(px)]
        grid(out, name % 'bottom', 96, 96, bottom)
        grid(out, name % 'top', 96, 96, top)

    for name, roar in (('monster_49', False), ('monster_50', True)):
        for f in (0, 1):
            c = C(96, 96)
            wyrm(c, f, roar)
            halves(name + '_%s' + '_%03d' % (f + 1), c.px)
    wyrm_draw = lambda c, f: wyrm(c, f, False)
    for n, px in enumerate(walk_cycle(wyrm_draw, 96, 96, False)):
        halves('monster_49_walk_%s' + '_%03d' % (n + 1), px)
    for n, px in enumerate(attack_frames(wyrm_draw, 96, 96, False, -1)):
        halves('monster_49_attack_%s' + '_%03d' % (n + 1), px)
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'monsters.art'), 'w') as fh:
        fh.write('\n'.join(out))


if __name__ == '__main__':
    main()
