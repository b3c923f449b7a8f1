#!/usr/bin/env python3
"""Draws the people of Quillmoor into people.art (run from this folder).

Every person is a short list of traits (skin, hair, hat, clothes, what they hold)
drawn as simple shapes in figure space (x from the middle, u upwards from the
feet, in pixels of the 96-per-tile art), sampled at three scales: the map figure
for 96-pixel tiles ("_T" over "_B"), the one for 64-pixel tiles ("_small") and
the dialogue portrait ("_face"). Each shape gets its own one-pixel ink rim, so
arms read against the chest and hats against the hair; on the map figures the outer
rim is widened to one pixel of the 32-per-tile art, the weight of the player's and the
monsters' outlines. The written .art holds
plain grids: edit the traits here and run it again, or touch up the grids.
"""
import math
import os

INK = 'k'
SHADE = {'S': 'T', 'T': 'b', 'b': 'B', 'B': 'k', 'u': 'U', 'U': 'n', 'r': 'R', 'R': 'P',
         'h': 'G', 'G': 'H', 'H': 'F', 'F': 'n', 'o': 'r', 'y': 'Y', 'Y': 'b', 'w': 'l',
         'W': 's', 'l': 'g', 'g': 'd', 'd': 'k', 'c': 'u', 'p': 'P', 'P': 'n', 'm': 'r',
         'e': 's', 's': 'Y', 'j': 'B', 'n': 'k', 'k': 'k'}
SKIN = {'light': 'S', 'tan': 'T', 'brown': 'b', 'dark': 'B'}


class Canvas:
    """Figure space to pixels: px = cx + x * k, py = feet - u * k."""

    def __init__(self, w, h, cx, feet, k):
        self.w, self.h, self.cx, self.feet, self.k = w, h, cx, feet, k
        self.px = [['.'] * w for _ in range(h)]

    def to_fig(self, i, j):
        return ((i + 0.5 - self.cx) / self.k, (self.feet - (j + 0.5)) / self.k)

    def shape(self, inside, colour, rim=True, shade=True, lit=0.35):
        """Fills every pixel whose centre lies inside; the right part gets the shade."""
        hit = [[False] * self.w for _ in range(self.h)]
        for j in range(self.h):
            for i in range(self.w):
                x, u = self.to_fig(i, j)
                if inside(x, u):
                    hit[j][i] = True
        if rim:
            for j in range(self.h):
                for i in range(self.w):
                    if hit[j][i]:
                        continue
                    for di, dj in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                        a, b = i + di, j + dj
                        if 0 <= a < self.w and 0 <= b < self.h and hit[b][a]:
                            self.px[j][i] = INK
                            break
        xs = [i for j in range(self.h) for i in range(self.w) if hit[j][i]]
        if not xs:
            return
        left, right = min(xs), max(xs)
        edge = right - (right - left + 1) * lit
        for j in range(self.h):
            for i in range(self.w):
                if hit[j][i]:
                    c = colour
                    if shade and i > edge and (right - left) >= 3:
                        c = SHADE.get(colour, colour)
                    self.px[j][i] = c

    def ink(self, inside, colour=INK):
        self.shape(inside, colour, rim=False, shade=False)

    def thicken(self, extra):
        """Widens the figure's outer ink outline by `extra` pixels all round, so that on the
        map it is as heavy as the player's and the monsters': one pixel of the 32-per-tile
        art (three of these pixels on 96-pixel tiles, two on 64-pixel tiles)."""
        for _ in range(extra):
            grow = [(i, j) for j in range(self.h) for i in range(self.w) if self.px[j][i] == '.' and any(
                0 <= i + a < self.w and 0 <= j + b < self.h and self.px[j + b][i + a] != '.'
                for a in (-1, 0, 1) for b in (-1, 0, 1))]
            for (i, j) in grow:
                self.px[j][i] = INK

    def crop_rows(self, j0, j1):
        return [row[:] for row in self.px[j0:j1]]


