#!/usr/bin/env python3
"""The layering check fails on what is planted in a copy of the tree."""

import argparse
import contextlib
import importlib.util
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ARGS = None


def load_checker(source):
    found = importlib.util.spec_from_file_location(
        "check_layers", os.path.join(source, "scripts", "check_layers.py"))
    module = importlib.util.module_from_spec(found)
    found.loader.exec_module(module)
    return module


class PlantedFaults(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.checker = load_checker(ARGS.source)
        cls.work = tempfile.TemporaryDirectory(prefix="vignora-layers-test-")
        cls.tree = os.path.join(cls.work.name, "tree")
        ignore = shutil.ignore_patterns(".git", "build*")
        shutil.copytree(ARGS.source, cls.tree, ignore=ignore, symlinks=True)

    @classmethod
    def tearDownClass(cls):
        cls.work.cleanup()

    @contextlib.contextmanager
    def planted(self, relative, addition):
        """The file with addition at its end, restored afterwards."""
        path = os.path.join(self.tree, relative)
        with open(path, encoding="utf-8") as f:
            text = f.read()
        with open(path, "w", encoding="utf-8") as f:
            f.write(text + addition)
        try:
            yield
        finally:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)

    def run_script(self, *extra):
        return subprocess.run(
            [sys.executable, os.path.join(self.tree, "scripts", "check_layers.py"),
             "--source", self.tree, *extra],
            capture_output=True, text=True)

    def test_the_copy_holds_before_anything_is_planted(self):
        self.assertEqual(self.checker.check_includes(self.tree), [])

    def test_an_upward_include_fails_the_check(self):
        # From each layer below the shell, one file reaching into a higher one.
        cases = [
            ("core/settings/ZuvuroStrings.cpp", "gallery/HTMLHelpers.h"),
            ("core/host/HostServices.cpp", "ui/browser/DialogPrev.h"),
            ("persistence/RecentLists.cpp", "app/RecentMenus.h"),
            ("batch/BatchWorker.cpp", "widgets/Splitter.h"),
            ("ui/browser/DialogPrev.cpp", "app/AppHost.h"),
            ("framework/ui/Window.h", "core/settings/ZuvuroStrings.h"),
        ]
        for file, header in cases:
            with self.subTest(file=file), self.planted(file, f'\n#include "{header}"\n'):
                done = self.run_script("--no-graph")
                self.assertEqual(done.returncode, 1, done.stdout)
                self.assertIn(f"{file}:", done.stdout)
                self.assertIn(f"includes {header}", done.stdout)

    def test_includes_within_a_layer_and_downward_pass(self):
        sideways_and_down = '\n#include "gallery/HTMLHelpers.h"\n#include "framework/core/Ref.h"\n'
        with self.planted("batch/BatchWorker.cpp", sideways_and_down), \
                self.planted("app/AppHost.cpp", '\n#include "ui/browser/DialogPrev.h"\n'):
            self.assertEqual(self.checker.check_includes(self.tree), [])

    def test_an_upward_link_fails_the_check(self):
        # A real configuration of the copy: the settings linking the shell
        # close a cycle through every layer.
        generator = ["--generator", ARGS.generator] if ARGS.generator else []
        upward = "\ntarget_link_libraries(vg_settings PUBLIC vg_app)\n"
        with self.planted("core/settings/CMakeLists.txt", upward):
            done = self.run_script("--cmake", ARGS.cmake, *generator)
        self.assertEqual(done.returncode, 1, done.stdout + done.stderr)
        self.assertIn("vg_settings links vg_app, but app/ is a layer above core/", done.stdout)
        self.assertIn("library cycle:", done.stdout)

    def test_a_cycle_within_one_layer_fails_the_check(self):
        dot = "\n".join([
            'digraph "Vignora" {',
            '    "node0" [ label = "vg_gallery", shape = octagon ];',
            '    "node1" [ label = "vg_batch", shape = octagon ];',
            '    "node2" [ label = "vg_framework", shape = pentagon ];',
            '    "node1" -> "node0"  // vg_batch -> vg_gallery',
            '    "node0" -> "node1"  // vg_gallery -> vg_batch',
            '    "node0" -> "node2"  // vg_gallery -> vg_framework',
            "}",
        ])
        faults = self.checker.check_graph(dot, self.checker.project_libraries(self.tree))
        self.assertEqual(faults, ["library cycle: vg_batch -> vg_gallery -> vg_batch"])


if __name__ == "__main__":
    parser = argparse.ArgumentParser()
    parser.add_argument("--source", required=True)
    parser.add_argument("--cmake", default="cmake")
    parser.add_argument("--generator")
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)
