#!/usr/bin/env python3
"""A visitor's check of a gallery on disk, made with Python's own HTML parser
and nothing of the program's.

    gallery_links.py FOLDER [--index-folder FOLDER] [--may-lack NAME]...

FOLDER is the picture folder the gallery was made of; its first index page
(index.html) lies in the index folder, the picture folder unless told.
Every page of the gallery is read: every HTML file in the folders that the
pages reached from the first index page lie in (index pages, picture pages,
slideshow pages). The check says, one line each, and answers 1 when it says
anything:
  broken PAGE: TAG ATTRIBUTE="ADDRESS" (no such file)
      a relative address (href, src, background, a refresh's URL) that
      leads to no file;
  left behind: FILE (no page leads to it)
      a page, a picture or a thumbnail in a folder the gallery uses that no
      page reached from the first index page leads to (a gallery made in a
      folder that held none before; the pages of an earlier gallery that
      the run did not write anew are left behind too);
  not in the gallery: PICTURE (no page shows it)
      a picture of the folder that no page shows or links to, unless named
      with --may-lack (a picture the program said it left out; its own
      thumbnail, a picture of another folder of the gallery whose name begins
      with the body of its name, may stay beside it).
"""
import argparse
import html.parser
import os
import sys
import urllib.parse

PICTURES = (".jpg", ".jpeg", ".png", ".gif")
PAGES = (".html", ".htm")
LINKING = ("href", "src", "background")


class Links(html.parser.HTMLParser):
    """The addresses of one page: (tag, attribute, address)."""

    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.found = []

    def handle_starttag(self, tag, attrs):
        attrs = {k.lower(): v for k, v in attrs if v is not None}
        for name in LINKING:
            if name in attrs:
                self.found.append((tag, name, attrs[name]))
        if tag == "meta" and attrs.get("http-equiv", "").lower() == "refresh":
            content = attrs.get("content", "")
            _, _, url = content.partition(";")
            url = url.strip()
            if url.lower().startswith("url="):
                self.found.append((tag, "content", url[4:].strip().strip("'\"")))

    handle_startendtag = handle_starttag


def links_of(page):
    # The program writes its pages in Latin-1; every byte reads as one.
    with open(page, encoding="latin-1") as f:
        parser = Links()
        parser.feed(f.read())
        parser.close()
    return parser.found


def target_of(page, address):
    """The file a relative address leads to from page, or None for an
    address that leaves the disk (a scheme, a fragment of the page itself,
    an absolute path)."""
    parts = urllib.parse.urlsplit(address)
    if parts.scheme or parts.netloc or not parts.path or parts.path.startswith("/"):
        return None
    path = urllib.parse.unquote(parts.path, encoding="utf-8", errors="surrogateescape")
    return os.path.normpath(os.path.join(os.path.dirname(page), path))


def check(folder, index_folder, may_lack):
    folder = os.path.abspath(folder)
    index_folder = os.path.abspath(index_folder or folder)
    first = os.path.join(index_folder, "index.html")
    faults = []
    if not os.path.isfile(first):
        return [f"no first index page: {first}"]

    def shown(path):
        return os.path.relpath(path, folder)

    # Every page reached from the first index page, and every file the
    # reached pages lead to.
    reached, pages, queue = {first}, set(), [first]
    while queue:
        page = queue.pop()
        pages.add(page)
        for tag, attribute, address in links_of(page):
            target = target_of(page, address)
            if target is None:
                continue
            if not os.path.isfile(target):
                faults.append(f'broken {shown(page)}: {tag} {attribute}="{address}" (no such file)')
                continue
            if target not in reached:
                reached.add(target)
                if target.lower().endswith(PAGES):
                    queue.append(target)

    # Every page of the folders the gallery uses is read too, reached or not:
    # one left behind says what it still points at.
    used = {os.path.dirname(p) for p in reached}
    bodies = tuple(name.split(".")[0] for name in may_lack)

    def thumbnail_of_left_out(where, name):
        return where != folder and bodies and name.startswith(bodies)

    for where in sorted(used):
        for name in sorted(os.listdir(where)):
            path = os.path.join(where, name)
            if not os.path.isfile(path) or path in reached:
                continue
            if name.lower().endswith(PAGES) or (name.lower().endswith(PICTURES)
                                                and where != folder
                                                and not thumbnail_of_left_out(where, name)):
                faults.append(f"left behind: {shown(path)} (no page leads to it)")
            if name.lower().endswith(PAGES):
                for tag, attribute, address in links_of(path):
                    target = target_of(path, address)
                    if target is not None and not os.path.isfile(target):
                        faults.append(f'broken {shown(path)}: {tag} {attribute}="{address}" '
                                      "(no such file)")

    # Every picture of the folder is in the gallery.
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        if (os.path.isfile(path) and name.lower().endswith(PICTURES) and path not in reached
                and name not in may_lack):
            faults.append(f"not in the gallery: {name} (no page shows it)")
    return sorted(set(faults))


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("folder")
    parser.add_argument("--index-folder")
    parser.add_argument("--may-lack", action="append", default=[])
    args = parser.parse_args()
    faults = check(args.folder, args.index_folder, set(args.may_lack))
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
