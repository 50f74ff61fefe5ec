#!/usr/bin/env python3
# Draws the program icon (app/resources/kelvray.ico) and the window's picture
# (app/resources/picture.bmp); both outputs are committed, so run this only to change the art.
"""Usage: tools/make_art.py [--preview DIR]

With --preview, PNG copies of every image (enlarged, on light and dark grounds) go to DIR
so the art can be looked at without a Windows icon viewer. Standard library only.
"""

import math
import os
import struct
import sys
import zlib

# ---------------------------------------------------------------------------------------------
# Shapes are signed distance functions (negative inside) with a bounding box. The rasteriser
# supersamples only the pixels near an edge: a distance that is a lower bound on the true one
# tells it where a pixel is wholly inside or wholly outside.


class Shape:
    def __init__(self, sdf, box):
        self.sdf = sdf
        self.box = box  # x0, y0, x1, y1


def circle(cx, cy, r):
    return Shape(lambda x, y: math.hypot(x - cx, y - cy) - r, (cx - r, cy - r, cx + r, cy + r))


def ellipse(cx, cy, rx, ry):
    k = min(rx, ry)
    return Shape(lambda x, y: (math.hypot((x - cx) / rx, (y - cy) / ry) - 1.0) * k,
                 (cx - rx, cy - ry, cx + rx, cy + ry))


def rect(x0, y0, x1, y1, r=0.0):
    cx, cy, hx, hy = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2
    r = min(r, hx, hy)

    def sdf(x, y):
        qx = abs(x - cx) - hx + r
        qy = abs(y - cy) - hy + r
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r

    return Shape(sdf, (x0, y0, x1, y1))


def segment(ax, ay, bx, by, width):
    """A stroke with round caps from a to b."""
    dx, dy = bx - ax, by - ay
    ll = dx * dx + dy * dy or 1e-12
    h = width / 2

    def sdf(x, y):
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / ll))
        return math.hypot(x - ax - t * dx, y - ay - t * dy) - h

    return Shape(sdf, (min(ax, bx) - h, min(ay, by) - h, max(ax, bx) + h, max(ay, by) + h))


def intersect(a, b):
    box = (max(a.box[0], b.box[0]), max(a.box[1], b.box[1]),
           min(a.box[2], b.box[2]), min(a.box[3], b.box[3]))
    return Shape(lambda x, y: max(a.sdf(x, y), b.sdf(x, y)), box)


def subtract(a, b):
    return Shape(lambda x, y: max(a.sdf(x, y), -b.sdf(x, y)), a.box)


def inset(a, d):
    """The shape shrunk by d (grown when d is negative)."""
    box = (a.box[0] + d, a.box[1] + d, a.box[2] - d, a.box[3] - d)
    return Shape(lambda x, y: a.sdf(x, y) + d, box)


def ring(a, width):
    """A band of the given width along the inside of a shape's edge."""
    return subtract(a, inset(a, width))


# ---------------------------------------------------------------------------------------------
# Paints give a straight (not premultiplied) RGBA colour, each channel 0..1, at a point.


def rgb(text, alpha=1.0):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) / 255.0 for i in (0, 2, 4)) + (alpha,)


def mix(c0, c1, t):
    t = max(0.0, min(1.0, t))
    return tuple(a + (b - a) * t for a, b in zip(c0, c1))


def solid(colour):
    return lambda x, y: colour


def linear(x0, y0, c0, x1, y1, c1):
    dx, dy = x1 - x0, y1 - y0
    ll = dx * dx + dy * dy
    return lambda x, y: mix(c0, c1, ((x - x0) * dx + (y - y0) * dy) / ll)


def radial(cx, cy, r, c0, c1):
    return lambda x, y: mix(c0, c1, math.hypot(x - cx, y - cy) / r)


