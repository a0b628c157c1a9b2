#!/usr/bin/env python3
"""Packs the game's pictures into the site's swerve.data, which the page
reads and decodes before the game starts (web/loading.js, unpackPictures):
    pack_pictures.py OUT-FILE PICTURE...
A header of text lines, then the pictures' bytes one after another:
    swerve pictures 1
    <size in bytes> img/<file name>      (one line per picture, in order)
    <an empty line>
Each picture is named as the game loads it (img/ and the file's name).
The same pictures give the same bytes: they are packed sorted by name.
Standard library only."""
import os
import re
import sys

HEADER = "swerve pictures 1\n"


def main():
    if len(sys.argv) < 3:
        sys.exit("usage: pack_pictures.py OUT-FILE PICTURE...")
    out, pictures = sys.argv[1], sorted(sys.argv[2:], key=os.path.basename)
    names = [os.path.basename(path) for path in pictures]
    for name in names:
        # ASCII only: the header is ASCII, and the page reads it so.
        if not re.fullmatch(r"[\w.-]+", name, re.ASCII):
            sys.exit(f"pack_pictures.py: {name!r}: a picture's name is ASCII letters, digits, '.', '-' and '_' only")
    if len(set(names)) != len(names):
        sys.exit("pack_pictures.py: two pictures of the same name")
    contents = []
    for path in pictures:
        with open(path, "rb") as picture:
            contents.append(picture.read())
    header = HEADER + "".join(f"{len(content)} img/{name}\n" for name, content in zip(names, contents)) + "\n"
    with open(out, "wb") as packed:
        packed.write(header.encode("ascii"))
        for content in contents:
            packed.write(content)


if __name__ == "__main__":
    main()
