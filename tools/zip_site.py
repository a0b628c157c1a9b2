#!/usr/bin/env python3
"""Packs the built site into one zip for web game hosts:
    zip_site.py SITE-FOLDER ZIP-FILE
index.html at the zip's root, every file a plain file (a symbolic link is
refused, as hosts refuse them), the same bytes from the same site: sorted
names, a fixed date and fixed permissions. Standard library only."""
import os
import sys
import zipfile

FIXED_DATE = (1980, 1, 1, 0, 0, 0)  # the earliest a zip can hold


def site_files(site):
    for folder, subfolders, files in os.walk(site):
        subfolders.sort()
        for name in sorted(files) + [d for d in subfolders if os.path.islink(os.path.join(folder, d))]:
            path = os.path.join(folder, name)
            if os.path.islink(path):
                sys.exit(f"zip_site.py: {path} is a symbolic link; a host takes plain files only")
            yield path, os.path.relpath(path, site).replace(os.sep, "/")


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__)
    site, out = argv[1], argv[2]
    if not os.path.isfile(os.path.join(site, "index.html")):
        sys.exit(f"zip_site.py: no index.html in {site}: build the site first")
    with zipfile.ZipFile(out + ".part", "w", zipfile.ZIP_DEFLATED, compresslevel=9) as packed:
        for path, name in sorted(site_files(site), key=lambda entry: entry[1]):
            entry = zipfile.ZipInfo(name, FIXED_DATE)
            entry.external_attr = 0o100644 << 16  # a plain file, rw-r--r--
            entry.compress_type = zipfile.ZIP_DEFLATED
            with open(path, "rb") as source:
                packed.writestr(entry, source.read())
    os.replace(out + ".part", out)


if __name__ == "__main__":
    main(sys.argv)