class Canvas:
    """Premultiplied RGBA floats, row 0 at the top."""

    def __init__(self, width, height, samples):
        self.w, self.h, self.samples = width, height, samples
        self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]

    def _coverage(self, sdf, x, y):
        d = sdf(x + 0.5, y + 0.5)
        if d >= 0.72:
            return 0.0
        if d <= -0.72:
            return 1.0
        n = self.samples
        hits = 0
        for j in range(n):
            sy = y + (j + 0.5) / n
            for i in range(n):
                if sdf(x + (i + 0.5) / n, sy) <= 0.0:
                    hits += 1
        return hits / (n * n)

    def _pixels(self, shape):
        x0, y0, x1, y1 = shape.box
        for y in range(max(0, int(math.floor(y0)) - 1), min(self.h, int(math.ceil(y1)) + 1)):
            for x in range(max(0, int(math.floor(x0)) - 1), min(self.w, int(math.ceil(x1)) + 1)):
                yield x, y

    def fill(self, shape, paint, opacity=1.0, soft=0.0):
        """Paints a shape; soft > 0 blurs its edge over that many pixels (for shadows)."""
        if soft > 0:
            grown = inset(shape, -soft)
            shape = Shape(shape.sdf, grown.box)
        for x, y in self._pixels(shape):
            if soft > 0:
                t = max(0.0, min(1.0, 0.5 - shape.sdf(x + 0.5, y + 0.5) / soft))
                cov = t * t * (3 - 2 * t)
            else:
                cov = self._coverage(shape.sdf, x, y)
            if cov <= 0.0:
                continue
            r, g, b, a = paint(x + 0.5, y + 0.5)
            a *= cov * opacity
            p = self.px[y * self.w + x]
            k = 1.0 - a
            p[0] = r * a + p[0] * k
            p[1] = g * a + p[1] * k
            p[2] = b * a + p[2] * k
            p[3] = a + p[3] * k

    def erase(self, shape):
        for x, y in self._pixels(shape):
            cov = self._coverage(shape.sdf, x, y)
            if cov > 0.0:
                p = self.px[y * self.w + x]
                for i in range(4):
                    p[i] *= 1.0 - cov

    def rgba8(self):
        """Straight-alpha 8-bit RGBA tuples, top row first."""
        out = []
        for r, g, b, a in self.px:
            if a <= 1e-6:
                out.append((0, 0, 0, 0))
                continue
            straight = (r / a, g / a, b / a, a)
            out.append(tuple(int(round(max(0.0, min(1.0, c)) * 255)) for c in straight))
        return out


# ---------------------------------------------------------------------------------------------
# The icon: an archive box with a clock in front of its lower right corner. Every size has its
# own measurements, set on whole pixels so that edges stay sharp at 16 and 32 pixels.

ICON_GEOMETRY = {
    # lid and body (x0, y0, x1, y1), corner radius, outline width, handle slot (with its radius),
    # clock centre and radius, gap around the clock, clock rim width, hand widths and lengths
    16: dict(lid=(0, 1, 13, 5), body=(1, 4, 12, 14), corner=1.0, line=1.0,
             slot=(3, 7, 6, 8, 0.0), clock=(11.5, 11.5, 4.5), gap=1.0, rim=1.0,
             hour=(1.0, 2.5), minute=(1.0, 3.5), ticks=False, dot=0.0),
    32: dict(lid=(1, 4, 26, 12), body=(3, 11, 24, 28), corner=1.5, line=1.0,
             slot=(7, 14, 15, 17, 1.5), clock=(24, 24, 8), gap=1.5, rim=1.5,
             hour=(2.0, 4.0), minute=(2.0, 5.5), ticks=False, dot=1.5),
    48: dict(lid=(2, 6, 39, 17), body=(4, 16, 37, 42), corner=2.5, line=1.5,
             slot=(13, 20, 25, 24, 2.0), clock=(35, 35, 12.5), gap=2.0, rim=2.0,
             hour=(2.25, 5.5), minute=(2.0, 8.75), ticks=True, dot=1.75),
    # The sizes that scaled displays ask for: 20 and 24 (small icons at 125 and 150 %), 40
    # (large icons at 125 %), 64 and 256 (Explorer's larger views).
    20: dict(lid=(0, 1, 16, 6), body=(1, 5, 15, 18), corner=1.0, line=1.0,
             slot=(4, 8, 8, 9, 0.0), clock=(14.5, 14.5, 5.5), gap=1.0, rim=1.0,
             hour=(1.0, 3.0), minute=(1.0, 4.0), ticks=False, dot=0.0),
    24: dict(lid=(1, 3, 19, 9), body=(2, 8, 18, 21), corner=1.0, line=1.0,
             slot=(5, 11, 11, 13, 1.0), clock=(18, 18, 6), gap=1.0, rim=1.0,
             hour=(2.0, 3.0), minute=(2.0, 4.0), ticks=False, dot=1.0),
    40: dict(lid=(1, 5, 33, 15), body=(4, 14, 30, 35), corner=2.0, line=1.0,
             slot=(9, 18, 19, 21, 2.0), clock=(30, 30, 10), gap=2.0, rim=2.0,
             hour=(2.0, 4.5), minute=(2.0, 7.0), ticks=False, dot=1.5),
}


