#!/usr/bin/env python3
"""Tests of the dialog-table generator: what it writes and what it refuses."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_dialogs  # noqa: E402

COMMON = "id IDC_OK 1006\nid IDC_CANCEL 1007\n"
GOOD = """# a dialog
dialog IDD_A 3001 modal "題名 \\"引用\\"" 100 60
control -      -1  static "名前" 5 5 30 10
control IDC_A1 3002 check "有効" 5 20 40 10 WS_DISABLED -WS_TABSTOP
control IDC_A2 3003 button "上\\n下" 5 30 40 20 BS_MULTILINE
control IDC_A3 3004 medit "一\\r\\n二" 50 5 40 30 ES_READONLY
control IDC_OK  =   defbutton "OK" 40 40 50 14
"""


class GenDialogsTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.dir = self.tmp.name
        self.common = self.write("common.ids", COMMON)

    def tearDown(self):
        self.tmp.cleanup()

    def write(self, name, text):
        path = os.path.join(self.dir, name)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        return path

    def run_gen(self, tables, known=()):
        rc = os.path.join(self.dir, "out.rc")
        args = ["--common", self.common, "--out", self.dir, "--rc", rc] + list(tables)
        if known:
            args += ["--known"] + list(known)
        return gen_dialogs.main(args), rc

    def read(self, path):
        with open(path, encoding="utf-8") as f:
            return f.read()

    def test_writes_header_and_template(self):
        result, rc = self.run_gen([self.write("a.def", GOOD)])
        self.assertEqual(result, 0)
        header = self.read(os.path.join(self.dir, "resources", "generated", "ids_a.h"))
        self.assertIn("constexpr unsigned short IDD_A = 3001;", header)
        self.assertIn("constexpr unsigned short IDC_A1 = 3002;", header)
        self.assertNotIn("IDC_OK", header.split("ids_common.h")[1])  # shared ids come from the common header
        common = self.read(os.path.join(self.dir, "resources", "generated", "ids_common.h"))
        self.assertIn("constexpr unsigned short IDC_OK = 1006;", common)
        script = self.read(rc)
        self.assertTrue(script.startswith("#pragma code_page(65001)"))
        self.assertIn("3001 DIALOGEX 0, 0, 100, 60", script)
        self.assertIn('CAPTION "題名 ""引用"""', script)
        self.assertIn('CONTROL "有効", 3002, "Button", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX | WS_TABSTOP'
                      ' | WS_DISABLED | NOT WS_TABSTOP, 5, 20, 40, 10', script)
        self.assertIn('CONTROL "OK", 1006, "Button"', script)
        self.assertIn('CONTROL "上\\n下", 3003,', script)
        self.assertIn('CONTROL "一\\r\\n二", 3004,', script)

    def test_refuses_broken_tables(self):
        cases = {
            "duplicate control id": GOOD + 'control IDC_A2 3002 button "x" 5 5 10 10\n',
            "control outside": GOOD + 'control IDC_A2 3003 button "x" 95 5 10 10\n',
            "unknown kind": GOOD + 'control IDC_A2 3003 knob "x" 5 5 10 10\n',
            "unknown style": GOOD + 'control IDC_A2 3003 button "x" 5 5 10 10 ws_bad\n',
            "no shared number": GOOD + 'control IDC_HELP = button "x" 5 5 10 10\n',
            "shared symbol renumbered": GOOD.replace("IDC_OK  =", "IDC_OK 1010"),
            "no dialog line": 'control IDC_A2 3003 button "x" 5 5 10 10\n',
            "two dialog lines": GOOD + 'dialog IDD_B 3010 modal "b" 10 10\n',
            "bad number": GOOD.replace("3002", "30x2"),
            "unnamed with an id": GOOD.replace("-      -1", "-      3009"),
        }
        for name, text in cases.items():
            with self.subTest(name):
                result, _ = self.run_gen([self.write("bad.def", text)])
                self.assertEqual(result, 1)

    def test_refuses_numbers_that_clash_between_tables(self):
        a = self.write("a.def", GOOD)
        same_dialog_id = self.write("b.def", 'dialog IDD_B 3001 modal "b" 100 60\n')
        self.assertEqual(self.run_gen([a], known=[same_dialog_id])[0], 1)
        other_number = self.write("c.def", 'dialog IDD_C 3020 modal "c" 100 60\ncontrol IDC_A1 3021 check "x" 5 5 10 10\n')
        self.assertEqual(self.run_gen([a, other_number])[0], 1)
        fine = self.write("d.def", 'dialog IDD_D 3030 modal "d" 100 60\ncontrol IDC_A1 3002 check "x" 5 5 10 10\n')
        self.assertEqual(self.run_gen([a, fine])[0], 0)

    def test_unchanged_output_is_not_rewritten(self):
        a = self.write("a.def", GOOD)
        _, rc = self.run_gen([a])
        os.utime(rc, (1000, 1000))
        self.run_gen([a])
        self.assertEqual(os.stat(rc).st_mtime, 1000)


if __name__ == "__main__":
    unittest.main()
