#!/usr/bin/env python3
"""Mutation sampler: plants one small fault at a time in the production code
of the folders named and runs the tests that can see it (tools/mutate.sh
is the entry; run on demand, never in CI).

  mutate.py [--seed S] [-n N] [--list] FOLDER...
  mutate.py --restore        puts back a file left mutated by a stopped run

A place is a line with logic in one of the folders' .cpp files (tests/ sit
in a folder below and are never drawn). The places are shuffled by the seed
and taken in that order; each gets one of its mutations (see mutations())
drawn by the same seed, so a seed replays its draw exactly on the same sources. A mutant
that does not build is drawn again and not counted.

For each mutant: the file is saved under BUILD_DIR/mutate/ before it is
changed; the executables that link the file's library are rebuilt (test
executables, and the programs when a test starts them); their plain tests
run first, then their window tests, then the suites that start such a
program, as tools/test.sh runs them (a failing
case runs once more before it counts), stopping at the first confirmed
failure; then the file is restored from the saved copy and checked.
"""
import argparse
import contextlib
import hashlib
import json
import os
import random
import re
import signal
import subprocess
import sys
import time

HERE = os.path.dirname(os.path.realpath(__file__))
TOP = os.path.dirname(HERE)

# ---------------------------------------------------------------------------
# Which lines hold logic
# ---------------------------------------------------------------------------

# Calls that provably change nothing a user could see: they only write a log
# line, name the window for the message trace, or do nothing at all
# (ReturnTrue, NoOperation). Anything that may change state stays drawn: a
# vector's reserve() may be what keeps pointers into it valid.
LOG_CALLS = ("ECSP", "ECMSP", "ECWriteLine", "Report", "ReportText", "ReportAndEC",
             "OutputDebugString", "OutputDebugStringA", "SetWindowName", "ReturnTrue", "NoOperation")
LOG_RE = re.compile(r"^\s*(?:::)?(?:%s)\s*\(" % "|".join(LOG_CALLS))
# Named constants: fixed data, not logic.
CONST_DECL_RE = re.compile(r"^\s*(?:static\s+)?constexpr\b")
# A declaration of an array: its size is not logic.
ARRAY_DECL_RE = re.compile(r"^\s*[A-Za-z_][\w:<>,\s*&]*[\s*&]\w+\s*(?:\[[^\]]*\]\s*)+;\s*$")
# The sizes of an array declared with an initializer: the initializer may
# hold logic, the size does not (a size one larger builds and changes nothing).
ARRAY_SIZE_RE = re.compile(r"^\s*[A-Za-z_][\w:<>,\s*&]*[\s*&]\w+\s*((?:\[[^\]]*\]\s*)+)(?:=|\{)")
SKIP_START_RE = re.compile(r"^\s*(?:#|static_assert\b|assert\s*\(|template\b|using\b|namespace\b|typedef\b|"
                           r"(?:public|private|protected)\s*:)")
CASE_LABEL_RE = re.compile(r"^(\s*)(case\b(?:[^:]|::)*:(?!:)|default\s*:)")
KEYWORDS = {"return", "delete", "throw", "if", "while", "for", "switch", "sizeof", "new",
            "else", "do", "case", "goto", "break", "continue", "co_return", "auto"}


def mask_source(text):
    """The file's lines with comments blanked to spaces and the insides of
    string and character literals (quotes included) replaced by '\\x01', so
    that patterns never match inside them; every line keeps its length."""
    out = []
    i, n = 0, len(text)
    state = None  # None, "line", "block", '"', "'"
    while i < n:
        c = text[i]
        if state is None:
            if text.startswith("//", i):
                state = "line"
                out.append("  ")
                i += 2
                continue
            if text.startswith("/*", i):
                state = "block"
                out.append("  ")
                i += 2
                continue
            if c in "\"'":
                # A digit separator (1'000) is no literal.
                if c == "'" and i > 0 and text[i - 1].isalnum() and i + 1 < n and text[i + 1].isalnum():
                    out.append(c)
                    i += 1
                    continue
                state = c
                out.append("\x01")
                i += 1
                continue
            out.append(c)
            i += 1
        elif state == "line":
            if c == "\n":
                state = None
                out.append(c)
            else:
                out.append(" ")
            i += 1
        elif state == "block":
            if text.startswith("*/", i):
                state = None
                out.append("  ")
                i += 2
                continue
            out.append(c if c == "\n" else " ")
            i += 1
        else:
            if c == "\\" and i + 1 < n and text[i + 1] != "\n":
                out.append("\x01\x01")
                i += 2
                continue
            if c == state:
                state = None
            out.append("\x01" if c != "\n" else c)
            i += 1
    return "".join(out).split("\n")


def paren_balance(code):
    return code.count("(") - code.count(")")