def scaled_geometry(base, size):
    """The geometry of the base size enlarged to a larger size: smooth enough there that
    edges need not sit on whole pixels."""
    k = size / base
    g = ICON_GEOMETRY[base]

    def scale(value):
        return tuple(v * k for v in value) if isinstance(value, tuple) else value * k

    out = {name: (value if isinstance(value, bool) else scale(value)) for name, value in g.items()}
    out["detail"] = k  # the ticks and the lid's shine grow with the drawing
    return out


ICON_GEOMETRY[64] = scaled_geometry(48, 64)
ICON_GEOMETRY[256] = scaled_geometry(48, 256)

# Each ink of the drawing: its colour (or gradient ends) in full colour and its colour in the
# standard 16-colour palette; the 16-colour image is drawn with the second and then quantised.
INKS = {
    "box_line": ("#1b4279", "#000080"),
    "lid_top": ("#78b4f2", "#0000ff"),
    "lid_bottom": ("#4f8fe2", "#0000ff"),
    "lid_shine": ("#a9d0fa", "#0000ff"),
    "body_top": ("#3f80d8", "#0000ff"),
    "body_bottom": ("#2a5fb3", "#0000ff"),
    "slot": ("#173a6b", "#000080"),
    "rim": ("#27313d", "#000000"),
    "face_top": ("#ffffff", "#ffffff"),
    "face_bottom": ("#e3e9f1", "#ffffff"),
    "hand": ("#27313d", "#000000"),
    "tick": ("#8a96a6", "#808080"),
    "dot": ("#e2512c", "#ff0000"),
}


