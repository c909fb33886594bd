#!/usr/bin/env python3
"""Lists the entries of a gallery's index pages as a reader sees them.

Usage: gallery_entries.py INDEX. Follows the index pages linked from INDEX
(index2.html and so on), reads each as the ISO-8859-1 it declares and prints
one JSON list, an object per thumbnail entry:
  {"thumbnail": file the thumbnail picture leads to,
   "thumbnail_exists": whether that file is there,
   "description": the entry's title (the picture's description),
   "page": the picture page the entry opens,
   "picture": the picture file that page shows (its name)}
The badge and the other pictures that lead outside the site are no entries.
"""
import json
import os
import sys
import urllib.parse
from html.parser import HTMLParser


def local(base, address):
    parts = urllib.parse.urlsplit(address)
    if parts.scheme or not parts.path:
        return None
    path = urllib.parse.unquote(parts.path, encoding="utf-8", errors="strict")
    return os.path.normpath(os.path.join(base, path))


class Page(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.entries = []  # (href, title, img src)
        self.images = []  # (src, declared width x height)
        self.links = []
        self.anchor = None

    def handle_starttag(self, tag, attrs):
        a = {k.lower(): (v or "") for k, v in attrs}
        if tag == "a" and "href" in a:
            self.anchor = (a["href"], a.get("title", ""))
            self.links.append(a["href"])
        elif tag == "img" and "src" in a:
            def number(key):
                try:
                    return int(a.get(key, "0"))
                except ValueError:
                    return 0
            self.images.append((a["src"], number("width") * number("height")))
            if self.anchor is not None:
                self.entries.append((self.anchor[0], self.anchor[1], a["src"]))

    def handle_endtag(self, tag):
        if tag == "a":
            self.anchor = None


def read(path):
    with open(path, "rb") as f:
        p = Page()
        p.feed(f.read().decode("iso-8859-1"))
        p.close()
        return p


def main():
    index = os.path.abspath(sys.argv[1])
    folder = os.path.dirname(index)
    pages, seen, entries = [index], set(), []
    while pages:
        path = pages.pop(0)
        if path in seen or not os.path.exists(path):
            continue
        seen.add(path)
        page = read(path)
        base = os.path.dirname(path)
        for link in page.links:
            target = local(base, link)
            name = os.path.basename(target or "")
            if target and os.path.dirname(target) == folder and name.startswith("index"):
                pages.append(target)
        for href, title, src in page.entries:
            thumb = local(base, src)
            target = local(base, href)
            # The site's own pictures (banner, badge, buttons) are no entries.
            if not thumb or not target or not target.endswith(".html"):
                continue
            if os.path.basename(target).startswith("index"):
                continue
            # The picture a page shows is the largest of its pictures that
            # lie in the picture folder (the banner and buttons may too).
            picture, largest = None, -1
            if os.path.exists(target):
                shown = read(target)
                for image, area in shown.images:
                    file = local(os.path.dirname(target), image)
                    if file and os.path.dirname(file) == folder and area > largest:
                        picture, largest = os.path.basename(file), area
            entries.append({"thumbnail": os.path.relpath(thumb, folder),
                            "thumbnail_exists": os.path.isfile(thumb),
                            "description": title,
                            "page": os.path.relpath(target, folder),
                            "picture": picture})
    print(json.dumps(entries))


if __name__ == "__main__":
    main()