def brace_kind(head):
    """What a "{" opens, from the code before it since the last ; { or }:
    "ns" (a namespace or extern block), "class" (a class, struct, union or
    enum), "code" (a function body, a block, a lambda) or "init" (an
    initializer: a table or fixed data)."""
    head = head.strip()
    if re.search(r"\b(namespace|extern)\b", head):
        return "ns"
    if re.search(r"\b(class|struct|union|enum)\b", head) and "(" not in head and "=" not in head:
        return "class"
    if not head or re.search(r"([)\]:]|\b(else|do|try|const|override|noexcept|final|mutable))$", head):
        return "code"
    return "init"


def code_lines(masked):
    """For every line: whether it has a character of code inside a function
    (not only a brace), outside every class body and initializer."""
    result = []
    stack, head = [], []
    for code in masked:
        in_code = False
        for c in code:
            if c == "{":
                stack.append(brace_kind("".join(head)))
                head = []
            elif c == "}":
                if stack:
                    stack.pop()
                head = []
            else:
                if not c.isspace() and not in_code:
                    kinds = [k for k in stack if k != "ns"]
                    in_code = bool(kinds) and kinds[-1] == "code"
                if c == ";":
                    head = []
                else:
                    head.append(c)
        head.append(" ")
        result.append(in_code)
    return result


def logic_lines(text):
    """(line number, original line, masked line) of every line that may hold
    logic: code inside a function, less comments, preprocessor lines, named
    constants, array declarations, lone braces, labels and log calls.
    Tables, class bodies and everything at file scope are left out."""
    lines = text.split("\n")
    masked = mask_source(text)
    result = []
    skip_parens = 0       # open parentheses of a log call being skipped
    macro = False         # inside a multi-line #define
    for number, (line, code, in_code) in enumerate(zip(lines, masked, code_lines(masked)), start=1):
        stripped = code.strip()
        if macro or stripped.startswith("#"):
            macro = stripped.endswith("\\")
            continue
        if skip_parens > 0:
            skip_parens += paren_balance(code)
            continue
        if LOG_RE.match(code):
            skip_parens = max(0, paren_balance(code))
            continue
        if not in_code or CONST_DECL_RE.match(code) or SKIP_START_RE.match(code) or ARRAY_DECL_RE.match(code):
            continue
        if re.fullmatch(r"[{}();,\s\x01]*|else|do|\}\s*else\s*\{?", stripped):
            continue
        result.append((number, line, code))
    return result


# ---------------------------------------------------------------------------
# The mutations
# ---------------------------------------------------------------------------

class Mutation:
    """One change of one line: the text from start to end becomes repl."""

    def __init__(self, kind, line, start, end, repl):
        self.kind, self.line, self.start, self.end, self.repl = kind, line, start, end, repl

    def apply(self):
        return self.line[:self.start] + self.repl + self.line[self.end:]

    def describe(self):
        """'before → after', a short excerpt around the change."""
        if self.kind == "remove":
            return "%s → (removed)" % self.line[self.start:self.end]
        after = self.apply()
        return "%s → %s" % (excerpt(self.line, self.start, self.end), excerpt(after, self.start, self.start + len(self.repl)))

    def __repr__(self):
        return "Mutation(%s, %r)" % (self.kind, self.apply())


def excerpt(line, start, end, width=28):
    """The text around [start, end): whole words, at most about 2 * width
    characters beside the change."""
    lo = max(0, start - width)
    hi = min(len(line), end + width)
    while lo > 0 and not line[lo - 1].isspace():
        lo -= 1
    while hi < len(line) and not line[hi].isspace():
        hi += 1
    text = line[lo:hi].strip()
    return ("… " if line[:lo].strip() else "") + text + (" …" if line[hi:].strip() else "")


BOUND = {"<": "<=", "<=": "<", ">": ">=", ">=": ">"}
ARITH = {"+": "-", "-": "+", "*": "/", "/": "*", "+=": "-=", "-=": "+=", "*=": "/=", "/=": "*="}
# Binary operators are spaced in our sources: "a < b", "x + 1"; "vector<int>",
# "-1", "p->m" and "a << b" are not matched.
BOUND_RE = re.compile(r"(?<= )(<=|>=|<|>)(?= )")
EQ_RE = re.compile(r"(?<= )(==|!=)(?= )")
ARITH_RE = re.compile(r"(?<= )(\+=|-=|\*=|/=|\+|-|\*|/)(?= )")
COND_RE = re.compile(r"\b(if|while)\s*\(")
COND_DECL_RE = re.compile(r"^\s*(?:const\s+)?[\w:<>]+[\s*&]+\w+\s*=(?!=)")
NUMBER_RE = re.compile(r"(?<![\w.])(\d+)([uUlL]*)(?![\w.'])")
ASSIGN_RE = re.compile(r"^[\w.\[\]()*:>-]+\s*(=|\+=|-=|\*=|/=|%=|\|=|&=|\^=|<<=|>>=)\s.*;$")
STEP_RE = re.compile(r"^(\+\+|--)[\w.\[\]>-]+;$|^[\w.\[\]>-]+(\+\+|--);$")
CALL_RE = re.compile(r"^(::)?[\w.\[\]:~>-]+\s*\(.*\);$")


