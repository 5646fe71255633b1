#!/usr/bin/env python3
"""Catalogue buckets for the catalogue-start bench: for each size N, OUT/bN/v12/objectsList.json
with N entries whose keys are all unique (v12/items/item-NNNNNN/...), and one shared set of the
files they name in OUT/bN/v12/shared/, which the bench's nginx serves for every item. The index
and the texts get precompressed ".gz" copies beside them, as the bucket tool writes them."""
import argparse
import gzip
import json
import os
import struct
import zlib

NAME = "Bench Item"
SCREENSHOTS = 4


def png(width, height, colour):
    """A plain RGB picture, one filter byte per row."""
    row = b"\x00" + bytes(colour) * width
    raw = row * height

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
            chunk(b"IEND", b""))


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data)


def write_gzip_copy(path):
    with open(path, "rb") as inp:
        data = inp.read()
    write(path + ".gz", gzip.compress(data, 9, mtime=0))


def entry(i):
    folder = "v12/items/item-%06d" % i
    return {
        "AddonNameFileKey": folder + "/addon_name.txt",
        "DescriptionKey": folder + "/description.txt",
        "PreviewImageKey": folder + "/icon.png",
        "ImageKeys": ["%s/scr/%d.png" % (folder, s) for s in range(SCREENSHOTS)],
        "AddonKey": folder + "/item.addonpack",
    }


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--out", required=True)
    parser.add_argument("--sizes", default="1000 10000 100000")
    args = parser.parse_args()
    for size in (int(s) for s in args.sizes.split()):
        root = os.path.join(args.out, "b%d" % size, "v12")
        shared = os.path.join(root, "shared")
        write(os.path.join(shared, "addon_name.txt"),
              json.dumps({"Name": [{"Language": 10, "Item": NAME}]}).encode())
        write(os.path.join(shared, "description.txt"),
              json.dumps({"Description": [{"Language": 10, "Item": "A bench item."}],
                          "Versions": "1.20"}).encode())
        write(os.path.join(shared, "icon.png"), png(128, 128, (40, 120, 200)))
        for s in range(SCREENSHOTS):
            write(os.path.join(shared, "scr", "%d.png" % s), png(480, 270, (30 * s, 90, 60)))
        write(os.path.join(shared, "item.addonpack"), b"PK\x05\x06" + b"\x00" * 18)
        with open(os.path.join(root, "objectsList.json"), "w") as out:
            out.write("[")
            for i in range(size):
                if i:
                    out.write(",\n")
                out.write(json.dumps(entry(i), separators=(",", ":")))
            out.write("]\n")
        for path in (os.path.join(root, "objectsList.json"), os.path.join(shared, "addon_name.txt"),
                     os.path.join(shared, "description.txt")):
            write_gzip_copy(path)
        for folder, _, _ in os.walk(os.path.join(args.out, "b%d" % size)):
            os.chmod(folder, 0o755)


if __name__ == "__main__":
    main()