def draw_icon(size, vga, samples=16):
    g = ICON_GEOMETRY[size]
    ink = {name: rgb(pair[1] if vga else pair[0]) for name, pair in INKS.items()}
    c = Canvas(size, size, samples)
    line, corner = g["line"], g["corner"]

    lid = rect(*g["lid"], r=corner)
    body = rect(*g["body"], r=corner)
    lx0, ly0, lx1, ly1 = g["lid"]
    by0, by1 = g["body"][1], g["body"][3]
    c.fill(body, solid(ink["box_line"]))
    c.fill(inset(body, line), linear(0, by0, ink["body_top"], 0, by1, ink["body_bottom"]))
    c.fill(rect(*g["slot"]), solid(ink["slot"]))
    c.fill(lid, solid(ink["box_line"]))
    c.fill(inset(lid, line), linear(0, ly0, ink["lid_top"], 0, ly1, ink["lid_bottom"]))
    detail = g.get("detail", 1.0)
    if size >= 32:
        shine = rect(lx0 + line + corner, ly0 + line, lx1 - line - corner, ly0 + line + detail)
        c.fill(shine, solid(ink["lid_shine"]), opacity=0.8)

    cx, cy, r = g["clock"]
    c.erase(circle(cx, cy, r + g["gap"]))
    face = circle(cx, cy, r)
    c.fill(face, solid(ink["rim"]))
    c.fill(inset(face, g["rim"]), linear(0, cy - r, ink["face_top"], 0, cy + r, ink["face_bottom"]))
    if g["ticks"]:
        for k in range(12):
            a = k * math.pi / 6
            inner = r - g["rim"] - (2.6 if k % 3 == 0 else 1.8) * detail
            outer = r - g["rim"] - 0.9 * detail
            width = (1.5 if k % 3 == 0 else 1.0) * detail
            c.fill(segment(cx + inner * math.sin(a), cy - inner * math.cos(a),
                           cx + outer * math.sin(a), cy - outer * math.cos(a), width),
                   solid(ink["tick"] if k % 3 else ink["hand"]))
    # Hands at three o'clock: the hour hand lies on a pixel row and the minute hand on a
    # column, so both stay sharp even at 16 pixels.
    hw, hl = g["hour"]
    mw, ml = g["minute"]
    c.fill(segment(cx, cy, cx + hl, cy, hw), solid(ink["hand"]))
    c.fill(segment(cx, cy, cx, cy - ml, mw), solid(ink["hand"]))
    if g["dot"]:
        c.fill(circle(cx, cy, g["dot"]), solid(ink["dot"]))
    return c.rgba8()


# ---------------------------------------------------------------------------------------------
# The picture beside the form: the same archive box in front of a large clock, on a calm
# evening sky that fades to a light floor.

PICTURE_SIZE = 206


def clock_hand(cx, cy, hours, length, width, tail=0.0):
    a = hours * math.pi / 6
    s, c = math.sin(a), math.cos(a)
    return segment(cx - tail * s, cy + tail * c, cx + length * s, cy - length * c, width)


