#!/usr/bin/env python3
"""Lists the addresses of a generated page and those that lead to no file.

Usage: links.py PAGE. The page is read as the ISO-8859-1 it declares. Prints
one JSON object: {"links": [...], "broken": [...], "charset": "..."}.
Outside addresses (http, https, javascript) are listed but not followed.
"""
import json
import os
import sys
import urllib.parse
from html.parser import HTMLParser


class Collect(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.links = []
        self.charset = ""

    def handle_starttag(self, tag, attrs):
        a = {k.lower(): (v or "") for k, v in attrs}
        if tag == "a" and "href" in a:
            self.links.append(a["href"])
        elif tag == "img" and "src" in a:
            self.links.append(a["src"])
        elif tag in ("body", "td") and "background" in a:
            self.links.append(a["background"])
        elif tag == "meta" and a.get("http-equiv", "").lower() == "content-type":
            self.charset = a.get("content", "")


def main():
    page = sys.argv[1]
    with open(page, "rb") as f:
        text = f.read().decode("iso-8859-1")
    p = Collect()
    p.feed(text)
    p.close()
    base = os.path.dirname(os.path.abspath(page))
    broken = []
    for link in p.links:
        scheme = urllib.parse.urlsplit(link).scheme.lower()
        if scheme in ("http", "https", "javascript", "mailto"):
            continue
        path = urllib.parse.unquote(urllib.parse.urlsplit(link).path, encoding="utf-8",
                                    errors="strict")
        if not os.path.exists(os.path.join(base, path)):
            broken.append(link)
    print(json.dumps({"links": p.links, "broken": broken, "charset": p.charset}))


if __name__ == "__main__":
    main()
