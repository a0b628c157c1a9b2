#!/usr/bin/env python3
"""Draws the game's pictures as uncompressed PPM/PAM files.

    draw_pictures.py draw OUTDIR     write every picture into OUTDIR
    draw_pictures.py check IMGDIR DECODED_BACKGROUND
                                     check the finished files in IMGDIR;
                                     DECODED_BACKGROUND is IMGDIR/fons.jpg
                                     decoded to a PPM, as the screen shows it
    draw_pictures.py icon OUTDIR     write the desktop icon's 16x16 drawing

tools/make-pictures.sh runs both and has ImageMagick turn the drawings into
the PNG and JPEG files under img/; tools/make-desktop-icons.sh scales the
icon up for the desktop menu. Standard library only.

Screen layout the pictures are drawn around (320x240):
  - the white playfield is (85, 5, 230, 230), repainted by the game each frame;
  - the score digits sit at (15..59, 80..109), the best digits at
    (15..59, 180..209), 15x30 each, drawn over the background and never
    erased, so the digit pictures share the panel colour behind them.
"""

import math
import os
import sys

# --- colours ------------------------------------------------------------
# The flat colours sit in the middle of an RGB565 step (red and blue at
# 8k+4, green at 4k+2), so a JPEG's rounding by a level or two still maps
# them to the same 16-bit pixel on the screen.
BACKDROP = (12, 18, 36)          # the border around everything
BACKDROP_DOT = (20, 30, 52)      # faint dot grid on the border
PANEL = (28, 42, 76)             # behind the score digits; also the digits' own background
PANEL_EDGE = (92, 130, 196)      # panel outline
FRAME_LIGHT = (132, 170, 236)    # bevel around the playfield
FRAME_DARK = (4, 6, 12)
WHITE = (255, 255, 255)
TARGET_GREY = (140, 140, 140)
LABEL = (188, 206, 240)
DIGIT_TOP = (255, 232, 120)
DIGIT_BOTTOM = (255, 156, 36)
TITLE_TOP = (120, 200, 255)
TITLE_BOTTOM = (44, 112, 240)
SHADOW = (0, 0, 0)

ENEMY_BASE = (236, 64, 28)
PLAYER_BASE = (40, 112, 244)

PLAYFIELD = (85, 5, 230, 230)
SCORE_DIGITS = (15, 80)
BEST_DIGITS = (15, 180)
DIGIT_W, DIGIT_H = 15, 30


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def vertical_gradient(top, bottom, y0, y1):
    def colour(_x, y):
        t = 0.0 if y1 <= y0 else min(1.0, max(0.0, (y - y0) / (y1 - y0)))
        return mix(top, bottom, t)
    return colour


def solid(c):
    return lambda _x, _y: c


# --- canvas -------------------------------------------------------------
class Canvas:
    """RGBA floats, straight (not premultiplied) alpha."""

    def __init__(self, w, h, fill=(0, 0, 0), alpha=1.0):
        self.w, self.h = w, h
        self.px = [[float(fill[0]), float(fill[1]), float(fill[2]), alpha] for _ in range(w * h)]

    def blend(self, x, y, colour, cover):
        if cover <= 0 or not (0 <= x < self.w and 0 <= y < self.h):
            return
        p = self.px[y * self.w + x]
        out_a = cover + p[3] * (1 - cover)
        if out_a <= 0:
            return
        for i in range(3):
            p[i] = (colour[i] * cover + p[i] * p[3] * (1 - cover)) / out_a
        p[3] = out_a

    def fill_rect(self, x, y, w, h, colour):
        paint = colour if callable(colour) else solid(colour)
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                self.blend(xx, yy, paint(xx, yy), 1.0)

    def shape(self, inside, box, colour, samples=6):
        """Anti-aliased fill of the region where inside(x, y) holds.

        Pixel (i, j) covers [i, i+1) x [j, j+1); coverage is measured on a
        samples x samples grid inside it."""
        paint = colour if callable(colour) else solid(colour)
        x0, y0, x1, y1 = box
        step = 1.0 / samples
        for j in range(max(0, int(math.floor(y0))), min(self.h, int(math.ceil(y1)))):
            for i in range(max(0, int(math.floor(x0))), min(self.w, int(math.ceil(x1)))):
                hits = 0
                for sy in range(samples):
                    for sx in range(samples):
                        if inside(i + (sx + 0.5) * step, j + (sy + 0.5) * step):
                            hits += 1
                if hits:
                    self.blend(i, j, paint(i + 0.5, j + 0.5), hits / (samples * samples))

    def rounded_rect(self, x, y, w, h, r, colour):
        def inside(px, py):
            dx = max(x + r - px, 0, px - (x + w - r))
            dy = max(y + r - py, 0, py - (y + h - r))
            return dx * dx + dy * dy <= r * r
        self.shape(inside, (x, y, x + w, y + h), colour)

    def pixel(self, x, y):
        p = self.px[y * self.w + x]
        return tuple(int(round(min(255.0, max(0.0, v)))) for v in p[:3])

    def write(self, path, with_alpha):
        def byte(v):
            return int(round(min(255.0, max(0.0, v))))
        data = bytearray()
        for p in self.px:
            data += bytes((byte(p[0]), byte(p[1]), byte(p[2])))
            if with_alpha:
                data.append(byte(p[3] * 255))
        with open(path, "wb") as f:
            if with_alpha:
                f.write(("P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\n"
                         "TUPLTYPE RGB_ALPHA\nENDHDR\n" % (self.w, self.h)).encode())
            else:
                f.write(("P6\n%d %d\n255\n" % (self.w, self.h)).encode())
            f.write(bytes(data))


