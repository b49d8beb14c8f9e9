#!/usr/bin/env python3
"""Compares a picture the program wrote with its golden picture, pixel by pixel.

usage: png_compare.py ACTUAL.png GOLDEN.png

On a difference the actual picture is copied beside the golden one as NAME.actual.png. With
ORV_UPDATE_GOLDEN=1 in the environment the actual picture becomes the golden one instead.
"""
import os
import shutil
import struct
import sys
import zlib


def pixels(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(path + " is not a PNG file")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError(path + ": only 8-bit RGB or RGBA pictures are read")
    bpp = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev, pos = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[pos], bytearray(raw[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 255
        rows.append(bytes(line[k:k + 3]) for k in range(0, stride, bpp))
        rows[-1] = b"".join(rows[-1])
        prev = line
    return width, height, rows


def main():
    actual, golden = sys.argv[1], sys.argv[2]
    if os.environ.get("ORV_UPDATE_GOLDEN") == "1":
        shutil.copyfile(actual, golden)
        print("updated " + golden)
        return 0
    if not os.path.exists(golden):
        print("no golden picture " + golden + "; run with ORV_UPDATE_GOLDEN=1 to create it")
        return 1
    aw, ah, arows = pixels(actual)
    gw, gh, grows = pixels(golden)
    if (aw, ah) != (gw, gh):
        differing = "the size %dx%d instead of %dx%d" % (aw, ah, gw, gh)
    else:
        count, first = 0, None
        for y in range(ah):
            if arows[y] != grows[y]:
                for x in range(aw):
                    if arows[y][3 * x:3 * x + 3] != grows[y][3 * x:3 * x + 3]:
                        count += 1
                        first = first or (x, y)
        if count == 0:
            return 0
        differing = "%d pixels, the first at %s" % (count, first)
    beside = golden[:-len(".png")] + ".actual.png"
    shutil.copyfile(actual, beside)
    print("%s differs from %s in %s; the actual picture is %s" % (actual, golden, differing, beside))
    print("if the change is intended, rerun with ORV_UPDATE_GOLDEN=1 to make it the golden picture")
    return 1


if __name__ == "__main__":
    sys.exit(main())