def draw_picture(samples=8):
    n = PICTURE_SIZE
    c = Canvas(n, n, samples)
    sky = (rgb("#9fb4dc"), rgb("#dbe3f1"), rgb("#f3ece6"))
    c.fill(rect(0, 0, n, n), lambda x, y: mix(sky[0], sky[1], y / 120) if y < 120
           else mix(sky[1], sky[2], (y - 120) / 40))
    floor_y = 166
    c.fill(rect(0, floor_y, n, n), linear(0, floor_y, rgb("#e2e2e8"), 0, n, rgb("#cfd3de")))
    c.fill(rect(0, floor_y, n, floor_y + 1), solid(rgb("#ffffff", 0.6)))

    # A crescent moon and a few stars: the program's day ends in the evening.
    moon = subtract(circle(38, 36, 15), circle(46, 31, 13))
    c.fill(circle(38, 36, 15), solid(rgb("#fff6d8", 0.35)), soft=18)
    c.fill(moon, linear(0, 21, rgb("#fffbea"), 0, 51, rgb("#f6e3a6")))
    for sx, sy, sr in ((74, 22, 1.6), (20, 78, 1.2), (86, 50, 1.0), (12, 16, 1.0), (190, 14, 1.3)):
        c.fill(circle(sx, sy, sr), solid(rgb("#ffffff", 0.9)))
        c.fill(circle(sx, sy, sr * 2.5), solid(rgb("#ffffff", 0.25)), soft=4)

    # The clock, standing behind the box.
    cx, cy, r = 134, 86, 56
    c.fill(circle(cx + 3, cy + 6, r), solid(rgb("#203a66", 0.28)), soft=14)
    c.fill(circle(cx, cy, r), linear(0, cy - r, rgb("#4a6a94"), 0, cy + r, rgb("#2c4466")))
    c.fill(circle(cx, cy, r - 2), linear(0, cy - r, rgb("#5d7fab"), 0, cy + r, rgb("#34507a")))
    face = circle(cx, cy, r - 7)
    c.fill(face, radial(cx - 14, cy - 18, 2 * r, rgb("#ffffff"), rgb("#dfe6ef")))
    c.fill(ring(face, 2.5), solid(rgb("#1f3350", 0.18)))
    for k in range(60):
        a = k * math.pi / 30
        major = k % 5 == 0
        outer = r - 9.5
        inner = outer - (9 if k % 15 == 0 else 6 if major else 3)
        sx, sy = math.sin(a), -math.cos(a)
        c.fill(segment(cx + inner * sx, cy + inner * sy, cx + outer * sx, cy + outer * sy,
                       3.0 if k % 15 == 0 else 2.2 if major else 1.0),
               solid(rgb("#2c3a4e" if major else "#9aa6b6")))
    hand_shadow = rgb("#1f3350", 0.22)
    for dx, dy, paint in ((1.5, 2.5, solid(hand_shadow)), (0, 0, None)):
        hour = clock_hand(cx + dx, cy + dy, 10 + 8 / 60, 25, 5.5, tail=6)
        minute = clock_hand(cx + dx, cy + dy, 8 / 5, 38, 3.8, tail=8)
        c.fill(hour, paint or solid(rgb("#27313d")))
        c.fill(minute, paint or solid(rgb("#27313d")))
    c.fill(clock_hand(cx, cy, 40 / 5, 42, 1.4, tail=12), solid(rgb("#e2512c")))
    c.fill(circle(cx, cy, 4.2), solid(rgb("#e2512c")))
    c.fill(circle(cx, cy, 1.6), solid(rgb("#ffffff")))

    # The archive box in front, on the floor, with its shadow.
    c.fill(ellipse(80, 189, 60, 5), solid(rgb("#1c2a44", 0.4)), soft=9)
    line = rgb("#1b4279")
    lid = rect(16, 110, 144, 136, r=6)
    body = rect(24, 131, 136, 190, r=6)
    c.fill(body, solid(line))
    c.fill(inset(body, 2.5), linear(0, 131, rgb("#4386dd"), 0, 190, rgb("#2a5fb3")))
    # The body's right part turns away from the light.
    c.fill(intersect(inset(body, 2.5), rect(118, 120, 140, 200)), solid(rgb("#10284d", 0.22)))
    c.fill(rect(62, 142, 98, 153, r=5.5), solid(rgb("#173a6b")))
    c.fill(rect(63, 146, 97, 153, r=4.5), solid(rgb("#0e2547")))
    label = rect(56, 161, 104, 181, r=2.5)
    c.fill(label, solid(rgb("#f7f4ea")))
    c.fill(ring(label, 1.2), solid(rgb("#1b4279", 0.35)))
    for ly, lx1 in ((167, 96), (174, 86)):
        c.fill(rect(63, ly, lx1, ly + 2.2, r=1.1), solid(rgb("#8a96a6")))
    c.fill(lid, solid(line))
    c.fill(inset(lid, 2.5), linear(0, 110, rgb("#7ab6f3"), 0, 136, rgb("#4d8de0")))
    c.fill(rect(24, 114, 136, 117, r=1.5), solid(rgb("#cfe6ff", 0.55)))
    c.fill(rect(18.5, 129, 141.5, 133.5), solid(rgb("#10284d", 0.18)))
    return c.rgba8()


# ---------------------------------------------------------------------------------------------
# Palettes and quantisation.

VGA_PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]


def nearest(palette, colour):
    r, g, b = colour[:3]
    best, best_d = 0, None
    for i, (pr, pg, pb) in enumerate(palette):
        # Weighted like the eye: green counts most, blue least.
        d = 3 * (r - pr) ** 2 + 4 * (g - pg) ** 2 + 2 * (b - pb) ** 2
        if best_d is None or d < best_d:
            best, best_d = i, d
    return best


