#!/usr/bin/env python3
"""Writes the example looks shipped with Velora:

  warm-film.cube   a soft filmic S-curve with warm highlights, lifted blacks
                   and slightly muted colours (CUBE, values 0..1, 17 points)
  teal-orange.3dl  split toning: shadows pushed towards teal, highlights
                   towards orange, colours a little richer (3DL, 10-bit,
                   17 points)
  log-to-display.cube
                   a technical conversion of the kind cameras come with:
                   log-encoded footage to a display, with a tone curve and
                   the display's gamma, steep in the shadows (CUBE, 33
                   points): what the folding into 17 points costs most

Run it from anywhere; it writes beside itself. The output is deterministic,
so running it again reproduces the shipped files byte for byte.
"""
import math
import os

EDGE = 17
HERE = os.path.dirname(os.path.abspath(__file__))


def clamp(v):
    return min(max(v, 0.0), 1.0)


def luma(r, g, b):
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def s_curve(v):
    # Smoothstep blended with the identity: gentle contrast, ends fixed.
    return 0.55 * v + 0.45 * (v * v * (3.0 - 2.0 * v))


def warm_film(r, g, b):
    y = luma(r, g, b)
    # Mute colours by 20 %, then contrast, lifted blacks, warm highlights.
    r, g, b = (y + (c - y) * 0.8 for c in (r, g, b))
    r, g, b = (s_curve(c) for c in (r, g, b))
    r, g, b = (0.04 + 0.96 * c for c in (r, g, b))
    w = y * y
    return clamp(r + 0.06 * w), clamp(g + 0.015 * w), clamp(b - 0.07 * w)


def teal_orange(r, g, b):
    y = luma(r, g, b)
    shadow = (1.0 - y) ** 2
    highlight = y ** 2
    # Richer colours, then teal (-red, +green/blue) low and orange high.
    r, g, b = (y + (c - y) * 1.15 for c in (r, g, b))
    r += -0.08 * shadow + 0.10 * highlight
    g += 0.03 * shadow + 0.03 * highlight
    b += 0.07 * shadow - 0.09 * highlight
    return clamp(r), clamp(g), clamp(b)


def log_to_display(r, g, b):
    # Log code values to scene light (14 stops), exposed, then a tone curve
    # that rolls off the highlights and the display's 1/2.4 gamma, which is
    # steepest near black.
    def linear(v):
        return (2.0 ** (14.0 * v) - 1.0) / (2.0 ** 14.0 - 1.0) * 24.0

    def display(light):
        tone = light / (1.0 + light)
        return clamp(tone) ** (1.0 / 2.4)

    r, g, b = (display(linear(c)) for c in (r, g, b))
    y = luma(r, g, b)
    return tuple(clamp(y + (c - y) * 1.1) for c in (r, g, b))


def grid(edge=EDGE):
    return [i / (edge - 1) for i in range(edge)]


def write_cube(path, title, look, edge=EDGE):
    with open(path, "w", newline="\n") as f:
        f.write("# Velora example look, made by make_example_luts.py\n")
        f.write('TITLE "%s"\n' % title)
        f.write("LUT_3D_SIZE %d\n" % edge)
        for b in grid(edge):          # red changes fastest
            for g in grid(edge):
                for r in grid(edge):
                    f.write("%.6f %.6f %.6f\n" % look(r, g, b))


def write_3dl(path, look):
    ramp = [min(1023, round(i * 1024 / (EDGE - 1))) for i in range(EDGE)]
    with open(path, "w", newline="\n") as f:
        f.write("# Velora example look, made by make_example_luts.py\n")
        f.write("3DMESH\n")
        f.write("Mesh 4 10\n")
        f.write(" ".join(str(v) for v in ramp) + "\n")
        for r in grid():          # blue changes fastest
            for g in grid():
                for b in grid():
                    f.write("%d %d %d\n" % tuple(int(round(c * 1023)) for c in look(r, g, b)))


if __name__ == "__main__":
    write_cube(os.path.join(HERE, "warm-film.cube"), "Warm Film", warm_film)
    write_3dl(os.path.join(HERE, "teal-orange.3dl"), teal_orange)
    write_cube(os.path.join(HERE, "log-to-display.cube"), "Log to Display", log_to_display, 33)
