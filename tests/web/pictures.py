"""Reading what a browser drew: a screenshot's pixels, and the colours a
printout fills with."""
import re
import subprocess
import zlib


class Picture:
    """A PNG's pixels, through ImageMagick's raw RGB."""

    def __init__(self, path):
        size = subprocess.run(["identify", "-format", "%w %h", path], check=True, capture_output=True).stdout
        self.width, self.height = (int(v) for v in size.split()[:2])
        self.data = subprocess.run(["convert", path, "-depth", "8", "rgb:-"], check=True, capture_output=True).stdout

    def __call__(self, x, y):
        at = (int(y) * self.width + int(x)) * 3
        return tuple(self.data[at:at + 3])

    def ink(self, left, top, width, height, background):
        """How much the drawing in a rectangle differs from its background."""
        total = 0
        for y in range(int(top), int(top + height)):
            for x in range(int(left), int(left + width)):
                total += sum(abs(a - b) for a, b in zip(self(x, y), background))
        return total / 255


def tick_box(picture, left, top, width, height):
    """What a tick box shows: the darkest channel of the brightest of its
    four edges' middles (a dark frame: low), whether anything dark is
    inside the frame (the tick), and whether the inside is white."""
    x, y, w, h = left, top, width, height
    edges = [picture(x + w / 2, y), picture(x + w / 2, y + h - 1), picture(x, y + h / 2), picture(x + w - 1, y + h / 2)]
    inside = [picture(x + dx, y + dy) for dx in range(2, int(w) - 2) for dy in range(2, int(h) - 2)]
    return max(max(edge) for edge in edges), min(map(max, inside)) < 0x60, max(map(min, inside)) == 255


def fill_colours(pdf):
    """Every colour a PDF fills with, as 0-255 triples."""
    colours = set()
    for stream in re.finditer(rb"stream\r?\n(.*?)\r?\nendstream", pdf, re.S):
        try:
            content = zlib.decompress(stream.group(1))
        except zlib.error:
            continue
        for r, g, b in re.findall(rb"([0-9.]+) ([0-9.]+) ([0-9.]+) rg", content):
            colours.add(tuple(round(float(v) * 255) for v in (r, g, b)))
    return colours