def median_cut(colours, count):
    """At most `count` representative colours of a list of RGB tuples."""
    boxes = [list(colours)]
    while len(boxes) < count:
        # Split the box whose widest channel spans the most, weighted by its pixel count.
        def spread(box):
            ranges = [max(c[i] for c in box) - min(c[i] for c in box) for i in range(3)]
            return max(ranges) * math.sqrt(len(box)), ranges.index(max(ranges))

        scored = [(spread(b), i) for i, b in enumerate(boxes) if len(set(b)) > 1]
        if not scored:
            break
        ((_, channel), index) = max(scored)
        box = sorted(boxes.pop(index), key=lambda c: c[channel])
        half = len(box) // 2
        while 0 < half < len(box) and box[half][channel] == box[half - 1][channel]:
            half += 1
        if half >= len(box):
            half = len(box) // 2
            while half > 0 and box[half][channel] == box[half - 1][channel]:
                half -= 1
        boxes += [box[:half], box[half:]]
    return [tuple(int(round(sum(c[i] for c in b) / len(b))) for i in range(3)) for b in boxes]


def quantise(pixels, palette):
    """Palette indices, with transparent pixels (alpha below half) as index 0 (black)."""
    cache = {}
    out = []
    for p in pixels:
        if p[3] < 128:
            out.append(0)
            continue
        key = p[:3]
        if key not in cache:
            cache[key] = nearest(palette, key)
        out.append(cache[key])
    return out


def adaptive_palette(pixels):
    """256 entries: black first (the colour under the transparent parts), then the picture's."""
    opaque = [p[:3] for p in pixels if p[3] >= 128]
    colours = median_cut(opaque, 255)
    return [(0, 0, 0)] + colours + [(0, 0, 0)] * (255 - len(colours))


# ---------------------------------------------------------------------------------------------
# File formats.


def dib_rows(width, height, row_bytes):
    """Bottom-up rows, each padded to a multiple of four bytes."""
    pad = b"\0" * ((4 - len(row_bytes(0)) % 4) % 4)
    return b"".join(row_bytes(y) + pad for y in range(height - 1, -1, -1))


def pack_bits(values, bits):
    out = bytearray()
    acc, used = 0, 0
    for v in values:
        acc = (acc << bits) | v
        used += bits
        if used == 8:
            out.append(acc)
            acc, used = 0, 0
    if used:
        out.append(acc << (8 - used))
    return bytes(out)


def icon_image(size, bits, pixels, indices, palette):
    """One palette image of an icon file: header, palette, colour bits and the transparency
    mask. (The 32-bit images are PNG files.)"""
    colour = dib_rows(size, size, lambda y: pack_bits(indices[y * size:(y + 1) * size], bits))
    # The mask lets the screen through where the image is transparent; the colour bits there
    # are black, so the XOR step leaves the screen as it was.
    clear = [p[3] < 128 for p in pixels]
    mask = dib_rows(size, size, lambda y: pack_bits(map(int, clear[y * size:(y + 1) * size]), 1))
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, bits, 0, len(colour) + len(mask),
                         0, 0, len(palette), 0)
    table = b"".join(struct.pack("4B", b, g, r, 0) for r, g, b in palette)
    return header + table + colour + mask


# The classic nine images (three sizes in 4, 8 and 32 bits) and the sizes added for scaled
# displays, in 32 bits only: every Windows that kelvray runs on shows those in full colour.
CLASSIC_SIZES = (16, 32, 48)
SCALED_SIZES = (20, 24, 40, 64, 256)
# Every 32-bit image is stored as PNG, which Windows reads in icons since Vista (its own 256-pixel
# images are stored so): an eighth to a third of the bitmap's size, for the same pixels. The 16-
# and 256-colour images stay bitmaps with their masks, for the displays that ask for them.


