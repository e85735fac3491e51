"""Wraps a PNG picture in an icon file (.ico), as Windows since Vista and
Wine read them: one entry whose image is the PNG itself.
    png-to-ico.py PICTURE.png ICON.ico"""
import struct
import sys

png = open(sys.argv[1], "rb").read()
if png[:8] != b"\x89PNG\r\n\x1a\n":
    sys.exit("%s is no PNG picture" % sys.argv[1])
width, height = struct.unpack(">II", png[16:24])
entry = struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(png), 6 + 16)
with open(sys.argv[2], "wb") as out:
    out.write(struct.pack("<HHH", 0, 1, 1) + entry + png)
