"""The start state renders in Firefox ESR: its own headless screenshot of the
page, probed at a few pixels (the teal strip, the kind list)."""
import os
import subprocess
import sys
import tempfile



def read_ppm(path):
    """The picture's pixels, through ImageMagick's plain PPM."""
    data = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], check=True, capture_output=True).stdout
    fields, at = [], 0
    while len(fields) < 4:
        while data[at:at + 1].isspace():
            at += 1
        end = at
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[at:end])
        at = end
    width = int(fields[1])
    pixels = data[at + 1:]
    return lambda x, y: tuple(pixels[(y * width + x) * 3:(y * width + x) * 3 + 3])

page = os.path.abspath(os.environ.get("IPPATSUMARU_PAGE", "build/web/ippatsumaru.html"))
with tempfile.TemporaryDirectory() as profile:
    shot = os.path.join(profile, "shot.png")
    subprocess.run(["firefox-esr", "--headless", "--no-remote", "--profile", profile, "--window-size=600,400",
                    "--screenshot", shot, "file://" + page], check=True, capture_output=True, timeout=120)
    pixel = read_ppm(shot)
# The body has a 16-pixel margin; positions are the form's own plus that.
probes = {"teal strip": ((16 + 200, 16 + 30), (0x00, 0x80, 0x80)),
          "strip frame": ((16 + 200, 16 + 12), (0xAE, 0xAE, 0x00)),
          "window background": ((16 + 50, 16 + 150), (0xFF, 0xFD, 0xAA)),
          "kind list": ((16 + 300, 16 + 108), (0xFF, 0xFF, 0xFF))}
failed = False
for name, (point, colour) in probes.items():
    got = pixel(*point)
    if any(abs(a - b) > 8 for a, b in zip(got, colour)):
        print("%s at %s: expected %s, got %s" % (name, point, colour, got))
        failed = True
print("firefox smoke: " + ("failed" if failed else "the start state renders"))
sys.exit(1 if failed else 0)