# --- pixel font: 5x7, drawn at whole-number scales so it stays crisp ----
FONT = {
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "B": ["####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."],
    "C": [".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."],
    "D": ["####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
    "F": ["#####", "#....", "#....", "####.", "#....", "#....", "#...."],
    "G": [".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"],
    "I": [".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "K": ["#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"],
    "L": ["#....", "#....", "#....", "#....", "#....", "#....", "#####"],
    "M": ["#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"],
    "N": ["#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "P": ["####.", "#...#", "#...#", "####.", "#....", "#....", "#...."],
    "Q": [".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "S": [".####", "#....", "#....", ".###.", "....#", "....#", "####."],
    "T": ["#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."],
    "U": ["#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "V": ["#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
    "X": ["#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"],
    "Y": ["#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."],
    "0": [".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."],
    "1": ["..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."],
    "2": [".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"],
    "3": ["####.", "....#", "....#", ".###.", "....#", "....#", "####."],
    "4": ["...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."],
    "5": ["#####", "#....", "####.", "....#", "....#", "#...#", ".###."],
    "+": [".....", "..#..", "..#..", "#####", "..#..", "..#..", "....."],
    "/": ["....#", "....#", "...#.", "..#..", ".#...", "#....", "#...."],
    " ": [".....", ".....", ".....", ".....", ".....", ".....", "....."],
}
GLYPH_W, GLYPH_H = 5, 7


def text_width(text, scale):
    return len(text) * (GLYPH_W + 1) * scale - scale


def draw_text(canvas, text, x, y, scale, colour, shadow=None):
    """Pixel text with its top-left at (x, y); shadow is drawn one scale
    step down and right."""
    paint = colour if callable(colour) else solid(colour)
    layers = []
    if shadow is not None:
        layers.append((scale, solid(shadow)))
    layers.append((0, paint))
    for offset, fill in layers:
        for n, ch in enumerate(text):
            rows = FONT[ch]
            gx = x + n * (GLYPH_W + 1) * scale + offset
            for r, row in enumerate(rows):
                for c, bit in enumerate(row):
                    if bit == "#":
                        canvas.fill_rect(gx + c * scale, y + offset + r * scale, scale, scale, fill)


def draw_text_centred(canvas, text, cx, y, scale, colour, shadow=None):
    draw_text(canvas, text, int(round(cx - text_width(text, scale) / 2.0)), y, scale, colour, shadow)


# --- stroke drawing: round-pen lines and arcs, anti-aliased ------------
def arc(cx, cy, rx, ry, a0, a1, steps=24):
    """Polyline along an ellipse; angles in degrees, 0 = right, 90 = down."""
    pts = []
    for k in range(steps + 1):
        a = math.radians(a0 + (a1 - a0) * k / steps)
        pts.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
    return pts


def segments_of(paths):
    segs = []
    for path in paths:
        for a, b in zip(path, path[1:]):
            segs.append((a, b))
    return segs


def seg_dist2(px, py, a, b):
    ax, ay = a
    bx, by = b
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length2))
    qx, qy = ax + t * dx - px, ay + t * dy - py
    return qx * qx + qy * qy


def draw_strokes(canvas, paths, radius, colour, offset=(0.0, 0.0)):
    ox, oy = offset
    segs = [((a[0] + ox, a[1] + oy), (b[0] + ox, b[1] + oy)) for a, b in segments_of(paths)]
    xs = [p[0] for s in segs for p in s]
    ys = [p[1] for s in segs for p in s]
    box = (min(xs) - radius - 1, min(ys) - radius - 1, max(xs) + radius + 1, max(ys) + radius + 1)
    r2 = radius * radius

    def inside(px, py):
        for a, b in segs:
            if seg_dist2(px, py, a, b) <= r2:
                return True
        return False
    canvas.shape(inside, box, colour)


# Digit outlines in a 15x30 cell. Coordinates are pixel edges, so a pen of
# radius 1.5 centred on x = 3.5 covers columns 2..4 exactly.
L, R, T, B = 3.5, 11.5, 3.5, 26.5
DIGIT_PATHS = {
    0: [arc(7.5, T + 4, 4, 4, 180, 360) + arc(7.5, B - 4, 4, 4, 0, 180) + [(L, T + 4)]],
    1: [[(4.5, T + 3.5), (7.5, T), (7.5, B)], [(L, B), (R, B)]],
    2: [arc(7.5, T + 4.5, 4, 4.5, 180, 390) + [(L, B), (R, B)]],
    3: [arc(7.5, 9.25, 4, 5.75, -155, 90), arc(7.5, 20.75, 4, 5.75, -90, 155), [(5.5, 15), (7.5, 15)]],
    4: [[(9.5, B), (9.5, T), (L, 19.5), (R, 19.5)]],
    5: [[(R, T), (4.0, T), (4.0, 13.0)] + arc(7.5, 19.5, 4, 7, -125, 150)],
    6: [arc(7.5, 19.5, 4, 7, 0, 360), arc(8.5, 12, 5, 8.5, 180, 290), [(L, 12), (L, 19.5)]],
    7: [[(L, T), (R, T), (6.5, B)]],
    8: [arc(7.5, 9.25, 3.5, 5.75, 0, 360), arc(7.5, 20.75, 4, 5.75, 0, 360)],
    9: [arc(7.5, 10.5, 4, 7, 0, 360), arc(6.5, 18, 5, 8.5, 0, 110), [(R, 10.5), (R, 18)]],
}
DIGIT_PEN = 1.5


def draw_digit(value):
    c = Canvas(DIGIT_W, DIGIT_H, PANEL)
    paint = vertical_gradient(DIGIT_TOP, DIGIT_BOTTOM, T, B)
    draw_strokes(c, DIGIT_PATHS[value], DIGIT_PEN, paint)
    return c


# --- balls --------------------------------------------------------------
def draw_ball(size, base):
    """A shaded sphere filling the square, lit from the upper left, with a
    darker rim so it stands out on white as well as on the grey target."""
    c = Canvas(size, size, (0, 0, 0), alpha=0.0)
    radius = size / 2.0
    centre = size / 2.0
    light = (-0.55, -0.65, 0.52)
    norm = math.sqrt(sum(v * v for v in light))
    light = tuple(v / norm for v in light)
    half = (light[0], light[1], light[2] + 1.0)  # halfway to the viewer, for the highlight
    hnorm = math.sqrt(sum(v * v for v in half))
    half = tuple(v / hnorm for v in half)
    samples = 8
    for j in range(size):
        for i in range(size):
            acc = [0.0, 0.0, 0.0]
            hits = 0
            for sy in range(samples):
                for sx in range(samples):
                    x = (i + (sx + 0.5) / samples - centre) / radius
                    y = (j + (sy + 0.5) / samples - centre) / radius
                    d2 = x * x + y * y
                    if d2 > 1.0:
                        continue
                    z = math.sqrt(1.0 - d2)
                    diffuse = max(0.0, x * light[0] + y * light[1] + z * light[2])
                    specular = max(0.0, x * half[0] + y * half[1] + z * half[2]) ** 24
                    rim = 0.55 if d2 > 0.62 else 1.0
                    for k in range(3):
                        v = base[k] * (0.30 + 0.85 * diffuse) * rim + 255 * 0.75 * specular
                        acc[k] += min(255.0, v)
                    hits += 1
            if hits:
                p = c.px[j * size + i]
                p[0], p[1], p[2] = (acc[0] / hits, acc[1] / hits, acc[2] / hits)
                p[3] = hits / float(samples * samples)
    return c


# --- background ---------------------------------------------------------
PANEL_BOXES = [
    # (box x, y, w, h), label, label y
    ((4, 56, 68, 61), "SCORE", 62),
    ((4, 154, 68, 63), "BEST", 160),
]
COLUMN_CX = 37.5   # centre of the digit rows (15..59); labels and title line up on it


def draw_backdrop(c):
    for y in range(c.h):
        for x in range(c.w):
            p = c.px[y * c.w + x]
            dot = x % 6 == 2 and y % 6 == 2
            p[0], p[1], p[2] = BACKDROP_DOT if dot else BACKDROP


def draw_playfield_frame(c):
    x, y, w, h = PLAYFIELD
    c.rounded_rect(x - 4, y - 4, w + 8, h + 8, 3, FRAME_LIGHT)
    c.fill_rect(x - 2, y - 2, w + 4, h + 4, vertical_gradient((60, 84, 140), (28, 42, 76), y, y + h))
    c.fill_rect(x - 1, y - 1, w + 2, h + 2, FRAME_DARK)
    c.fill_rect(x, y, w, h, WHITE)


def draw_panel(c, box, label, label_y):
    x, y, w, h = box
    c.rounded_rect(x, y, w, h, 4, PANEL_EDGE)
    c.rounded_rect(x + 1, y + 1, w - 2, h - 2, 3, PANEL)
    draw_text_centred(c, label, COLUMN_CX, label_y, 2, LABEL, shadow=SHADOW)


def draw_title(c):
    # "swerve" in round strokes, lower case, x-height 13 px.
    top, bottom = 16.5, 29.5
    mid = (top + bottom) / 2
    h = bottom - top
    glyphs = {
        "s": (8, [arc(4.0, top + 3.25, 3.5, 3.25, -20, -270) + arc(4.0, bottom - 3.25, 3.5, 3.25, -90, 160)]),
        "w": (12, [[(0.5, top), (3.2, bottom), (6.0, top + 3.5), (8.8, bottom), (11.5, top)]]),
        "e": (9, [[(1.0, mid), (8.0, mid)] + arc(4.5, mid, 3.5, h / 2, 0, -320)]),
        "r": (7, [[(1.0, top), (1.0, bottom)], [(1.0, top + 5.5)] + arc(5.0, top + 5.0, 4.0, 5.0, 180, 300)]),
        "v": (10, [[(0.5, top), (5.0, bottom), (9.5, top)]]),
    }
    word = "swerve"
    gap = 2.0
    pen = 1.6
    total = sum(glyphs[ch][0] for ch in word) + gap * (len(word) - 1)
    x = COLUMN_CX - total / 2.0
    paint = vertical_gradient(TITLE_TOP, TITLE_BOTTOM, top - 1, bottom + 1)
    placed = []
    for ch in word:
        width, paths = glyphs[ch]
        placed.append([[(px + x, py) for px, py in path] for path in paths])
        x += width + gap
    for paths in placed:
        draw_strokes(c, paths, pen, SHADOW, offset=(1.0, 1.5))
    for paths in placed:
        draw_strokes(c, paths, pen, paint)


def draw_trail(c):
    """A swerving dotted path under the title, ending in the player's ball."""
    balls = []
    for k in range(9):
        t = k / 8.0
        x = 8 + t * 54
        y = 42 + 4.0 * math.sin(t * math.pi * 2.2)
        balls.append((x, y, 0.8 + 0.9 * t))
    for x, y, r in balls:
        c.shape(lambda px, py, x=x, y=y, r=r: (px - x) ** 2 + (py - y) ** 2 <= r * r,
                (x - r - 1, y - r - 1, x + r + 1, y + r + 1), mix(BACKDROP, PLAYER_BASE, 0.8))
    ball = draw_ball(10, PLAYER_BASE)
    paste(c, ball, 62, int(round(balls[-1][1])) - 5)


def paste(dst, src, x, y):
    for j in range(src.h):
        for i in range(src.w):
            p = src.px[j * src.w + i]
            dst.blend(x + i, y + j, p[:3], p[3])


def draw_legend(c):
    """Between the two panels: what the three things on the field are."""
    rows = [("YOU", "player"), ("+5", "target"), ("AVOID", "enemy")]
    y = 121
    for text, kind in rows:
        if kind == "player":
            paste(c, draw_ball(10, PLAYER_BASE), 10, y)
        elif kind == "target":
            c.fill_rect(10, y, 10, 10, TARGET_GREY)
        else:
            paste(c, draw_ball(8, ENEMY_BASE), 11, y + 1)
        draw_text(c, text, 26, y + 2, 1, LABEL)
        y += 10


def draw_background():
    c = Canvas(320, 240)
    draw_backdrop(c)
    draw_playfield_frame(c)
    draw_title(c)
    draw_trail(c)
    for box, label, label_y in PANEL_BOXES:
        draw_panel(c, box, label, label_y)
    draw_legend(c)
    return c


# --- game over ----------------------------------------------------------
EDGE = (200, 210, 228)  # the light rim of every drawn button


def draw_disc_button(c, cx, cy, rim, face, face_colours, letter, scale, letter_dy):
    """A round button: a light rim of radius rim around a face of radius
    face shaded from top to bottom, its letter centred."""
    c.shape(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= rim * rim, (cx - rim - 1, cy - rim - 1, cx + rim + 1, cy + rim + 1), EDGE)
    c.shape(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= face * face, (cx - face - 1, cy - face - 1, cx + face + 1, cy + face + 1),
            vertical_gradient(face_colours[0], face_colours[1], cy - face, cy + face))
    draw_text_centred(c, letter, cx, int(round(cy - letter_dy)), scale, WHITE)


def draw_label_button(c, cx, y, label, padding, height, radius):
    """A button with a word on it: a light rounded rim around a shaded face."""
    w = text_width(label, 1) + 2 * padding
    x = int(round(cx - w / 2.0))
    c.rounded_rect(x, y, w, height, radius, EDGE)
    c.rounded_rect(x + 1, y + 1, w - 2, 13, radius - 1, vertical_gradient((96, 104, 124), (60, 66, 84), y, y + 14))
    draw_text(c, label, x + padding, y + 4, 1, WHITE)


def draw_button(c, cx, cy, letter):
    """One of the console's face buttons: a large grey disc."""
    draw_disc_button(c, cx, cy, 11.0, 9.5, ((70, 78, 96), (34, 38, 50)), letter, 2, 7)


def draw_key(c, cx, y, label):
    draw_label_button(c, cx, y, label, 6, 17, 3)


def draw_pad_face_button(c, cx, cy, letter):
    """A pad's A button: a small green disc."""
    draw_disc_button(c, cx, cy, 8.5, 7.5, ((72, 176, 88), (36, 112, 52)), letter, 1, 3)


def draw_pad_pill(c, cx, y, label):
    """A pad's Start or Back button: a small pill."""
    draw_label_button(c, cx, y, label, 7, 15, 7)


def draw_choices(c, cx, y, items):
    """Things drawn side by side with OR between them, centred on cx;
    items are (width, draw(x_centre))."""
    gap = 5
    or_width = text_width("OR", 1)
    total = sum(w for w, _ in items) + (len(items) - 1) * (2 * gap + or_width)
    x = cx - total / 2.0
    for n, (w, draw) in enumerate(items):
        if n:
            draw_text(c, "OR", int(round(x + gap)), y, 1, LABEL)
            x += 2 * gap + or_width
        draw(x + w / 2.0)
        x += w


def draw_gameover():
    c = Canvas(320, 240)
    draw_backdrop(c)
    # Heading.
    heading = "GAME OVER"
    draw_text_centred(c, heading, 160, 22, 4, vertical_gradient((255, 196, 96), (236, 64, 28), 22, 50), shadow=SHADOW)
    c.fill_rect(40, 64, 240, 1, PANEL_EDGE)

    def key(label):
        return (text_width(label, 1) + 12, lambda x: draw_key(c, x, row_keys, label))

    def face(letter):
        return (17, lambda x: draw_pad_face_button(c, x, row_pad + 7, letter))

    def pill(label):
        return (text_width(label, 1) + 14, lambda x: draw_pad_pill(c, x, row_pad, label))

    # Two columns, next game and quit; a row each for the console's
    # buttons, the keyboard and a pad.
    row_console, row_keys, row_pad = 112, 150, 186
    columns = [(88, "NEXT GAME", "B", "BUTTON 13", [key("ENTER"), key("SPACE")], [face("A"), pill("START")]),
               (232, "QUIT", "X", "BUTTON 14", [key("ESCAPE")], [pill("BACK")])]
    for cx, action, letter, button_text, keys, pad in columns:
        draw_text_centred(c, action, cx, 76, 2, LABEL, shadow=SHADOW)
        draw_button(c, cx, row_console, letter)
        draw_text_centred(c, button_text, cx, row_console + 16, 1, LABEL)
        draw_choices(c, cx, row_keys + 5, keys)
        draw_choices(c, cx, row_pad + 4, pad)
    muted = (120, 136, 170)
    draw_text_centred(c, "GP2X", 18, row_console - 3, 1, muted)
    draw_text_centred(c, "KEYS", 18, row_keys + 5, 1, muted)
    draw_text_centred(c, "PAD", 18, row_pad + 4, 1, muted)
    return c


# --- desktop icon -------------------------------------------------------
ICON_SIZE = 16


def draw_icon():
    """The player's ball, 14 px across with a pixel of room around it: the
    smallest icon a menu shows, which the larger ones enlarge pixel for pixel."""
    c = Canvas(ICON_SIZE, ICON_SIZE, (0, 0, 0), alpha=0.0)
    paste(c, draw_ball(ICON_SIZE - 2, PLAYER_BASE), 1, 1)
    return c


# --- checks on the finished files --------------------------------------
def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    pos += 1
    w, h = int(fields[1]), int(fields[2])
    return w, h, data[pos:]


def rgb565(c):
    return (c[0] >> 3, c[1] >> 2, c[2] >> 3)


def check(imgdir, decoded_background):
    problems = []
    for name in ("fons.jpg", "gameover.jpg"):
        with open(os.path.join(imgdir, name), "rb") as f:
            head = f.read(11)
        if head[:2] != b"\xff\xd8" or head[6:11] != b"JFIF\0":
            problems.append("%s: first segment is not JFIF" % name)
    w, _h, data = read_ppm(decoded_background)
    want = rgb565(PANEL)
    for x0, y0 in (SCORE_DIGITS, BEST_DIGITS):
        for y in range(y0, y0 + DIGIT_H):
            for x in range(x0, x0 + 3 * DIGIT_W):
                off = 3 * (y * w + x)
                got = tuple(data[off:off + 3])
                if rgb565(got) != want:
                    problems.append("fons.jpg: (%d,%d) is %s, not the panel colour" % (x, y, got))
    for p in problems[:20]:
        print(p, file=sys.stderr)
    return not problems


def main(argv):
    if len(argv) == 3 and argv[1] == "draw":
        out = argv[2]
        draw_ball(8, ENEMY_BASE).write(os.path.join(out, "boles.pam"), True)
        draw_ball(10, PLAYER_BASE).write(os.path.join(out, "bola.pam"), True)
        for d in range(10):
            draw_digit(d).write(os.path.join(out, "%d.ppm" % d), False)
        draw_background().write(os.path.join(out, "fons.ppm"), False)
        draw_gameover().write(os.path.join(out, "gameover.ppm"), False)
        return 0
    if len(argv) == 3 and argv[1] == "icon":
        draw_icon().write(os.path.join(argv[2], "icon.pam"), True)
        return 0
    if len(argv) == 4 and argv[1] == "check":
        return 0 if check(argv[2], argv[3]) else 1
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