def closing_paren(code, open_at):
    depth = 0
    for i in range(open_at, len(code)):
        if code[i] == "(":
            depth += 1
        elif code[i] == ")":
            depth -= 1
            if depth == 0:
                return i
    return -1


def removable(code):
    """Whether the line is one whole statement that changes state: an
    assignment, a step (++/--) or a call."""
    s = code.strip()
    if s.count(";") != 1 or paren_balance(s) != 0:
        return False
    first = re.match(r"[A-Za-z_]\w*", s)
    if first and first.group(0) in KEYWORDS:
        return False
    return bool(ASSIGN_RE.match(s) or STEP_RE.match(s) or CALL_RE.match(s))


def mutations(line, code):
    """Every mutation of the fixed set that applies to the line (code: the
    line masked by mask_source), in the order of the line. The set:
      bound     a comparison's bound moved by one: < <=, > >=
      negate    a condition inverted: if (c) / while (c) -> !(c), == !=
      arith     an arithmetic operator swapped: + -, * /, += -=, *= /=
      constant  a whole number changed: 0 -> 1, 1 -> 0, n -> n + 1
      remove    a statement that changes state removed: an assignment, a
                step (++/--) or a call on a line of its own"""
    label = CASE_LABEL_RE.match(code)
    if label:
        code = label.group(1) + " " * len(label.group(2)) + code[label.end():]
    found = []
    for m in BOUND_RE.finditer(code):
        found.append(Mutation("bound", line, m.start(), m.end(), BOUND[m.group(1)]))
    for m in COND_RE.finditer(code):
        open_at = m.end() - 1
        close_at = closing_paren(code, open_at)
        if close_at <= open_at + 1:
            continue
        cond = line[open_at + 1:close_at]
        # "if (T* p = Find())" declares: its negation would not build.
        if not COND_DECL_RE.match(cond):
            found.append(Mutation("negate", line, open_at + 1, close_at, "!(%s)" % cond))
    for m in EQ_RE.finditer(code):
        found.append(Mutation("negate", line, m.start(), m.end(), "!=" if m.group(1) == "==" else "=="))
    for m in ARITH_RE.finditer(code):
        found.append(Mutation("arith", line, m.start(), m.end(), ARITH[m.group(1)]))
    size = ARRAY_SIZE_RE.match(code)
    for m in NUMBER_RE.finditer(code):
        if size and size.start(1) <= m.start() < size.end(1):
            continue
        value = int(m.group(1))
        new = {0: 1, 1: 0}.get(value, value + 1)
        found.append(Mutation("constant", line, m.start(1), m.end(1), str(new)))
    if removable(code):
        indent = len(line) - len(line.lstrip())
        # An empty block, not ";": an unbraced if keeps a body without a warning.
        found.append(Mutation("remove", line, indent, len(code.rstrip()), "{}"))
    found.sort(key=lambda mu: (mu.start, mu.kind))
    return found


def places(top, folders):
    """(path relative to top, line number, mutations) of every line of the
    folders' .cpp files that has at least one mutation, in file order."""
    result = []
    for folder in folders:
        full = os.path.join(top, folder)
        if not os.path.isdir(full):
            raise SystemExit("mutate: no folder %s" % folder)
        for name in sorted(os.listdir(full)):
            if not name.endswith(".cpp"):
                continue
            rel = os.path.join(folder, name).replace(os.sep, "/")
            with open(os.path.join(top, rel), encoding="utf-8", newline="") as f:
                text = f.read()
            for number, line, code in logic_lines(text):
                muts = mutations(line, code)
                if muts:
                    result.append((rel, number, muts))
    return result


def draw(all_places, seed, shard=(0, 1)):
    """The places in the order the seed draws them, each with one of its
    mutations: a generator, so that a place that does not build is followed
    by the next one of the same draw. Shard (k, m) keeps every m-th place
    from the k-th on, so that m sampler runs in m clones split one draw."""
    rng = random.Random(seed)
    order = list(all_places)
    rng.shuffle(order)
    k, m = shard
    for at, (rel, number, muts) in enumerate(order):
        # The kind first, so that a line with many numbers is not mostly a
        # constant change.
        kind = rng.choice(sorted({m.kind for m in muts}))
        mut = rng.choice([m for m in muts if m.kind == kind])
        if at % m == k:
            yield rel, number, mut


