#!/usr/bin/env python3
"""Writes the catalogues that msgfmt compiled (.mo) as one script for the page: the page takes
its texts from the same catalogues as the program, looked up by their German text.

usage: page_catalogues.py OUT.js CODE.mo...
"""
import json
import os
import struct
import sys


def read_mo(path):
    data = open(path, "rb").read()
    magic = struct.unpack("<I", data[:4])[0]
    order = "<" if magic == 0x950412DE else ">"
    count, originals, translations = struct.unpack(order + "III", data[8:20])
    texts = {}
    for i in range(count):
        length, offset = struct.unpack(order + "II", data[originals + 8 * i:originals + 8 * i + 8])
        german = data[offset:offset + length].decode("utf-8")
        length, offset = struct.unpack(order + "II",
                                       data[translations + 8 * i:translations + 8 * i + 8])
        text = data[offset:offset + length].decode("utf-8")
        if german and text:  # the header has the empty text
            texts[german] = text
    return texts


def main():
    out, mos = sys.argv[1], sys.argv[2:]
    catalogues = {os.path.splitext(os.path.basename(mo))[0]: read_mo(mo) for mo in sorted(mos)}
    text = ("// Made from the compiled catalogues of po/ by tools/page_catalogues.py.\n"
            "var ORVANTIS_CATALOGUES = " +
            json.dumps(catalogues, ensure_ascii=False, sort_keys=True, indent=0) + ";\n")
    with open(out + ".tmp", "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(out + ".tmp", out)


if __name__ == "__main__":
    main()
