#!/usr/bin/env python3
"""Lists the embedded players of a page as a browser parses them.

Usage: page_players.py PAGE. Reads PAGE as ISO-8859-1 and prints one JSON
list, an object per OBJECT element in the page's order:
  {"object": [[name, value], ...], "params": [[name, value], ...],
   "embed": [[name, value], ...], "opens": the tags just before it}
Names come lower-cased, as a browser sees them; a name without a value
has null. "opens" names the last two tags (start tags as "p", end tags as
"/a") met before the OBJECT, so that where a player stands shows too.
"""
import json
import sys
from html.parser import HTMLParser


class Players(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.players = []
        self.open = None
        self.recent = []

    def handle_starttag(self, tag, attrs):
        if tag == "object":
            self.open = {"object": attrs, "params": [], "embed": [],
                         "opens": self.recent[-2:]}
        elif self.open is not None and tag == "param":
            self.open["params"].append(attrs)
        elif self.open is not None and tag == "embed":
            self.open["embed"] = attrs
        self.recent.append(tag)

    def handle_endtag(self, tag):
        if tag == "object" and self.open is not None:
            self.players.append(self.open)
            self.open = None
        self.recent.append("/" + tag)


def main():
    with open(sys.argv[1], "rb") as f:
        page = Players()
        page.feed(f.read().decode("iso-8859-1"))
        page.close()
    print(json.dumps(page.players))


if __name__ == "__main__":
    main()