def shard_count(count, shard):
    """The mutants shard (k, m) runs of a draw of count: the m counts add up."""
    k, m = shard
    return count // m + (1 if k < count % m else 0)


# ---------------------------------------------------------------------------
# The saved copy: one file at a time, restored however the run ends
# ---------------------------------------------------------------------------

def state_dir(build):
    return os.path.join(build, "mutate")


def sha256(data):
    return hashlib.sha256(data).hexdigest()


def git_clean(top, rel):
    """Whether git knows the file and it has no change against the index."""
    known = subprocess.run(["git", "-C", top, "ls-files", "--error-unmatch", "--", rel],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0
    return known and subprocess.run(["git", "-C", top, "diff", "--quiet", "--", rel]).returncode == 0


def save(build, top, rel):
    d = state_dir(build)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(top, rel), "rb") as f:
        data = f.read()
    with open(os.path.join(d, "saved.bin"), "wb") as f:
        f.write(data)
    record = {"path": rel, "sha256": sha256(data), "git_clean": git_clean(top, rel)}
    with open(os.path.join(d, "saved.json.tmp"), "w") as f:
        json.dump(record, f)
    os.replace(os.path.join(d, "saved.json.tmp"), os.path.join(d, "saved.json"))
    return data


def restore(build, top):
    """Puts back the file saved by save(), checks it and forgets the copy;
    nothing when no copy is held. The file gets a new time stamp, so the next
    build compiles it again."""
    d = state_dir(build)
    record_path = os.path.join(d, "saved.json")
    if not os.path.exists(record_path):
        return None
    with open(record_path) as f:
        record = json.load(f)
    with open(os.path.join(d, "saved.bin"), "rb") as f:
        data = f.read()
    if sha256(data) != record["sha256"]:
        raise SystemExit("mutate: the saved copy of %s is damaged (%s); restore it from git" %
                         (record["path"], os.path.join(d, "saved.bin")))
    path = os.path.join(top, record["path"])
    with open(path, "wb") as f:
        f.write(data)
    with open(path, "rb") as f:
        if sha256(f.read()) != record["sha256"]:
            raise SystemExit("mutate: %s differs from its saved copy after the restore" % record["path"])
    if record["git_clean"] and not git_clean(top, record["path"]):
        raise SystemExit("mutate: %s is restored yet differs from git" % record["path"])
    os.remove(record_path)
    os.remove(os.path.join(d, "saved.bin"))
    return record["path"]


# ---------------------------------------------------------------------------
# The build graph: which executables link a source file, which tests run them
# ---------------------------------------------------------------------------

def ninja_edges(build):
    """(outputs, rule, inputs) of every build statement of build.ninja;
    inputs are the explicit and implicit ones (order-only left out)."""
    with open(os.path.join(build, "build.ninja"), encoding="utf-8") as f:
        text = f.read().replace("$\n", "")
    edges = []
    for line in text.split("\n"):
        if not line.startswith("build "):
            continue
        tokens = re.findall(r"(?:\$.|[^\s$])+", line[6:])
        tokens = [t.replace("$ ", " ").replace("$:", ":").replace("$$", "$") for t in tokens]
        colon = next(i for i, t in enumerate(tokens) if t.endswith(":") and not t.endswith("$:"))
        outs = [o for o in tokens[:colon] + [tokens[colon][:-1]] if o and o != "|"]
        rest = tokens[colon + 1:]
        rule, ins = rest[0], rest[1:]
        if "||" in ins:
            ins = ins[:ins.index("||")]
        edges.append((outs, rule, [i for i in ins if i != "|"]))
    return edges


# A unity batch: CMake compiles several sources of a library as one file
# that includes them; build.ninja names only that file.
UNITY_BATCH_RE = re.compile(r"/Unity/unity_\w+\.(?:cxx|c)$")
UNITY_INCLUDE_RE = re.compile(r'^#include "([^"]+)"', re.M)
# A header of the source tree, included by a test file.
LOCAL_INCLUDE_RE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)
# A GoogleTest suite as a test file declares it.
SUITE_RE = re.compile(r"^\s*(?:TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\(\s*(\w+)\s*,", re.M)


