#!/usr/bin/env python3
"""Tests of the mutation sampler's pure parts: which lines it may change,
what each mutation makes of a line, the seed's replay, the restore."""
import contextlib
import io
import os
import re
import signal
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import mutate  # noqa: E402

# The lines marked "keep" hold logic; the sampler leaves every other one alone.
SOURCE = """\
// A comment: x = 1;
#include "a.h"
#define TWICE(x) ((x) + \\
    (x))
constexpr int LIMIT = 20;
const int Sizes[] = {
    1, 2 + 3,
};
enum KIND {
    KIND_A = 0,
};
/* a block comment
   n = n + 1; */
struct Pair {
    int n = 2 * 3;
};
int Twice(int n) { return n * 2; }  // keep
Widget g_Widget(3, 4 + 1);
int Count(int n)
{
    auto less = [](int a, int b) { return a < b; };  // keep
    char szName[256];
    int nTotal = 0;  // keep
    ECSP("count %d", n + 1);
    Report("total %d",
           nTotal + 1);
    SetWindowName("DLG_COUNT");
    ReturnTrue(n, 1);
    NoOperation();
    // Room kept ahead keeps pointers into the vector valid: logic.
    m_vecItems.reserve(n + 1);  // keep
    lpItems->reserve(2 * n);  // keep
    switch (n) {
    case 3:
        nTotal += n;  // keep
        break;
    default:
        break;
    }
    if (n > 0)  // keep
        Step(n);  // keep
    return "a + b" == nullptr;  // keep
}
"""


class LineFilterTest(unittest.TestCase):
    def test_only_lines_with_logic_are_drawn(self):
        text = SOURCE
        kept = [number for number, _, _ in mutate.logic_lines(text)]
        expected = [number for number, line in enumerate(SOURCE.split("\n"), start=1)
                    if line.endswith("keep")]
        self.assertEqual([n for n in kept if mutate.mutations(*self.line(text, n))], expected)

    @staticmethod
    def line(text, number):
        return text.split("\n")[number - 1], mutate.mask_source(text)[number - 1]


def mutants(line):
    return sorted(m.apply() for m in mutate.mutations(line, mutate.mask_source(line)[0]))


class MutationSetTest(unittest.TestCase):
    def test_each_line_gets_every_mutation_that_applies_and_no_other(self):
        cases = [
            # A bound moved by one and a condition inverted.
            ("if (i < n)", ["if (!(i < n))", "if (i <= n)"]),
            ("while (a >= b)", ["while (!(a >= b))", "while (a > b)"]),
            ("ok = x == y;", ["ok = x != y;", "{}"]),
            # Arithmetic swapped; a constant: 0 <-> 1, n -> n + 1.
            ("return a * 2 - b / c;", ["return a * 2 + b / c;", "return a * 2 - b * c;",
                                       "return a * 3 - b / c;", "return a / 2 - b / c;"]),
            ("x += 0;", ["x += 1;", "x -= 0;", "{}"]),
            ("    Refresh(1);", ["    Refresh(0);", "    {}"]),
            # Templates, arrows, shifts, unary minus, hex, floats and names
            # with digits are no operators or numbers to change.
            ("return p->v<int>(-k, 0x10, 1.5f, m_a2) << s;", []),
            # Text in strings and comments stays as it is.
            ('Show("a < b 2");  // i == 0', ["{}  // i == 0"]),
            # A statement that declares is not removed; a condition that declares is not inverted.
            ("int n = Pick();", []),
            ("if (T* p = Find())", []),
            # An array's size is no logic; its initializer may be.
            ("const int32_t nAt[2] = {x, y + 1};", ["const int32_t nAt[2] = {x, y + 0};",
                                                  "const int32_t nAt[2] = {x, y - 1};"]),
            # Control statements are not removed.
            ("return Done();", []),
            ("if (bReady) Start();", ["if (!(bReady)) Start();"]),
        ]
        for line, expected in cases:
            with self.subTest(line=line):
                self.assertEqual(mutants(line), sorted(expected))


