#!/usr/bin/env python3
"""Draws the game's icon: an axe on a round badge in the menus' colours, written as a PNG.

    python3 tools/icon/make_icon.py OUTPUT.png [SIZE]

Everything is drawn here from distance functions (no outside images), with each edge smoothed
over one pixel, so the same script gives the same file every time.
"""
import math
import struct
import sys
import zlib

BACKGROUND = (0x1B, 0x1F, 0x2A)  # the menus' backdrop
ACCENT = (0xF5, 0xA6, 0x23)      # the title's orange
FRAME = (0x3A, 0x40, 0x52)       # bar frames and panels
STEEL = (0xC8, 0xCC, 0xD6)
EDGE = (0xF4, 0xF6, 0xFA)
WOOD = (0x9A, 0x62, 0x33)
WOOD_DARK = (0x6B, 0x42, 0x22)


def coverage(distance):
    """How much of a pixel a shape covers, from the signed distance of its centre (negative inside)."""
    return min(1.0, max(0.0, 0.5 - distance))


def disc(x, y, cx, cy, r):
    return math.hypot(x - cx, y - cy) - r


def capsule(x, y, ax, ay, bx, by, r):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - ax - t * dx, y - ay - t * dy) - r


def convex(x, y, points):
    """Distance to a convex polygon given clockwise in screen space (close enough near its edges)."""
    d = -1e9
    for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
        ex, ey = bx - ax, by - ay
        length = math.hypot(ex, ey)
        d = max(d, ((x - ax) * ey - (y - ay) * ex) / length)
    return d


def blend(under, over, amount):
    return tuple(u + (o - u) * amount for u, o in zip(under, over))


def draw(size):
    s = size / 256.0  # the drawing is laid out on a 256 grid
    c = 128 * s
    # The axe leans to the right: the handle runs from bottom left to top right, the head hangs
    # off its top end towards the upper left.
    hx0, hy0, hx1, hy1 = 78 * s, 200 * s, 168 * s, 60 * s
    ux, uy = (hx1 - hx0), (hy1 - hy0)
    length = math.hypot(ux, uy)
    ux, uy = ux / length, uy / length          # along the handle, towards the head
    vx, vy = uy, -ux                           # across it, towards the blade side (upper left)

    def at(u, v):
        """A point in the head's frame: u along the handle from its top end, v across it."""
        return (hx1 + ux * u * s + vx * v * s, hy1 + uy * u * s + vy * v * s)

    blade = [at(14, -6), at(-30, -6), at(-52, -64), at(34, -64)]
    blade.reverse()  # clockwise on screen
    edge_centre = at(-9, 38)
    edge_radius = 108 * s
    poll = [at(12, 4), at(12, 20), at(-22, 20), at(-22, 4)]
    poll.reverse()

    rows = []
    for j in range(size):
        row = bytearray([0])
        y = j + 0.5
        for i in range(size):
            x = i + 0.5
            colour, alpha = BACKGROUND, 0.0
            badge = disc(x, y, c, c, 122 * s)
            alpha = coverage(badge)
            colour = blend(FRAME, BACKGROUND, coverage(disc(x, y, c, c + 4 * s, 108 * s)))
            colour = blend(colour, ACCENT, coverage(max(badge, -disc(x, y, c, c, 110 * s))))
            # A soft shadow under the axe, then the handle, the back of the head and the blade.
            shadow = capsule(x - 5 * s, y - 6 * s, hx0, hy0, hx1, hy1, 13 * s)
            colour = blend(colour, (0, 0, 0), 0.35 * coverage(shadow / (3 * s)) * (badge < 0))
            handle = capsule(x, y, hx0, hy0, hx1 + ux * 10 * s, hy1 + uy * 10 * s, 10 * s)
            colour = blend(colour, WOOD_DARK, coverage(handle))
            colour = blend(colour, WOOD, coverage(handle + 3 * s))
            colour = blend(colour, FRAME, coverage(convex(x, y, poll)))
            head = max(convex(x, y, blade), disc(x, y, *edge_centre, edge_radius))
            colour = blend(colour, FRAME, coverage(head))
            colour = blend(colour, STEEL, coverage(head + 3 * s))
            cutting = max(head + 3 * s, edge_radius - 14 * s - math.hypot(x - edge_centre[0], y - edge_centre[1]))
            colour = blend(colour, EDGE, coverage(cutting))
            row += bytes(round(v) for v in colour) + bytes([round(255 * alpha)])
        rows.append(bytes(row))
    return b"".join(rows)


def png(size, pixels):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b"")


def main(argv):
    if len(argv) not in (2, 3):
        sys.exit("usage: make_icon.py OUTPUT.png [SIZE]")
    size = int(argv[2]) if len(argv) == 3 else 256
    if not 16 <= size <= 1024:
        sys.exit(f"make_icon.py: the size {size} is not between 16 and 1024")
    with open(argv[1], "wb") as out:
        out.write(png(size, draw(size)))


if __name__ == "__main__":
    main(sys.argv)