def ell(cx, cu, rx, ru):
    return lambda x, u: ((x - cx) / rx) ** 2 + ((u - cu) / ru) ** 2 <= 1.0


def box(x0, u0, x1, u1):
    return lambda x, u: x0 <= x <= x1 and u0 <= u <= u1


def trap(u0, w0, u1, w1, dx=0):
    """Symmetric trapezium: half-width w0 at height u0, w1 at u1."""
    def f(x, u):
        if not (min(u0, u1) <= u <= max(u0, u1)):
            return False
        t = (u - u0) / (u1 - u0)
        return abs(x - dx) <= w0 + (w1 - w0) * t
    return f


def both(*fs):
    return lambda x, u: any(f(x, u) for f in fs)


def minus(f, g):
    return lambda x, u: f(x, u) and not g(x, u)


# Figure space: feet at u = 0, head centre near u = 84 (radius 12), chest top u = 70.
HEAD_U, HEAD_R = 84, 12


def draw_person(c, p, portrait=False):
    """Children ("kid") stand on the same feet at a smaller scale; portraits stay full size."""
    k = c.k
    if p.get('kid') and not portrait:
        c.k = k * p['kid']
    try:
        draw_figure(c, p)
    finally:
        c.k = k


def draw_figure(c, p):
    skin = SKIN[p.get('skin', 'light')]
    body = p.get('body', 'tunic')
    main, second = p.get('main', 'u'), p.get('second', 'B')
    belt = p.get('belt', 'B')
    robot = p.get('robot', False)
    wide = p.get('wide', 0)
    hu = HEAD_U

    # Held things behind the body.
    held = p.get('hold')
    if held == 'staff':
        c.shape(box(15, 0, 17, hu + 6), 'b', shade=False)
        c.shape(ell(16, hu + 8, 3, 3), p.get('gem', 'c'), shade=False)
    elif held == 'spear':
        c.shape(box(15, 0, 17, hu + 8), 'b', shade=False)
        c.shape(trap(hu + 8, 3, hu + 16, 0, dx=16), 'l', shade=False)
    elif held == 'rod':
        c.shape(lambda x, u: abs((x - 14) - (u - 40) * 0.45) <= 1.0 and 40 <= u <= hu + 16, 'b', shade=False)
    elif held == 'banner':
        c.shape(box(15, 0, 17, hu + 14), 'b', shade=False)
        c.shape(box(17, hu - 2, 28, hu + 12), p.get('gem', 'r'), shade=False)

    # Legs and shoes (hidden under long clothes).
    if body in ('tunic', 'armour', 'coat', 'furs', 'suit', 'apron'):
        legs = second if not robot else 'g'
        c.shape(box(-9 - wide / 2, 4, -2, 34), legs)
        c.shape(box(2, 4, 9 + wide / 2, 34), legs)
        shoe = p.get('shoes', 'B')
        c.shape(ell(-6 - wide / 2, 3, 5, 3.5), shoe, shade=False)
        c.shape(ell(6 + wide / 2, 3, 5, 3.5), shoe, shade=False)
    # Arms behind the torso edge.
    arm = main if body not in ('apron',) else p.get('sleeve', 'w')
    if p.get('bare_arms'):
        arm = skin
    c.shape(box(-16 - wide, 36, -10 - wide, 66), arm)
    c.shape(box(10 + wide, 36, 16 + wide, 66), arm)
    # Torso and clothes.
    if body in ('robe', 'dress'):
        hem = 2
        c.shape(trap(68, 11 + wide, hem, 17 + wide), main)
        if body == 'dress':
            c.shape(trap(40, 12 + wide, hem, 17 + wide), second)
        c.shape(ell(-6, 2, 4, 2.5), 'B', shade=False)
        c.shape(ell(6, 2, 4, 2.5), 'B', shade=False)
    else:
        c.shape(trap(68, 12 + wide, 32, 11 + wide), main)
        if body == 'coat':
            c.shape(trap(66, 12 + wide, 22, 13 + wide), main)
            c.ink(box(-0.6, 24, 0.6, 66))
            c.shape(trap(66, 4, 50, 2), p.get('under', 'u'), rim=False, shade=False)
        if body == 'apron':
            c.shape(trap(60, 7, 24, 9), p.get('apron_c', 'w'))
        if body == 'furs':
            c.shape(trap(68, 15 + wide, 56, 16 + wide), p.get('fur', 's'))
            c.shape(trap(40, 12 + wide, 30, 13 + wide), p.get('fur', 's'))
        if body == 'armour':
            c.shape(trap(68, 14 + wide, 60, 13 + wide), p.get('plate', 'l'))
            c.shape(box(-5, 42, 5, 58), p.get('crest', 'r'), shade=False)
        if body == 'suit':
            c.shape(trap(68, 6, 56, 1), p.get('under', 'w'), rim=False, shade=False)
            c.ink(box(-0.6, 38, 0.6, 56), 'c' if p['main'] not in ('c', 'u') else 'w')
            c.shape(box(-9 - wide, 56, -5 - wide, 60), 'y', shade=False)
        c.shape(box(-12 - wide, 34, 12 + wide, 38), belt, shade=False)
        if p.get('buckle', True):
            c.shape(box(-2, 34, 2, 38), 'Y', rim=False, shade=False)
    if p.get('cape'):
        c.shape(lambda x, u: (abs(x) > 11 + wide and abs(x) <= 18 + wide and 20 <= u <= 68), p['cape'])
    # Hands.
    hand = skin if not robot else 'g'
    if p.get('gloves'):
        hand = p['gloves']
    c.shape(ell(-13 - wide, 34, 3.5, 3.5), hand, shade=False)
    c.shape(ell(13 + wide, 34, 3.5, 3.5), hand, shade=False)
    if held == 'lantern':
        c.shape(box(15 + wide, 20, 23 + wide, 30), 'y', shade=False)
        c.ink(box(15 + wide, 24.5, 23 + wide, 25.5))
    if held == 'book':
        c.shape(box(-10, 36, 2, 46), p.get('gem', 'R'))
    if held == 'hammer':
        c.shape(box(14 + wide, 20, 16 + wide, 40), 'b', shade=False)
        c.shape(box(10 + wide, 18, 20 + wide, 24), 'g')
    if held == 'pot':
        c.shape(ell(-1, 40, 8, 6), 'o')
    if held == 'fish':
        c.shape(ell(-13, 27, 3, 7), 'c')
    if held == 'bag':
        c.shape(ell(15 + wide, 28, 6, 6), 'e')
    if held == 'scroll':
        c.shape(box(-10, 38, 4, 44), 'e', shade=False)

    # Neck and head.
    c.shape(box(-4, 66, 4, 73), hand if robot else skin)
    if robot:
        c.shape(ell(0, hu, 12, 11), p.get('plate', 'l'))
        c.shape(box(-9, hu - 4, 9, hu + 4), 'n', shade=False)
        c.shape(box(-6, hu - 1, -3, hu + 1), p.get('eye', 'c'), rim=False, shade=False)
        c.shape(box(3, hu - 1, 6, hu + 1), p.get('eye', 'c'), rim=False, shade=False)
        c.shape(box(-0.7, hu + 11, 0.7, hu + 17), 'g', shade=False)
        c.shape(ell(0, hu + 18, 2, 2), 'r', shade=False)
        return
    hair = p.get('hair', 'b')
    style = p.get('style', 'short')
    if style in ('long', 'braids'):
        c.shape(box(-13, hu - 20, 13, hu + 4), hair)
    c.shape(ell(0, hu, HEAD_R, HEAD_R), skin, lit=0.25)
    # Face: eyes, brows, mouth, cheeks.
    eye_u = hu - 2
    c.ink(box(-6, eye_u - 2, -4, eye_u + 1.5))
    c.ink(box(4, eye_u - 2, 6, eye_u + 1.5))
    if p.get('glasses'):
        c.ink(lambda x, u: (abs(abs(x) - 5) <= 3.6 and abs(u - eye_u) <= 3.2) and not (abs(abs(x) - 5) <= 2.4 and abs(u - eye_u) <= 2.1))
        c.ink(box(-1.5, eye_u + 1, 1.5, eye_u + 2))
    if p.get('old'):
        c.ink(box(-7, eye_u + 4, -3, eye_u + 4.8), 'T')
        c.ink(box(3, eye_u + 4, 7, eye_u + 4.8), 'T')
    if p.get('cheeks', True) and not p.get('beard'):
        c.ink(box(-9, eye_u - 5, -6, eye_u - 3.5), 'm')
        c.ink(box(6, eye_u - 5, 9, eye_u - 3.5), 'm')
    c.ink(box(-2, eye_u - 7, 2, eye_u - 6), 'R' if not p.get('frown') else INK)
    if p.get('paint'):
        c.ink(box(-10, eye_u - 4, -7, eye_u - 3), p['paint'])
        c.ink(box(7, eye_u - 4, 10, eye_u - 3), p['paint'])
    if p.get('beard'):
        bc = p.get('beard_c', hair)
        c.shape(minus(both(ell(0, hu - 10, 10, 6), box(-11, hu - 9, 11, hu - 5)), box(-3, hu - 9, 3, hu - 7)), bc, lit=0.2)
    if p.get('moustache'):
        c.shape(box(-5, hu - 6, 5, hu - 4), p.get('beard_c', hair), shade=False)
    # Hair on top.
    if style == 'bald':
        pass
    elif style == 'bun':
        c.shape(ell(0, hu + 14, 6, 5), hair)
        c.shape(minus(ell(0, hu + 2, 13, 12), box(-10, hu - 20, 10, hu + 4)), hair, lit=0.25)
    elif style == 'spiky':
        # A mop of tufts: the cap with three bumps on top and one over the brow.
        c.shape(both(minus(ell(0, hu + 2, 13, 12), box(-10, hu - 20, 10, hu + 3)),
                     ell(-7, hu + 12, 5, 4), ell(1, hu + 14, 5, 4), ell(8, hu + 11, 4, 4)), hair, lit=0.25)
        c.shape(ell(-5, hu + 5, 5, 2.5), hair, shade=False)
    else:
        c.shape(minus(ell(0, hu + 2, 13, 12), box(-10, hu - 20, 10, hu + 4)), hair, lit=0.25)
        if style == 'long':
            pass
        if style == 'braids':
            c.shape(ell(-12, hu - 22, 3, 5), hair)
            c.shape(ell(12, hu - 22, 3, 5), hair)
        if style == 'pony':
            c.shape(ell(13, hu - 4, 4, 9), hair)
    # Hats.
    hat = p.get('hat')
    hc = p.get('hat_c', 'r')
    if hat == 'crown':
        c.shape(lambda x, u: abs(x) <= 10 and hu + 8 <= u <= hu + 13 + (4 if abs((x + 10) % 7 - 3.5) < 1.5 else 0), 'y')
        c.ink(box(-1, hu + 10, 1, hu + 12), 'r')
    elif hat == 'helmet':
        c.shape(minus(ell(0, hu + 1, 14, 14), box(-9, hu - 16, 9, hu + 1)), hc, lit=0.25)
        c.shape(box(-1.5, hu - 2, 1.5, hu + 2), hc, shade=False)
        if p.get('plume'):
            c.shape(ell(0, hu + 17, 4, 5), p['plume'])
    elif hat == 'horned':
        c.shape(lambda x, u: abs(abs(x) - 14) <= 3 - (u - hu - 6) * 0.25 and hu + 4 <= u <= hu + 16, 'W', shade=False)
        c.shape(minus(ell(0, hu + 3, 13, 12), box(-14, hu - 16, 14, hu + 5)), hc, lit=0.25)
    elif hat == 'hood':
        c.shape(minus(both(ell(0, hu + 1, 15, 15), box(-15, hu - 14, 15, hu)), ell(0, hu - 3, 10, 11)), hc, lit=0.25)
    elif hat == 'fur':
        c.shape(ell(0, hu + 10, 15, 6), hc, lit=0.25)
    elif hat == 'chef':
        c.shape(box(-8, hu + 8, 8, hu + 14), 'w', shade=False)
        c.shape(ell(0, hu + 18, 10, 6), 'w', shade=False)
    elif hat == 'cap':
        c.shape(minus(ell(0, hu + 4, 13, 10), box(-14, hu - 12, 14, hu + 5)), hc, lit=0.25)
        c.shape(box(-16 if p.get('bubble') == 'left' else 2, hu + 4, -2 if p.get('bubble') == 'left' else 16, hu + 6), hc, shade=False)
    elif hat == 'pointy':
        c.shape(trap(hu + 6, 14, hu + 30, 1), hc, lit=0.3)
    elif hat == 'tricorn':
        c.shape(lambda x, u: hu + 7 <= u <= hu + 16 - abs(x) * 0.25 and abs(x) <= 17, hc, lit=0.3)
        c.ink(box(-2, hu + 10, 2, hu + 12), 'W')
    elif hat == 'band':
        c.shape(box(-13, hu + 5, 13, hu + 8), hc, shade=False)
        if p.get('feather'):
            c.shape(ell(11, hu + 16, 2.5, 7), p['feather'])
    elif hat == 'visor':
        c.shape(box(-12, hu - 1, 12, hu + 3), hc, shade=False)
        c.ink(box(-11, hu + 0.2, 11, hu + 1.4), 'c')
    elif hat == 'kerchief':
        c.shape(minus(ell(0, hu + 3, 13, 11), box(-14, hu - 12, 14, hu + 4)), hc, lit=0.25)
    elif hat == 'top':
        c.shape(box(-9, hu + 8, 9, hu + 24), hc)
        c.shape(box(-14, hu + 7, 14, hu + 9), hc, shade=False)
        c.shape(box(-9, hu + 10, 9, hu + 12), 'r', rim=False, shade=False)
    elif hat == 'halo':
        c.shape(minus(ell(0, hu + 14, 10, 3), ell(0, hu + 14, 7, 1.4)), 'y', shade=False)