class DrawTest(unittest.TestCase):
    def test_a_seed_replays_its_draw_and_another_seed_draws_otherwise(self):
        with tempfile.TemporaryDirectory() as top:
            os.makedirs(os.path.join(top, "lib", "tests"))
            body = "".join("    n%d = n + %d;\n" % (i, i) for i in range(40))
            for name in ("a.cpp", "b.cpp", "tests/c_test.cpp"):
                with open(os.path.join(top, "lib", name), "w") as f:
                    f.write("void F(int n)\n{\n" + body + "}\n")
            all_places = mutate.places(top, ["lib"])
            self.assertEqual({rel for rel, _, _ in all_places}, {"lib/a.cpp", "lib/b.cpp"})

            def take(seed):
                return [(rel, n, m.apply()) for rel, n, m in mutate.draw(all_places, seed)][:10]
            self.assertEqual(take(1234), take(1234))
            self.assertNotEqual(take(1234), take(1235))

            # Three parts of one draw hold its places between them, each once,
            # with the same mutations, and their counts add up to the draw's.
            whole = [(rel, n, m.apply()) for rel, n, m in mutate.draw(all_places, 1234)]
            parts = [[(rel, n, m.apply()) for rel, n, m in mutate.draw(all_places, 1234, (k, 3))] for k in range(3)]
            self.assertEqual(sorted(sum(parts, [])), sorted(whole))
            self.assertEqual(parts[1][:3], [whole[1], whole[4], whole[7]])
            self.assertEqual([mutate.shard_count(8, (k, 3)) for k in range(3)], [3, 3, 2])


# A build folder as CMake writes it for Ninja: library "lib" compiles a.cpp
# and b.cpp in one unity batch and lone.cpp on its own, lib_tests links it;
# "other" is a library that its test executable does not link; orphan.cpp
# is compiled nowhere.
BUILD_NINJA = """\
build CMakeFiles/lib.dir/Unity/unity_0_cxx.cxx.obj: CXX_COMPILER__lib_Release {build}/CMakeFiles/lib.dir/Unity/$
unity_0_cxx.cxx | CMakeFiles/v2_lib_pch.dir/cmake_pch.hxx.gch || cmake_object_order_depends_target_lib
build CMakeFiles/lib.dir/lib/lone.cpp.obj: CXX_COMPILER__lib_Release {top}/lib/lone.cpp
build liblib.a: CXX_STATIC_LIBRARY_LINKER__lib_Release CMakeFiles/lib.dir/Unity/unity_0_cxx.cxx.obj $
CMakeFiles/lib.dir/lib/lone.cpp.obj
build CMakeFiles/lib_tests.dir/lib/tests/a_test.cpp.obj: CXX_COMPILER__lib_tests {top}/lib/tests/a_test.cpp
build lib_tests.exe: CXX_EXECUTABLE_LINKER__lib_tests CMakeFiles/lib_tests.dir/lib/tests/a_test.cpp.obj | liblib.a
build CMakeFiles/other.dir/other/c.cpp.obj: CXX_COMPILER__other_Release {top}/other/c.cpp
build libother.a: CXX_STATIC_LIBRARY_LINKER__other_Release CMakeFiles/other.dir/other/c.cpp.obj
build other_tests.exe: CXX_EXECUTABLE_LINKER__other_tests CMakeFiles/other_tests.dir/other/tests/c_test.cpp.obj
"""
UNITY_BATCH = """/* generated by CMake */

#include "{top}/lib/a.cpp"

#include "{top}/lib/b.cpp"

"""


class BuildGraphTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.top = os.path.join(self.tmp.name, "top")
        self.build = os.path.join(self.tmp.name, "build")
        fields = {"top": self.top, "build": self.build}
        files = {
            "build.ninja": BUILD_NINJA.format(**fields),
            "CMakeFiles/lib.dir/Unity/unity_0_cxx.cxx": UNITY_BATCH.format(**fields),
            "CTestTestfile.cmake": "".join('include("%s/suites/%s_include.cmake")\n' % (self.build, name)
                                           for name in ("lib_tests", "other_tests")),
        }
        for name in ("lib_tests", "other_tests"):
            files["suites/%s_include.cmake" % name] = "set(V2_EXE [==[%s/%s.exe]==])\nset(V2_NAME [==[%s]==])\n" % (
                self.build, name, name)
        for rel, text in files.items():
            os.makedirs(os.path.dirname(os.path.join(self.build, rel)), exist_ok=True)
            with open(os.path.join(self.build, rel), "w") as f:
                f.write(text)
        self.graph = mutate.BuildGraph(self.build, self.top)

    def tearDown(self):
        self.tmp.cleanup()

    def test_a_source_in_a_unity_batch_is_seen_by_the_tests_that_link_its_library(self):
        runs = [("^lib_tests\\.", "-LE 'gui|stress'"), ("^lib_tests\\.", "-L gui -LE stress")]
        for rel in ("lib/a.cpp", "lib/b.cpp", "lib/lone.cpp"):
            with self.subTest(source=rel):
                self.assertEqual(self.graph.plan(rel), (["lib_tests"], runs))

    def test_a_file_no_test_sees_is_drawn_again_with_a_warning_that_names_the_expected_tests(self):
        cases = [
            ("other/c.cpp", "expected other_tests to link it, through libother.a"),
            ("lib/orphan.cpp", "expected lib_tests to link it, yet no build statement compiles it into library lib"),
        ]
        for rel, expected in cases:
            with self.subTest(source=rel):
                self.assertEqual(self.graph.plan(rel), ([], []))
                sampler = mutate.Run(self.build, [os.path.dirname(rel)], 1, 1)
                line = "    Step(1);"
                out = io.StringIO()
                with contextlib.redirect_stdout(out):
                    counted = sampler.one(self.graph, {}, rel, 3, mutate.mutations(line, line)[0])
                self.assertFalse(counted)
                self.assertEqual(out.getvalue(), "mutate: WARNING: %s:3  Step(1); → (removed)  no test executable "
                                 "links or starts this file (%s); drawn again\n" % (rel, expected))
                self.assertEqual(sampler.unseen, [rel])


# A program and its tests: library "game" (game/g.cpp) is linked by its own
# tests and by the program app.exe. app_gui_tests starts the program in the
# suites of start_test.cpp (through a header that names its file) and tests a
# window in window_test.cpp; tool_tests holds the program's name only in its
# bytes (a library's string), and none of its sources starts it.
PROGRAM_NINJA = """\
build CMakeFiles/game.dir/game/g.cpp.obj: CXX_COMPILER__game_Release {top}/game/g.cpp
build libgame.a: CXX_STATIC_LIBRARY_LINKER__game_Release CMakeFiles/game.dir/game/g.cpp.obj
build CMakeFiles/game_tests.dir/game/tests/g_test.cpp.obj: CXX_COMPILER__game_tests {top}/game/tests/g_test.cpp
build game_tests.exe: CXX_EXECUTABLE_LINKER__game_tests CMakeFiles/game_tests.dir/game/tests/g_test.cpp.obj | libgame.a
build CMakeFiles/app.dir/app/main.cpp.obj: CXX_COMPILER__app_Release {top}/app/main.cpp
build app.exe: CXX_EXECUTABLE_LINKER__app CMakeFiles/app.dir/app/main.cpp.obj | libgame.a
build CMakeFiles/app_gui_tests.dir/Unity/unity_0_cxx.cxx.obj: CXX_COMPILER__app_gui_tests {build}/$
CMakeFiles/app_gui_tests.dir/Unity/unity_0_cxx.cxx
build app_gui_tests.exe: CXX_EXECUTABLE_LINKER__app_gui_tests CMakeFiles/app_gui_tests.dir/Unity/unity_0_cxx.cxx.obj
build CMakeFiles/tool_tests.dir/tool/tests/t_test.cpp.obj: CXX_COMPILER__tool_tests {top}/tool/tests/t_test.cpp
build tool_tests.exe: CXX_EXECUTABLE_LINKER__tool_tests CMakeFiles/tool_tests.dir/tool/tests/t_test.cpp.obj
"""
PROGRAM_SOURCES = {
    "game/g.cpp": "int G() { return 1; }\n",
    "app/main.cpp": "int main() { return 0; }\n",
    "app/tests/Starter.h": '#pragma once\ninline const char* Exe() { return "app.exe"; }\n',
    "app/tests/start_test.cpp": '#include "app/tests/Starter.h"\nTEST_F(StartSuite, Starts) {}\n'
                                "TEST_P(ParamSuite, Starts) {}\n",
    "app/tests/window_test.cpp": "TEST(WindowSuite, Shows) {}\nTEST(StartSuiteTwo, Shows) {}\n",
    "tool/tests/t_test.cpp": "TEST(ToolSuite, Runs) {}\n",
}


class ProgramTestsTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.top = os.path.join(self.tmp.name, "top")
        self.build = os.path.join(self.tmp.name, "build")
        fields = {"top": self.top, "build": self.build}
        exes = ("game_tests", "app_gui_tests", "tool_tests")
        files = {
            "build.ninja": PROGRAM_NINJA.format(**fields),
            "CMakeFiles/app_gui_tests.dir/Unity/unity_0_cxx.cxx": "".join(
                '#include "%s/app/tests/%s"\n\n' % (self.top, name) for name in ("start_test.cpp", "window_test.cpp")),
            "CTestTestfile.cmake": "".join('include("%s/suites/%s_include.cmake")\n' % (self.build, n) for n in exes),
        }
        for name in exes:
            files["suites/%s_include.cmake" % name] = "set(V2_EXE [==[%s/%s.exe]==])\nset(V2_NAME [==[%s]==])\n" % (
                self.build, name, name)
            # The executables that start the program hold its name; so does
            # one whose library merely mentions it.
            files["%s.exe" % name] = "MZ app.exe" if name != "game_tests" else "MZ"
        for folder, texts in ((self.build, files), (self.top, PROGRAM_SOURCES)):
            for rel, text in texts.items():
                os.makedirs(os.path.dirname(os.path.join(folder, rel)), exist_ok=True)
                with open(os.path.join(folder, rel), "w") as f:
                    f.write(text)
        self.graph = mutate.BuildGraph(self.build, self.top)

    def tearDown(self):
        self.tmp.cleanup()

    def test_a_mutant_of_a_program_runs_its_library_tests_then_only_the_suites_that_start_it(self):
        targets, runs = self.graph.plan("game/g.cpp")
        self.assertEqual(targets, ["app", "game_tests"])
        self.assertEqual(runs[:2], [("^game_tests\\.", "-LE 'gui|stress'"), ("^game_tests\\.", "-L gui -LE stress")])
        self.assertEqual(len(runs), 3)
        regex, labels = runs[2]
        self.assertEqual(labels, "-LE stress")
        # ctest's expressions hold at most nine groups; a pattern with more matches nothing.
        self.assertNotIn("(", regex)
        # ctest's names: a suite alone, suites that share a test, a
        # parameterised suite with its instantiation, a typed one.
        chosen = [name for name in (
            "app_gui_tests.StartSuite", "app_gui_tests.Cards/ParamSuite", "app_gui_tests.A+StartSuite+B",
            "app_gui_tests.A+Cards/ParamSuite", "app_gui_tests.StartSuite/0", "app_gui_tests.WindowSuite",
            "app_gui_tests.StartSuiteTwo", "app_gui_tests.A+WindowSuite", "tool_tests.ToolSuite",
            "game_tests.StartSuite") if re.search(regex, name)]
        self.assertEqual(chosen, ["app_gui_tests.StartSuite", "app_gui_tests.Cards/ParamSuite",
                                  "app_gui_tests.A+StartSuite+B", "app_gui_tests.A+Cards/ParamSuite",
                                  "app_gui_tests.StartSuite/0"])


# The build of this tree, when the test runs beside one (ctest gives it).
BUILD_DIR = os.environ.get("BUILD_DIR")


@unittest.skipUnless(BUILD_DIR and os.path.exists(os.path.join(BUILD_DIR or "", "CTestTestfile.cmake")),
                     "no build named by BUILD_DIR")
class RealBuildTest(unittest.TestCase):
    def test_every_test_executable_names_its_tests_after_itself(self):
        # A fresh build has no list of the cases ctest discovers when it first
        # reads the tests: the sampler picks an executable's tests by name.
        graph = mutate.BuildGraph(BUILD_DIR)
        self.assertEqual(sorted(name for name, (_, prefix, _) in graph.tests.items() if not prefix), [])


class RestoreTest(unittest.TestCase):
    def test_restore_puts_back_the_saved_bytes_once(self):
        with tempfile.TemporaryDirectory() as top:
            build = os.path.join(top, "build")
            path = os.path.join(top, "a.cpp")
            original = "int F()\r\n{\r\n    return 1; // 日本語\r\n}\r\n".encode("utf-8")
            with open(path, "wb") as f:
                f.write(original)
            mutate.save(build, top, "a.cpp")
            with open(path, "wb") as f:
                f.write(b"mutated")
            self.assertEqual(mutate.restore(build, top), "a.cpp")
            with open(path, "rb") as f:
                self.assertEqual(f.read(), original)
            self.assertIsNone(mutate.restore(build, top))