class BuildGraph:
    def __init__(self, build, top=TOP):
        self.build, self.top = build, top
        self.edges = ninja_edges(build)
        self.users = {}
        self.inputs = {}  # output -> the inputs of the statement that makes it
        for outs, rule, ins in self.edges:
            for o in outs:
                self.inputs[o] = ins
            for i in ins:
                key = os.path.realpath(i) if os.path.isabs(i) else i
                self.users.setdefault(key, []).append((outs, rule))
        # The batch that compiles a source stands for it in the graph.
        self.batch_of = {}
        for key in list(self.users):
            if os.path.isabs(key) and UNITY_BATCH_RE.search(key) and os.path.exists(key):
                with open(key, encoding="utf-8") as f:
                    for included in UNITY_INCLUDE_RE.findall(f.read()):
                        self.batch_of[os.path.realpath(included)] = key
        self.tests = {}  # test executable (target name) -> (file, test name prefix, test list file)
        with open(os.path.join(build, "CTestTestfile.cmake"), encoding="utf-8") as f:
            includes = re.findall(r'^include\("([^"]+_include\.cmake)"\)', f.read(), re.M)
        for path in includes:
            with open(path, encoding="utf-8") as f:
                text = f.read()
            fields = dict(re.findall(r"\b(V2_EXE|V2_NAME|TEST_EXECUTABLE|TEST_PREFIX|CTEST_FILE)\b\s*\[==\[(.*?)\]==\]", text))
            if "V2_NAME" in fields:
                # A plain executable: one test per suite, "<executable>.<Suite>".
                self.tests[fields["V2_NAME"]] = (fields["V2_EXE"], fields["V2_NAME"] + ".", None)
            elif "TEST_EXECUTABLE" in fields:
                name = os.path.splitext(os.path.basename(fields["TEST_EXECUTABLE"]))[0]
                self.tests[name] = (fields["TEST_EXECUTABLE"], fields.get("TEST_PREFIX", ""), fields.get("CTEST_FILE"))
        self.test_exes = set(self.tests)
        self.unlisted = set()
        self.program_suites_of = {}

    def linked_by(self, source):
        """(executables, static libraries) that hold the object of source
        (target names and library files), through the unity batch that
        compiles it, a library, or directly."""
        source = os.path.realpath(source)
        found, libraries, seen = set(), set(), set()
        todo = [source] + ([self.batch_of[source]] if source in self.batch_of else [])
        while todo:
            node = todo.pop()
            for outs, rule in self.users.get(node, []):
                for o in outs:
                    if o in seen:
                        continue
                    seen.add(o)
                    if o.endswith(".exe"):
                        found.add(os.path.basename(o)[:-4])
                    elif o.endswith((".obj", ".a")):
                        todo.append(o)
                        if o.endswith(".a"):
                            libraries.add(os.path.basename(o))
        return found, libraries

    def executables_of(self, source):
        """Executables (target names) that link the object of source."""
        return self.linked_by(source)[0]

    def expected_tests(self, source):
        """Why a test was expected to see source: the library that should
        hold it (named after its folder when the build compiles it nowhere)
        and the test executables named after that library."""
        libraries = sorted(self.linked_by(os.path.join(self.top, source))[1])
        names = [re.sub(r"^lib|\.a$", "", lib) for lib in libraries]
        if not names:
            names = [os.path.dirname(source).replace("/", "_")]
        tests = sorted(t for t in self.test_exes if any(t.startswith(n + "_") for n in names))
        where = ("through %s" % " and ".join(libraries)) if libraries else \
            "yet no build statement compiles it into library %s" % names[0]
        return "expected %s to link it, %s" % (" or ".join(tests) or "a test executable %s_tests" % names[0],
                                              where)

    def own_sources(self, exe):
        """The source files compiled into the executable itself (its
        libraries left out), a unity batch followed to the files it includes."""
        sources = []
        path = self.tests[exe][0] if exe in self.tests else exe + ".exe"
        out = os.path.relpath(path, self.build) if os.path.isabs(path) else path
        for obj in self.inputs.get(out, []):
            if not obj.endswith(".obj"):
                continue
            for src in self.inputs.get(obj, []):
                if UNITY_BATCH_RE.search(src) and os.path.exists(src):
                    with open(src, encoding="utf-8") as f:
                        sources += [os.path.realpath(i) for i in UNITY_INCLUDE_RE.findall(f.read())]
                elif src.endswith((".cpp", ".cc", ".cxx", ".c")):
                    sources.append(os.path.realpath(src))
        return sources

    def names_file(self, path, needle, seen=None):
        """Whether the file, or a header of the source tree it includes,
        holds needle (a program's file name)."""
        seen = set() if seen is None else seen
        if path in seen or not os.path.exists(path):
            return False
        seen.add(path)
        with open(path, encoding="utf-8", errors="replace") as f:
            text = f.read()
        if needle in text:
            return True
        for header in LOCAL_INCLUDE_RE.findall(text):
            for base in (self.top, os.path.dirname(path)):
                candidate = os.path.realpath(os.path.join(base, header))
                if candidate.startswith(os.path.realpath(self.top) + os.sep) and \
                        self.names_file(candidate, needle, seen):
                    return True
        return False

    def program_suites(self, program):
        """{test executable: its suites that start program}: the GoogleTest
        suites of the test files that name the program's file (themselves or
        through a header of theirs). Only those cases can start it; the other
        cases of the same executable do not run its code."""
        if program in self.program_suites_of:
            return self.program_suites_of[program]
        needle = program + ".exe"
        found = self.program_suites_of[program] = {}
        for name in sorted(self.test_exes):
            suites = set()
            for source in self.own_sources(name):
                if self.names_file(source, needle):
                    with open(source, encoding="utf-8", errors="replace") as f:
                        suites |= set(SUITE_RE.findall(f.read()))
            if suites:
                found[name] = suites
        return found

    def suites_regex(self, suites_of):
        """A ctest -R pattern of the tests that run the given suites: a test
        is named "<executable>.<Suite>" or, for suites that share one,
        "<executable>.<Suite>+<Suite>+..."; a parameterised suite has its
        instantiation's prefix ("Cards/Rules"), a typed one its type number.
        ctest's expressions take at most nine groups: the pattern has none."""
        parts = []
        for name in sorted(suites_of):
            prefix = self.tests[name][1]
            if not prefix:
                parts.append(self.test_regex([name]))
                continue
            for suite in sorted(suites_of[name]):
                for before in ("", ".*[/+]"):
                    for after in ("$", "\\+", "/"):
                        parts.append("^%s%s%s%s" % (re.escape(prefix), before, suite, after))
        return "|".join(p for p in parts if p)

    def test_regex(self, exes):
        """A ctest -R pattern of every test of the executables: their name
        prefix, or the names ctest listed for an executable without one."""
        parts = []
        for name in sorted(exes):
            _, prefix, listed = self.tests[name]
            if prefix:
                parts.append("^" + re.escape(prefix))
            elif listed and os.path.exists(listed):
                with open(listed, encoding="utf-8") as f:
                    names = re.findall(r"^add_test\(\s*\[(=*)\[(.*?)\]\1\]", f.read(), re.M)
                parts += ["^%s$" % re.escape(n) for _, n in names]
            elif name not in self.unlisted:
                self.unlisted.add(name)
                print("mutate: the tests of %s are left out: ctest has not listed them yet "
                      "(sh tools/test.sh -L core lists them)" % name)
        return "|".join(parts)

    def plan(self, source):
        """(targets to build, test runs) for a mutant of source. The runs, in
        order: the plain tests of the test executables that link the file,
        their window tests, then the tests that start a program that links
        it (only the suites that start it: the other cases of their
        executables cannot reach the file); each run is (ctest -R pattern,
        label options)."""
        linked = self.executables_of(os.path.join(self.top, source))
        tests = linked & self.test_exes
        build, runners = set(tests), {}
        for program in sorted(linked - self.test_exes):
            started = {name: suites for name, suites in self.program_suites(program).items() if name not in tests}
            if started:
                build.add(program)
                for name, suites in started.items():
                    runners.setdefault(name, set()).update(suites)
        runs = [(self.test_regex(tests), "-LE 'gui|stress'"), (self.test_regex(tests), "-L gui -LE stress"),
                (self.suites_regex(runners), "-LE stress")]
        return sorted(build), [(regex, labels) for regex, labels in runs if regex]


