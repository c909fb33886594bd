#!/usr/bin/env python3
"""Lists the links of a page as a reader sees them.

Usage: page_links.py PAGE. Reads PAGE as the ISO-8859-1 it declares and
prints one JSON list, an array per link in the page's order:
  [the address it opens, its title, the text it shows (words joined by one
   blank), the name of the file its picture shows or ""]
The picture is named by its file alone: a page on a disk and a page on a
site name the same picture by different addresses.
"""
import json
import os
import sys
import urllib.parse
from html.parser import HTMLParser


class Links(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.links = []
        self.open = None

    def handle_starttag(self, tag, attrs):
        a = {k.lower(): (v or "") for k, v in attrs}
        if tag == "a" and "href" in a:
            self.open = [a["href"], a.get("title", ""), [], ""]
        elif tag == "img" and self.open is not None and "src" in a:
            path = urllib.parse.unquote(urllib.parse.urlsplit(a["src"]).path)
            self.open[3] = os.path.basename(path)
        elif tag == "br" and self.open is not None:
            self.open[2].append(" ")

    def handle_data(self, data):
        if self.open is not None:
            self.open[2].append(data)

    def handle_endtag(self, tag):
        if tag == "a" and self.open is not None:
            href, title, text, picture = self.open
            self.links.append([href, title, " ".join("".join(text).split()), picture])
            self.open = None


def main():
    with open(sys.argv[1], "rb") as f:
        page = Links()
        page.feed(f.read().decode("iso-8859-1"))
        page.close()
    print(json.dumps(page.links))


if __name__ == "__main__":
    main()