# A sampler's run in a process of its own: it puts a.cpp back when an earlier
# run left it mutated, mutates it, and then waits on a child that started a
# process of its own (as a test session starts its servers).
STOPPED_RUN = """
import sys
sys.path.insert(0, sys.argv[1])
import mutate
top, build = sys.argv[2], sys.argv[3]

def work():
    mutate.save(build, top, "a.cpp")
    with open(top + "/a.cpp", "w") as f:
        f.write("mutated")
    mutate.run(["sh", "-c", "sleep 60 & echo $! >'%s/server'; sleep 60" % top], build + "/child.log")

sys.exit(mutate.guarded(build, top, work, lambda name, rel: print(name, rel)))
"""


# The same, stopped while its child is being started: the signal comes
# after the child exists but before the start has returned.
STOPPED_DURING_START = """
import os, signal, subprocess, sys
sys.path.insert(0, sys.argv[1])
import mutate
top, build = sys.argv[2], sys.argv[3]
real_popen = subprocess.Popen

def popen_then_stop(*args, **kwargs):
    subprocess.Popen = real_popen
    child = real_popen(*args, **kwargs)
    while not os.path.exists(top + "/server"):
        pass
    os.kill(os.getpid(), signal.SIGTERM)
    return child

def work():
    mutate.save(build, top, "a.cpp")
    subprocess.Popen = popen_then_stop
    mutate.run(["sh", "-c", "sleep 60 & echo $! >'%s/server'; sleep 60" % top], build + "/child.log")

sys.exit(mutate.guarded(build, top, work, lambda name, rel: print(name, rel)))
"""


def read(path):
    try:
        with open(path) as f:
            return f.read().strip()
    except FileNotFoundError:
        return ""


def running(pid):
    """Whether the process runs (a zombie nobody reaps has ended)."""
    stat = read("/proc/%d/stat" % pid)
    return bool(stat) and stat.rsplit(")", 1)[1].split()[0] != "Z"


class StopTest(unittest.TestCase):
    def test_a_stopped_run_ends_its_children_and_leaves_every_file_as_it_was(self):
        for sig in (signal.SIGINT, signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal=sig.name), tempfile.TemporaryDirectory() as top:
                build = os.path.join(top, "build")
                path = os.path.join(top, "a.cpp")
                with open(path, "wb") as f:
                    f.write(b"int F() { return 1; }\n")
                # An earlier run that was killed outright left a.cpp mutated.
                mutate.save(build, top, "a.cpp")
                with open(path, "wb") as f:
                    f.write(b"left mutated")
                sampler = subprocess.Popen(
                    [sys.executable, "-c", STOPPED_RUN, os.path.dirname(os.path.abspath(__file__)), top, build],
                    stdout=subprocess.PIPE, text=True)
                deadline = time.monotonic() + 20
                while not read(os.path.join(top, "server")):
                    self.assertLess(time.monotonic(), deadline, "the child never started")
                    time.sleep(0.05)
                server = int(read(os.path.join(top, "server")))
                sampler.send_signal(sig)
                out, _ = sampler.communicate(timeout=30)
                self.assertEqual(sampler.returncode, 130)
                self.assertEqual(out.split("\n")[-2], "%s a.cpp" % sig.name)
                with open(path, "rb") as f:
                    self.assertEqual(f.read(), b"int F() { return 1; }\n")
                self.assertFalse(running(server))
                self.assertIsNone(mutate.restore(build, top))

    def test_a_run_stopped_while_its_child_starts_ends_the_child_too(self):
        with tempfile.TemporaryDirectory() as top:
            build = os.path.join(top, "build")
            with open(os.path.join(top, "a.cpp"), "wb") as f:
                f.write(b"int F() { return 1; }\n")
            sampler = subprocess.run(
                [sys.executable, "-c", STOPPED_DURING_START, os.path.dirname(os.path.abspath(__file__)), top, build],
                stdout=subprocess.PIPE, text=True, timeout=60)
            self.assertEqual(sampler.returncode, 130)
            self.assertEqual(sampler.stdout.split("\n")[-2], "SIGTERM a.cpp")
            server = int(read(os.path.join(top, "server")))
            self.assertFalse(running(server))


if __name__ == "__main__":
    unittest.main()