# ---------------------------------------------------------------------------
# Running
# ---------------------------------------------------------------------------

# Ctrl-C, kill, and the terminal closed.
STOP_SIGNALS = (signal.SIGINT, signal.SIGTERM, signal.SIGHUP)


class Stopped(Exception):
    pass


@contextlib.contextmanager
def signals_held():
    """The stop signals wait while the file is written or restored."""
    held = set(STOP_SIGNALS)
    signal.pthread_sigmask(signal.SIG_BLOCK, held)
    try:
        yield
    finally:
        signal.pthread_sigmask(signal.SIG_UNBLOCK, held)


def on_signal(signum, frame):
    # One stop is enough: a second Ctrl-C must not break off the restore.
    for sig in STOP_SIGNALS:
        signal.signal(sig, signal.SIG_IGN)
    raise Stopped(signal.Signals(signum).name)


def unblock_stop_signals():
    """In a child: the stop signals held while it was started reach it again."""
    signal.pthread_sigmask(signal.SIG_UNBLOCK, set(STOP_SIGNALS))


def run(cmd, log_path):
    """Runs cmd in a process group of its own, output to log_path; when the
    sampler is stopped, the group is stopped and waited for first. A stop
    that comes while the group is being started waits until it has started,
    so that it is stopped too."""
    with open(log_path, "w") as log:
        child = None
        try:
            with signals_held():
                child = subprocess.Popen(cmd, stdout=log, stderr=subprocess.STDOUT, start_new_session=True,
                                         preexec_fn=unblock_stop_signals)
            return child.wait()
        except Stopped:
            if child is not None:
                stop_child(child)
            raise


