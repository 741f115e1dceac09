#!/usr/bin/env python3
"""The layering check on a copy of the source tree: the copy as it is passes,
and each planted reach across the layers makes it fail naming the file."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.abspath(sys.argv.pop(1) if len(sys.argv) > 1 else
                       os.path.join(os.path.dirname(__file__), os.pardir, os.pardir))
SCRIPT = os.path.join(ROOT, "scripts", "check_layers.py")

# (file under src/, line planted at its top, what the failure names)
PLANTS = [
    ("screens/equipements/equipement_list_model.cpp", '#include "vessa/box.h"',
     "the screens layer includes vessa/box.h"),
    ("data_sources/article_data_source.cpp", '#include "vessa/keystore.h"',
     "the data_sources layer includes vessa/keystore.h"),
    ("calendar/calendar_data.cpp", '#include <vessa/box.h>',
     "the calendar layer includes vessa/box.h"),
    ("components/icon_set.cpp", '#include "vessa_service.h"',
     "the kit layer includes services/vessa_service.h"),
    ("components/icon_set.cpp", '#include "service_list_model.h"',
     "the kit layer includes screens/support/service_list_model.h"),
    ("services/csv_writer.cpp", '#include "vessa/box.h"',
     "the services layer includes vessa/box.h"),
    ("records/clock.cpp", '#include "vessa_service.h"',
     "the records layer includes services/vessa_service.h"),
    ("screens/support/csv_export.cpp", '#include "equipement_list_model.h"',
     "the screen_support layer includes screens/equipements/equipement_list_model.h"),
    ("components/AppCard.qml", "import Ornavel.ScreenSupport",
     "the kit layer imports Ornavel.ScreenSupport"),
    ("components/AppCard.qml", "import Ornavel.Equipements",
     "the kit layer imports Ornavel.Equipements"),
    ("components/AppCard.qml", "// VessaService.revision",
     "the kit layer uses a service of the shell"),
]


def run(root):
    return subprocess.run([sys.executable, SCRIPT, root], capture_output=True, text=True)


class CheckLayers(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory()
        cls.copy = os.path.join(cls.tmp.name, "tree")
        shutil.copytree(os.path.join(ROOT, "src"), os.path.join(cls.copy, "src"))

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_the_tree_keeps_its_layers(self):
        result = run(self.copy)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_a_planted_reach_fails_naming_the_file(self):
        for relative, line, message in PLANTS:
            with self.subTest(file=relative, line=line):
                path = os.path.join(self.copy, "src", relative)
                with open(path, encoding="utf-8") as f:
                    original = f.read()
                try:
                    with open(path, "w", encoding="utf-8") as f:
                        f.write(line + "\n" + original)
                    result = run(self.copy)
                finally:
                    with open(path, "w", encoding="utf-8") as f:
                        f.write(original)
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertIn("src/" + relative + ":1: " + message, result.stdout)


if __name__ == "__main__":
    unittest.main()
