#!/usr/bin/env python3
"""Checks that every layer of Vignora calls only those below it.

    framework <- core <- gallery, plist, persistence, batch
              <- widgets, platform <- ui/* <- app

Two checks, both run by ctest:
  * includes: no source file includes a header of a higher layer;
  * links: in the library graph CMake draws (cmake --graphviz of a fresh
    configuration) no project library depends on a library of a higher layer,
    and the project's libraries form no cycle.

Libraries of one layer may use each other; the cycle check keeps that sound.
Exit status 0 when everything holds, 1 with one line per fault otherwise.
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile

# The top folders of each layer, lowest first.
LAYERS = [
    ["framework"],
    ["core"],
    ["gallery", "plist", "persistence", "batch"],
    ["widgets", "platform"],
    ["ui"],
    ["app"],
]

INCLUDE = re.compile(r'^[ \t]*#[ \t]*include[ \t]*"([^"]+)"', re.M)
LIBRARY = re.compile(r"\b(?:vignora_library|add_library|add_executable)\(\s*([A-Za-z0-9_]+)")
NODE = re.compile(r'^\s*"(node\d+)"\s*\[\s*label\s*=\s*"([^"]+)"', re.M)
EDGE = re.compile(r'^\s*"(node\d+)"\s*->\s*"(node\d+)"', re.M)


def layer_of(path):
    """Rank of the layer a source-relative path belongs to and its top folder,
    or None for a path outside the layers (tests, bench, system headers)."""
    top = path.replace(os.sep, "/").split("/")[0]
    for rank, folders in enumerate(LAYERS):
        if top in folders:
            return rank, top
    return None


def check_includes(source):
    faults = []
    for folders in LAYERS:
        for folder in folders:
            for root, _, files in os.walk(os.path.join(source, folder)):
                for file in sorted(files):
                    if not file.endswith((".h", ".cpp", ".inc")):
                        continue
                    full = os.path.join(root, file)
                    rel = os.path.relpath(full, source)
                    own = layer_of(rel)
                    with open(full, encoding="utf-8", errors="replace") as f:
                        text = f.read()
                    for match in INCLUDE.finditer(text):
                        header = match.group(1)
                        theirs = layer_of(header)
                        if theirs and theirs[0] > own[0]:
                            line = text.count("\n", 0, match.start()) + 1
                            faults.append(
                                f"{rel}:{line}: includes {header}, "
                                f"but {theirs[1]}/ is a layer above {own[1]}/"
                            )
    return faults


def project_libraries(source):
    """Every target a CMakeLists.txt of a layer folder declares, with its layer."""
    libraries = {}
    for folders in LAYERS:
        for folder in folders:
            for root, _, files in os.walk(os.path.join(source, folder)):
                if "CMakeLists.txt" not in files:
                    continue
                rel = os.path.relpath(root, source)
                with open(os.path.join(root, "CMakeLists.txt"), encoding="utf-8") as f:
                    for name in LIBRARY.findall(f.read()):
                        libraries[name] = layer_of(rel)
    return libraries


def check_graph(dot_text, libraries):
    labels = dict(NODE.findall(dot_text))
    edges = {}
    for a, b in EDGE.findall(dot_text):
        if a in labels and b in labels:
            edges.setdefault(labels[a], set()).add(labels[b])
    faults = []
    for user in sorted(edges):
        if user not in libraries:
            continue
        for used in sorted(edges[user]):
            if used in libraries and libraries[used][0] > libraries[user][0]:
                faults.append(
                    f"{user} links {used}, "
                    f"but {libraries[used][1]}/ is a layer above {libraries[user][1]}/"
                )
    # A cycle among the project's libraries, found by depth-first search.
    state = {}
    path = []

    def visit(node):
        state[node] = "open"
        path.append(node)
        for nxt in sorted(edges.get(node, ())):
            if nxt not in libraries:
                continue
            if state.get(nxt) == "open":
                cycle = path[path.index(nxt):] + [nxt]
                faults.append("library cycle: " + " -> ".join(cycle))
            elif nxt not in state:
                visit(nxt)
        path.pop()
        state[node] = "done"

    for node in sorted(libraries):
        if node not in state:
            visit(node)
    return faults


def draw_graph(source, cmake, generator):
    """The library graph of a fresh configuration of source, as dot text."""
    with tempfile.TemporaryDirectory(prefix="vignora-layers-") as build:
        dot = os.path.join(build, "libraries.dot")
        command = [cmake, "-S", source, "-B", build, "-DVIGNORA_TESTS=OFF", f"--graphviz={dot}"]
        if generator:
            command += ["-G", generator]
        done = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if done.returncode != 0:
            raise RuntimeError("cmake could not configure the tree:\n" + done.stderr)
        with open(dot, encoding="utf-8") as f:
            return f.read()


def check(source, cmake="cmake", generator=None, graph=True):
    faults = check_includes(source)
    if graph:
        faults += check_graph(draw_graph(source, cmake, generator), project_libraries(source))
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    parser.add_argument("--cmake", default="cmake")
    parser.add_argument("--generator")
    parser.add_argument("--no-graph", action="store_true", help="check the includes only")
    args = parser.parse_args()
    faults = check(os.path.abspath(args.source), args.cmake, args.generator, not args.no_graph)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} layering fault(s)")
        return 1
    print("layers hold: no include or link goes upward, no library cycle")
    return 0


if __name__ == "__main__":
    sys.exit(main())