def group_alive(pgid):
    """Whether a process of the group still runs (a zombie has ended: an
    orphan may stay one when nothing reaps it)."""
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry) as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except (OSError, IndexError):
            continue
        if int(fields[2]) == pgid and fields[0] != "Z":
            return True
    return False


def stop_child(child):
    """TERM to the whole group (a build's compilers, a test session's
    servers and programs), KILL when it does not end."""
    for sig, wait in ((signal.SIGTERM, 90), (signal.SIGKILL, 30)):
        try:
            os.killpg(child.pid, sig)
        except ProcessLookupError:
            return
        deadline = time.monotonic() + wait
        while time.monotonic() < deadline:
            child.poll()
            if not group_alive(child.pid):
                child.wait()
                return
            time.sleep(0.2)
    print("mutate: processes of group %d are still running" % child.pid)


def build_targets(build, targets, log_path):
    return run(["cmake", "--build", build, "-j3", "--target"] + targets, log_path) == 0


def first_failure(output):
    """The first test of ctest's list of failed tests, with why it failed."""
    m = re.search(r"The following tests FAILED:\s*\n\s*\d+ - (.+?) \(([^)]*)\)", output)
    if not m:
        return None
    return m.group(1) if m.group(2) == "Failed" else "%s (%s)" % (m.group(1), m.group(2).lower())


def test_jobs():
    """ctest's -j: every core, or MUTATE_JOBS when parts of a draw share the machine."""
    return int(os.environ.get("MUTATE_JOBS") or os.cpu_count() or 2)


def run_tests(build, runs, log_path):
    """The test runs of BuildGraph.plan in one test session, each only when
    the one before passed: the name of the first test that failed twice, ""
    when every test passed, None when ctest did not run."""
    script = " && ".join(
        "ctest --test-dir '{b}' --resource-spec-file '{b}/desktops.json' --output-on-failure -j{j} "
        "--repeat until-pass:2 --stop-on-failure --no-tests=ignore -R '{r}' {l}".format(
            b=build, j=test_jobs(), r=regex, l=labels)
        for regex, labels in runs)
    rc = run(["sh", os.path.join(HERE, "ci-test.sh"), build, "--run", "sh", "-c", script], log_path)
    with open(log_path, encoding="utf-8", errors="replace") as f:
        output = f.read()
    failed = first_failure(output)
    if failed:
        return failed
    return "" if rc == 0 else None


class Run:
    """One run of the sampler: its draw, its figures, what it rebuilt."""

    def __init__(self, build, folders, seed, count, shard=(0, 1)):
        self.build, self.folders, self.seed, self.shard = build, folders, seed, shard
        self.count = shard_count(count, shard)
        self.logs = state_dir(build)
        self.killed = self.total = 0
        # Files drawn again because no test executable sees them.
        self.unseen = []
        # Targets that may hold a mutant restored since: each build takes
        # them along, so that no test runs a program of an earlier mutant.
        self.dirty = set()

    def log(self, name):
        return os.path.join(self.logs, name)

    def mutate(self, rel, number, mut):
        """Saves the file, then writes it with the mutant line."""
        with signals_held():
            original = save(self.build, TOP, rel)
            lines = original.decode("utf-8").split("\n")
            if lines[number - 1] != mut.line:
                raise SystemExit("mutate: %s changed while the sampler ran" % rel)
            lines[number - 1] = mut.apply()
            with open(os.path.join(TOP, rel), "wb") as f:
                f.write("\n".join(lines).encode("utf-8"))

    def one(self, graph, plans, rel, number, mut):
        """Runs one mutant: True when it counted, False when it is drawn again."""
        if rel not in plans:
            plans[rel] = graph.plan(rel)
        targets, runs = plans[rel]
        where = "%s:%d  %s" % (rel, number, mut.describe())
        if not runs:
            # Loud: a file no test sees is a hole in the build graph's reading
            # or in the tests, not a place to pass over quietly.
            self.unseen.append(rel)
            print("mutate: WARNING: %s  no test executable links or starts this file (%s); drawn again" % (
                where, graph.expected_tests(rel)), flush=True)
            return False
        self.mutate(rel, number, mut)
        self.dirty.update(targets)
        started = time.monotonic()
        built = build_targets(self.build, sorted(self.dirty), self.log("mutant-build.log"))
        build_time = time.monotonic() - started
        if built:
            self.dirty = set(targets)
        else:
            with signals_held():
                restore(self.build, TOP)
            print("%s  does not build; drawn again" % where, flush=True)
            return False
        started = time.monotonic()
        result = run_tests(self.build, runs, self.log("mutant-tests.log"))
        test_time = time.monotonic() - started
        with signals_held():
            restore(self.build, TOP)
        if result is None:
            raise SystemExit("%s  the test run did not start (see %s)" % (where, self.log("mutant-tests.log")))
        self.total += 1
        self.killed += bool(result)
        print("%s  %s  [build %d s, tests %d s]" % (
            where, "killed by " + result if result else "survived", build_time, test_time), flush=True)
        return True

    def sample(self):
        all_places = places(TOP, self.folders)
        os.makedirs(self.logs, exist_ok=True)
        print("mutate: building the unchanged sources first", flush=True)
        if not build_targets(self.build, ["all"], self.log("build.log")):
            raise SystemExit("mutate: the unchanged sources do not build (see %s)" % self.log("build.log"))
        graph = BuildGraph(self.build)
        plans = {}
        for rel, number, mut in draw(all_places, self.seed, self.shard):
            if self.total == self.count:
                break
            self.one(graph, plans, rel, number, mut)
        print("score: %d/%d killed (seed %d)" % (self.killed, self.total, self.seed), flush=True)
        if self.unseen:
            print("mutate: WARNING: %d place(s) drawn again because no test sees their file: %s" % (
                len(self.unseen), " ".join(sorted(set(self.unseen)))), flush=True)
        # The restored files are newer than their mutated objects: this compiles them again.
        if self.dirty:
            if not build_targets(self.build, sorted(self.dirty), self.log("build.log")):
                raise SystemExit("mutate: rebuilding the restored sources failed: cmake --build %s -j3" % self.build)
            print("mutate: the build is rebuilt to the restored sources")
        return 0


