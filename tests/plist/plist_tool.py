#!/usr/bin/env python3
"""Reads and writes property lists with Python's plistlib for the tests.

  plist_tool.py read FILE          prints FILE (XML or binary) as canonical JSON
  plist_tool.py write FILE xml|bin writes the sample property list to FILE

Canonical JSON: every value is {"t": type, "v": value}; numbers, dates and
data are texts so that nothing is lost on the way (reals as %.17g, dates
as UTC yyyy-mm-ddThh:mm:ss, data as hex).
"""
import datetime
import json
import plistlib
import sys


def canon(x):
    if isinstance(x, bool):
        return {"t": "boolean", "v": "true" if x else "false"}
    if isinstance(x, int):
        return {"t": "integer", "v": str(x)}
    if isinstance(x, float):
        return {"t": "real", "v": "%.17g" % x}
    if isinstance(x, str):
        return {"t": "string", "v": x}
    if isinstance(x, bytes):
        return {"t": "data", "v": x.hex()}
    if isinstance(x, datetime.datetime):
        return {"t": "date", "v": x.strftime("%Y-%m-%dT%H:%M:%S")}
    if isinstance(x, dict):
        return {"t": "dict", "v": {k: canon(v) for k, v in x.items()}}
    if isinstance(x, list):
        return {"t": "array", "v": [canon(v) for v in x]}
    raise TypeError(type(x))


SAMPLE = {
    "Name": "Trip & <Zoo> \"quoted\" 'single'",
    "Accents": "\u00e9t\u00e9 \u2603 \U0001F600",
    "Lines": "first\nsecond\n\tindented\n",
    "Empty": "",
    "Spaces": "  padded  ",
    "Zero": 0,
    "Negative": -7,
    "Big": 2 ** 40,
    "Half": 1.5,
    "Tenth": 0.1,
    "Whole": 1.0,
    "Huge": 1e300,
    "On": True,
    "Off": False,
    "Saved": datetime.datetime(2008, 3, 14, 9, 5, 0),
    "Mark": bytes(range(256)),
    "Last documents": ["/home/me/Trip", "/home/me/Zoo & friends"],
    "Favorites": [],
    "Geometry": {"Top": 44, "Left": 0, "Nested": {"deeper": [1, [2, [3]], {"x": "y"}]}},
    "EmptyDict": {},
    "key with <brackets> & amp": "value",
}


def main():
    if sys.argv[1] == "read":
        with open(sys.argv[2], "rb") as f:
            print(json.dumps(canon(plistlib.load(f)), ensure_ascii=False))
    elif sys.argv[1] == "write":
        fmt = plistlib.FMT_BINARY if sys.argv[3] == "bin" else plistlib.FMT_XML
        with open(sys.argv[2], "wb") as f:
            plistlib.dump(SAMPLE, f, fmt=fmt)
    else:
        sys.exit(2)


if __name__ == "__main__":
    main()