# Land looks.
def future(**k):
    d = dict(body='suit', main='c', second='U', belt='d', under='w', shoes='d')
    d.update(k)
    return d


def medieval(**k):
    d = dict(body='tunic', main='G', second='j', belt='B', shoes='B')
    d.update(k)
    return d


def stone(**k):
    d = dict(body='furs', main='b', second='j', belt='B', fur='s', skin='tan', shoes='b', bare_arms=True, buckle=False)
    d.update(k)
    return d


def north(**k):
    d = dict(body='furs', main='U', second='d', belt='B', fur='W', shoes='B', hat='fur', hat_c='W')
    d.update(k)
    return d


def home(**k):
    d = dict(body='tunic', main='o', second='j', belt='B', shoes='B')
    d.update(k)
    return d


PEOPLE = {
    0: home(body='dress', main='p', second='m', hair='l', style='bun', old=True, glasses=True, hold='pot'),
    1: future(main='U', second='n', hat='cap', hat_c='n', hair='B', gloves='k'),
    2: future(body='coat', main='w', second='d', under='p', hair='r', style='long', glasses=True),
    3: future(main='o', second='u', hair='y', style='spiky', kid=0.85),
    4: future(body='apron', main='w', sleeve='w', second='d', apron_c='l', hat='chef', hair='k', skin='tan'),
    5: dict(body='tunic', robot=True, main='g', second='g', plate='l', eye='y', belt='d', buckle=False, wide=2),
    6: future(main='h', second='U', hair='B', style='short', skin='brown', kid=0.85),
    7: stone(main='B', fur='l', hair='l', beard=True, beard_c='w', old=True, hold='staff', gem='h', style='long'),
    8: stone(main='b', fur='e', hair='R', style='braids', skin='light', hold='bag'),
    9: stone(main='j', fur='s', hair='k', beard=True, moustache=True, hold='bag', wide=2),
    10: stone(body='dress', main='H', second='b', fur='s', hair='o', style='long', hold='bag'),
    11: stone(main='B', fur='b', hair='k', style='spiky', skin='brown', hat='band', hat_c='r'),
    12: medieval(body='robe', main='R', cape='r', hair='l', beard=True, hat='crown', old=True),
    13: medieval(body='armour', main='g', second='d', plate='l', crest='u', hat='helmet', hat_c='l', plume='u', hold='spear', beard=True, hair='b'),
    14: medieval(body='apron', main='r', sleeve='R', apron_c='B', hair='o', style='pony', bare_arms=True, hold='hammer'),
    15: medieval(main='e', second='b', hair='s', hat='kerchief', hat_c='w', moustache=True, wide=3),
    16: medieval(main='h', second='B', hat='cap', hat_c='s', hair='y', hold='bag'),
    17: medieval(body='coat', main='U', second='d', under='w', hat='tricorn', hat_c='U', hair='k', style='pony', skin='brown', hold='scroll'),
    18: medieval(main='c', second='j', hat='cap', hat_c='Y', hair='b', beard=True, hold='fish'),
    19: medieval(body='coat', main='R', second='k', under='w', hat='tricorn', hat_c='k', hair='k', beard=True, moustache=True, wide=2),
    20: medieval(main='b', second='B', hair='B', hat='kerchief', hat_c='o', skin='tan', hold='hammer'),
    21: medieval(body='dress', main='r', second='w', hair='Y', style='bun', hold='pot'),
    22: medieval(main='p', second='y', hat='cap', hat_c='p', hair='o', hold='book', gem='Y', cape='y'),
    23: future(body='apron', main='y', sleeve='y', apron_c='Y', second='d', hat='visor', hat_c='d', hair='p', style='short'),
    24: medieval(body='robe', main='W', second='g', hat='hood', hat_c='l', hold='book', gem='u'),
    25: north(main='R', fur='W', hat='horned', hat_c='g', hair='o', beard=True, cape='R', wide=3),
    26: north(main='b', fur='l', hat='hood', hat_c='W', hair='b', beard=True, hold='spear'),
    27: north(main='p', fur='W', hair='y', style='braids', hold='bag'),
    28: north(main='u', fur='l', hat='fur', hat_c='l', hair='s', hold='rod'),
    29: north(main='j', fur='s', hat='kerchief', hat_c='R', hair='b', beard=True, hold='hammer', wide=2),
    30: north(body='robe', main='P', hat='hood', hat_c='p', hair='w', style='long', old=True, hold='staff', gem='c'),
    31: future(main='r', second='d', hair='k', style='pony', skin='dark'),
    32: dict(body='tunic', robot=True, main='y', second='g', plate='y', eye='r', belt='d', buckle=False),
    33: future(body='dress', main='m', second='w', hair='p', style='long'),
    34: future(body='coat', main='w', second='U', under='h', hair='k', skin='dark', glasses=True),
    35: future(body='robe', main='U', hair='l', style='bald', glasses=True, old=True, hold='book', gem='c', beard=True, beard_c='l'),
    36: future(main='p', second='U', hair='c', style='braids', kid=0.85),
    37: stone(main='B', fur='g', hair='B', style='long', hold='spear', paint='r', wide=2),
    38: stone(main='b', fur='s', hair='B', style='spiky', kid=0.8),
    39: stone(body='dress', main='o', second='b', fur='e', hair='k', style='bun', skin='brown', hold='pot'),
    40: stone(main='H', fur='s', hair='b', hat='band', hat_c='h', feather='r', hold='spear'),
    41: stone(body='robe', main='P', fur='s', hair='w', style='long', hat='band', hat_c='y', feather='h', hold='staff', gem='r', old=True, paint='c'),
    42: medieval(body='armour', main='R', second='d', plate='g', crest='y', hat='helmet', hat_c='g', hold='spear'),
    43: medieval(body='dress', main='U', second='w', hat='kerchief', hat_c='w', hair='b', hold='bag'),
    44: medieval(main='o', second='B', hair='Y', style='spiky', kid=0.78),
    45: medieval(main='s', second='j', hat='pointy', hat_c='H', hair='b', beard=True, hold='bag', wide=2),
    46: medieval(body='dress', main='H', second='j', hat='hood', hat_c='F', hair='l', old=True, hold='staff', gem='p'),
    47: medieval(main='w', second='U', hat='kerchief', hat_c='r', hair='b', skin='tan'),
    48: medieval(main='U', second='w', hair='y', style='pony', skin='light'),
    49: medieval(body='robe', main='Y', cape='R', hat='top', hat_c='P', hair='l', moustache=True, glasses=True),
    50: medieval(body='coat', main='d', second='k', under='y', hat='top', hat_c='k', hair='b', hold='lantern'),
    51: medieval(main='j', second='d', hat='helmet', hat_c='Y', hair='k', beard=True, hold='hammer', shoes='k'),
    52: north(main='H', fur='W', hat='fur', hat_c='s', hair='y', style='long', hold='staff', gem='W'),
    53: north(main='r', fur='W', hair='y', beard=True, hold='book', gem='b', cape='u'),
    54: north(body='dress', main='c', second='W', fur='W', hair='y', style='braids', hat='fur', hat_c='m'),
    55: north(body='armour', main='U', plate='l', crest='c', hat='horned', hat_c='l', hair='b', beard=True, hold='spear'),
    56: north(main='g', fur='l', hat='hood', hat_c='g', hair='l', beard=True, old=True, hold='staff', gem='b'),
    57: home(main='G', second='U', hair='b', style='spiky', kid=0.8),
    58: home(body='apron', main='m', sleeve='m', apron_c='w', hat='chef', hair='o', style='pony'),
    59: home(main='u', second='j', hat='cap', hat_c='u', hair='b', hold='bag'),
    60: home(body='coat', main='R', second='k', under='w', hat='top', hat_c='k', hair='l', moustache=True, old=True, wide=2),
    61: home(body='coat', main='B', second='k', under='Y', hat='top', hat_c='j', hair='w', style='long', glasses=True, beard=True, beard_c='w', old=True, hold='staff', gem='y'),
    62: medieval(main='g', second='B', hat='helmet', hat_c='o', hair='B', beard=True, hold='hammer', wide=3, bare_arms=True),
    63: future(body='apron', main='w', sleeve='w', apron_c='h', second='d', hat='chef', hair='b', skin='brown'),
    64: medieval(body='apron', main='e', sleeve='e', apron_c='B', hair='o', style='short', kid=0.85),
    65: medieval(main='s', second='B', hair='b', style='spiky', kid=0.75, hold='pot'),
}