def make_icon_images():
    """(size, bits, image bytes, preview RGBA) for every image of the icon."""
    images = []
    for size in CLASSIC_SIZES:
        full = draw_icon(size, vga=False)
        vga = draw_icon(size, vga=True)
        vga_idx = quantise(vga, VGA_PALETTE)
        vga_view = [VGA_PALETTE[i] + (0 if p[3] < 128 else 255,) for i, p in zip(vga_idx, vga)]
        images.append((size, 4, icon_image(size, 4, vga, vga_idx, VGA_PALETTE), vga_view))
        palette = adaptive_palette(full)
        idx = quantise(full, palette)
        view = [palette[i] + (0 if p[3] < 128 else 255,) for i, p in zip(idx, full)]
        images.append((size, 8, icon_image(size, 8, full, idx, palette), view))
        images.append((size, 32, png_file(size, size, full), full))
    for size in SCALED_SIZES:
        full = draw_icon(size, vga=False)
        images.append((size, 32, png_file(size, size, full), full))
    return images


def ico_file(images):
    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, bits, data, _ in images:
        # A width and height of 256 are written as 0.
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 16 if bits == 4 else 0, 0, 1, bits,
                           len(data), offset)
        offset += len(data)
    return out + b"".join(data for _, _, data, _ in images)


def bmp_file(width, height, pixels):
    """An uncompressed 8-bit bitmap of opaque RGB(A) pixels, with a palette of the picture's own
    256 colours: a third of the 24-bit file's size, and no difference that the eye can see in a
    picture drawn from a handful of gradients."""
    palette = median_cut([p[:3] for p in pixels], 256)
    palette += [(0, 0, 0)] * (256 - len(palette))
    indices = quantise(pixels, palette)
    colour = dib_rows(width, height, lambda y: bytes(indices[y * width:(y + 1) * width]))
    table = b"".join(struct.pack("4B", b, g, r, 0) for r, g, b in palette)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, len(colour), 3780, 3780, 256, 0)
    offset = 14 + len(info) + len(table)
    head = struct.pack("<2sIHHI", b"BM", offset + len(colour), 0, 0, offset)
    return head + info + table + colour


def png_file(width, height, pixels):
    raw = b"".join(b"\0" + b"".join(bytes(p) for p in pixels[y * width:(y + 1) * width])
                   for y in range(height))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    return (b"\x89PNG\r\n\x1a\n" +
            chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def main(argv):
    preview = None
    if len(argv) == 3 and argv[1] == "--preview":
        preview = argv[2]
    elif len(argv) != 1:
        sys.stderr.write(__doc__)
        return 2
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir)
    out_dir = os.path.join(root, "app", "resources")
    os.makedirs(out_dir, exist_ok=True)

    images = make_icon_images()
    with open(os.path.join(out_dir, "kelvray.ico"), "wb") as f:
        f.write(ico_file(images))
    picture = draw_picture()
    with open(os.path.join(out_dir, "picture.bmp"), "wb") as f:
        f.write(bmp_file(PICTURE_SIZE, PICTURE_SIZE, picture))
    if preview:
        os.makedirs(preview, exist_ok=True)
        for size, bits, _, view in images:
            write_preview(os.path.join(preview, "icon-%d-%d.png" % (size, bits)), size, view)
        write_preview(os.path.join(preview, "picture.png"), PICTURE_SIZE, picture, scale=2,
                      grounds=[(240, 240, 240)])
    return 0


def write_preview(path, size, view, scale=None, grounds=None):
    """The image enlarged, on light and dark grounds."""
    scale = scale or max(1, 192 // size)
    grounds = grounds or [(240, 240, 240), (212, 208, 200), (40, 44, 52)]
    w, h = size * scale * len(grounds) + 8 * (len(grounds) + 1), size * scale + 16
    out = [(255, 255, 255, 255)] * (w * h)
    for k, ground in enumerate(grounds):
        ox = 8 + k * (size * scale + 8)
        for y in range(size * scale):
            for x in range(size * scale):
                r, g, b, a = view[(y // scale) * size + x // scale]
                t = a / 255.0
                out[(y + 8) * w + ox + x] = tuple(int(round(c * t + gc * (1 - t)))
                                                  for c, gc in zip((r, g, b), ground)) + (255,)
    with open(path, "wb") as f:
        f.write(png_file(w, h, out))


if __name__ == "__main__":
    sys.exit(main(sys.argv))