def main(argv):
    parser = argparse.ArgumentParser(prog="mutate.sh", description=__doc__.split("\n\n")[0])
    parser.add_argument("--seed", type=int, help="replays the draw of an earlier run")
    parser.add_argument("-n", type=int, default=8, help="mutants to run (default 8)")
    parser.add_argument("--list", action="store_true", help="prints the first N places drawn, runs nothing")
    parser.add_argument("--shard", metavar="K/M", help="runs the K-th of M parts of the draw (K from 1), "
                        "so that M clones share one draw")
    parser.add_argument("--restore", action="store_true", help="restores a file left mutated, then ends")
    parser.add_argument("folders", nargs="*")
    args = parser.parse_args(argv)
    build = os.path.abspath(os.environ.get("BUILD_DIR") or os.path.join(TOP, "build"))
    if args.restore:
        rel = restore(build, TOP)
        if rel:
            print("mutate: restored %s; the build must be rebuilt: cmake --build %s -j3" % (rel, build))
        return 0
    if not args.folders:
        parser.error("name at least one folder (e.g. game/map)")
    folders = [f.rstrip("/") for f in args.folders]
    seed = args.seed if args.seed is not None else random.SystemRandom().randrange(1, 1 << 31)
    shard = parse_shard(parser, args.shard)
    part = " (part %d of %d: %d of them)" % (shard[0] + 1, shard[1], shard_count(args.n, shard)) if shard[1] > 1 else ""
    print("mutate: seed %d, %d mutant(s)%s over %s" % (seed, args.n, part, " ".join(folders)), flush=True)
    if args.list:
        for rel, number, mut in list(draw(places(TOP, folders), seed, shard))[:shard_count(args.n, shard)]:
            print("%s:%d  %s" % (rel, number, mut.describe()))
        return 0

    sampler = Run(build, folders, seed, args.n, shard)

    def stopped(name, rel):
        print("\nmutate: stopped by %s%s; score so far %d/%d (seed %d)" % (
            name, ", %s restored" % rel if rel else "", sampler.killed, sampler.total, seed))
        if sampler.dirty:
            print("mutate: the build holds mutated objects; rebuild: cmake --build %s -j3" % build)
    return guarded(build, TOP, sampler.sample, stopped)


def parse_shard(parser, text):
    """"K/M" as (K-1, M); no text is the whole draw."""
    if not text:
        return (0, 1)
    m = re.fullmatch(r"(\d+)/(\d+)", text)
    if not m or not 1 <= int(m.group(1)) <= int(m.group(2)):
        parser.error("--shard takes K/M with 1 <= K <= M, e.g. 2/3")
    return (int(m.group(1)) - 1, int(m.group(2)))


def guarded(build, top, work, stopped):
    """Runs work() with the stop signals caught: a file left mutated by an
    earlier run is put back first, the file mutated is put back however work
    ends. Stopped, it calls stopped(signal name, path restored) and returns 130."""
    for sig in STOP_SIGNALS:
        signal.signal(sig, on_signal)
    try:
        left = restore(build, top)
        if left:
            print("mutate: restored %s, left mutated by an earlier run" % left, flush=True)
        return work()
    except Stopped as stop:
        with signals_held():
            rel = restore(build, top)
        stopped(str(stop), rel)
        return 130
    finally:
        with signals_held():
            restore(build, top)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