def grid_lines(rows):
    """A grid cropped to its painted rows and columns: (x, y, rows) or None."""
    cols = [i for r in rows for i, ch in enumerate(r) if ch != '.']
    used = [j for j, r in enumerate(rows) if any(ch != '.' for ch in r)]
    if not cols:
        return None
    x0, x1 = min(cols), max(cols)
    y0, y1 = min(used), max(used)
    return x0, y0, [''.join(r[x0:x1 + 1]) for r in rows[y0:y1 + 1]]


def breathe(rows):
    """The second breath: the upper half one pixel lower, its lowest row under the seam."""
    return [['.'] * len(rows[0])] + rows[:-1]


def emit(out, name, w, h, rows):
    out.append('frame %s %d %d' % (name, w, h))
    g = grid_lines(rows)
    if g:
        x, y, lines = g
        out.append('grid %d %d' % (x, y))
        out.extend('  ' + ln for ln in lines)
        out.append('end')
    out.append('')


def main():
    out = ['# The people of Quillmoor: for each "npc_N", the map figure in two halves',
           '# ("_T" upper, "_B" lower; "_small" for 64-pixel tiles) and the portrait',
           '# "_face". The upper half breathes: its second frame sits one pixel lower.',
           '# Written by people.py from the traits listed there.', '',
           '# Packed without their clear borders (each keeps its canvas, so it draws in place).',
           'trim npc_', '']
    for nid in sorted(PEOPLE):
        p = PEOPLE[nid]
        name = 'npc_%d' % nid
        # 96-pixel tiles: people stand as tall as the player (a third larger than the figure
        # space), 64 wide. The lower half is 64 x 64, from 14 pixels below the tile centre
        # to the seam 50 above it (feet 10 below the centre); the upper half is 64 x 128,
        # centred 82 above the tile centre as the lower half is centred 18 above it, so it
        # reaches 146 up and its lowest 32 rows, behind the lower half, stay clear.
        big = Canvas(64, 160, 32, 156, 4.0 / 3.0)
        draw_person(big, p)
        big.thicken(2)
        # 64-pixel tiles: the same third larger, 40 wide, upper 88 and lower 40 high, seam 22
        # above the centre, feet 16 below.
        small = Canvas(40, 128, 20, 126, 8.0 / 9.0)
        draw_person(small, p)
        small.thicken(1)
        face = Canvas(48, 48, 24, 22 + HEAD_U * 1.5, 1.5)
        draw_person(face, p, portrait=True)
        out.append('# %s' % name)
        upper = big.crop_rows(0, 96) + [['.'] * 64 for _ in range(32)]
        emit(out, name + '_T_001', 64, 128, upper)
        emit(out, name + '_T_002', 64, 128, breathe(upper))
        emit(out, name + '_B', 64, 64, big.crop_rows(96, 160))
        emit(out, name + '_T_small_001', 40, 88, small.crop_rows(0, 88))
        emit(out, name + '_T_small_002', 40, 88, breathe(small.crop_rows(0, 88)))
        emit(out, name + '_B_small', 40, 40, small.crop_rows(88, 128))
        fr = face.crop_rows(0, 48)
        out.append('frame %s_face 48 48' % name)
        out.append('  fill %s' % FACE_BACK.get(land_of(nid), 'mist'))
        out.append('  outline 0 0 48 48 ink')
        g = grid_lines(fr)
        x, y, lines = g
        out.append('grid %d %d' % (x, y))
        out.extend('  ' + ln for ln in lines)
        out.append('end')
        out.append('  outline 0 0 48 48 ink')
        out.append('')
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), 'people.art'), 'w') as f:
        f.write('\n'.join(out))


FACE_BACK = {'home': 'sand', 'future': 'sky', 'stone': 'leaf', 'medieval': 'parchment', 'north': 'mist'}
LANDS = {
    'home': [0, 57, 58, 59, 60, 61],
    'future': [1, 2, 3, 4, 5, 6, 23, 31, 32, 33, 34, 35, 36, 63],
    'stone': [7, 8, 9, 10, 11, 37, 38, 39, 40, 41],
    'north': [25, 26, 27, 28, 29, 30, 52, 53, 54, 55, 56],
}


def land_of(nid):
    for land, ids in LANDS.items():
        if nid in ids:
            return land
    return 'medieval'


if __name__ == '__main__':
    main()
