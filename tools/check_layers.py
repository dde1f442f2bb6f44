#!/usr/bin/env python3
"""Fails when a lower layer includes or links a higher one.

The build writes the link graph it made (GRAPH, one line per library or
program: name, its own sources, what it links directly, its folder when it is
a subsystem). Two checks:
  - links: every library and program links only what LAYERS below allows;
  - includes: a source or header of a library includes only headers of that
    library or of the libraries it reaches through its links.
Tests are left out: a test may use helpers of the layers its executable links.

  check_layers.py SOURCE_DIR GRAPH_FILE
  check_layers.py --self-test
"""
import os
import re
import sys
import tempfile

# What each library and program may link directly. A library missing here
# fails the check, so that a new one is placed in the layers on purpose.
LAYERS = {
    "foundation": set(),
    "model": {"foundation"},
    "window_base": {"foundation"},
    "editor_ui": {"window_base"},
    "editor_stage": {"editor_ui", "model"},
    "editor_event": {"editor_stage"},
    "editor_database": {"editor_event"},
    "editor_main": {"editor_database"},
    "Vantrel2": {"editor_main"},
    "Vantrel2_EditorBench": {"editor_database", "editor_event", "editor_stage", "editor_ui", "model", "foundation"},
    "game_core": {"model", "window_base"},
    "game_d3d": {"game_core"},
    "game_ddstub": {"game_core"},
    "game_map": {"game_core"},
    "game_event": {"game_core"},
    "game_battle": {"game_core"},
    "game_scenes": {"game_core"},
    "game_playtest": {"game_core", "game_ddstub"},
    "Vantrel2_Game": {"game_map", "game_event", "game_battle", "game_scenes", "game_core", "game_d3d"},
    "projectgen": {"model", "foundation"},
    "Vantrel2_ProjectGen": {"projectgen"},
    "game_runner": {"game_core", "test_support"},
    "test_support": {"foundation"},
    "Vantrel2_BareWindow": {"game_core"},
    "Vantrel2_GameBench": {"game_runner", "projectgen", "test_support", "game_map", "game_event", "game_battle",
                           "game_scenes", "game_core", "game_ddstub"},
}

# Libraries linked as one group call each other by design: each may use
# what any of them reaches (the game's play layer).
GROUPS = [{"game_map", "game_event", "game_battle", "game_scenes"}]

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def read_graph(path):
    """name -> (list of source paths, set of directly linked project libraries)."""
    graph = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if not line:
                continue
            name, sources, links, folder = line.split("|")
            graph[name] = ([s for s in sources.split(";") if s], set(re.split(r"[;,<>:$]+", links)), folder)
    # Only the project's own libraries count (not system libraries or link groups).
    for name in graph:
        graph[name][1].intersection_update(set(graph) - {name})
    return graph


def rel(top, path):
    path = path if os.path.isabs(path) else os.path.join(top, path)
    return os.path.relpath(path, top).replace(os.sep, "/")


def owners(top, graph):
    """Maps each project file to its library: a source by the library that
    compiles it, a header by the library that compiles the source of the same
    name, else by the subsystem of its folder (or the one library compiling
    sources there)."""
    by_file, by_folder = {}, {}
    for name, (sources, _, folder) in graph.items():
        if folder:
            by_folder[folder] = {name}
    for name, (sources, _, folder) in graph.items():
        for s in sources:
            r = rel(top, s)
            if not r.endswith(".cpp") or "/tests/" in "/" + r:
                continue
            by_file[r] = name
            by_file[r[:-4] + ".h"] = name
            if os.path.dirname(r) not in by_folder:
                by_folder[os.path.dirname(r)] = {name}
            elif by_folder[os.path.dirname(r)] != {name} and not graph[next(iter(by_folder[os.path.dirname(r)]))][2]:
                by_folder[os.path.dirname(r)].add(name)
    return by_file, by_folder


def owner_of(path, by_file, by_folder):
    if path in by_file:
        return by_file[path]
    names = by_folder.get(os.path.dirname(path), set())
    # A folder shared by two libraries names no owner for its other headers.
    return next(iter(names)) if len(names) == 1 else None


def reach(graph, name):
    seen, todo = set(), [name]
    while todo:
        n = todo.pop()
        for d in graph.get(n, ((), set(), ""))[1]:
            if d not in seen:
                seen.add(d)
                todo.append(d)
    return seen


def check(top, graph):
    faults = []
    for name, (_, links, _) in sorted(graph.items()):
        if name not in LAYERS:
            faults.append(f"{name}: not placed in the layers of tools/check_layers.py")
            continue
        for d in sorted(links - LAYERS[name]):
            faults.append(f"{name} links {d}, which is not below it")
    by_file, by_folder = owners(top, graph)
    files = set(by_file)
    for name in graph:
        for s in graph[name][0]:
            r = rel(top, s)
            if "/tests/" not in "/" + r:
                files.add(r)
    for folder in by_folder:
        if os.path.isdir(os.path.join(top, folder)):
            files.update(folder + "/" + f if folder else f for f in os.listdir(os.path.join(top, folder)) if f.endswith(".h"))
    for path in sorted(files):
        full = os.path.join(top, path)
        if not os.path.isfile(full):
            continue
        lib = owner_of(path, by_file, by_folder)
        if lib is None:
            continue
        allowed = reach(graph, lib) | {lib}
        for group in GROUPS:
            if lib in group:
                for peer in group:
                    allowed |= reach(graph, peer) | {peer}
        with open(full, encoding="utf-8", errors="replace") as f:
            text = f.read()
        for inc in INCLUDE.findall(text):
            target = owner_of(inc, by_file, by_folder)
            if target is not None and target not in allowed:
                faults.append(f"{path} ({lib}) includes {inc} ({target}), which {lib} does not link")
    return faults


def self_test():
    """The check itself: a clean tree passes, an upward include and an upward link fail."""
    with tempfile.TemporaryDirectory() as top:
        def write(path, text):
            os.makedirs(os.path.dirname(os.path.join(top, path)), exist_ok=True)
            with open(os.path.join(top, path), "w", encoding="utf-8") as f:
                f.write(text)
        write("model/Rec.h", "#pragma once\n")
        write("model/Rec.cpp", '#include "model/Rec.h"\n')
        write("editor/ui/Wnd.cpp", '#include "editor/ui/Wnd.h"\n')
        write("editor/ui/Wnd.h", "#pragma once\n")
        write("editor/ui/Dlg.cpp", '#include "editor/ui/Wnd.h"\n')
        write("game/core/Scene.cpp", '#include "editor/ui/Wnd.h"\n#include "model/Rec.h"\n')
        graph = {
            "model": (["model/Rec.cpp"], set(), "model"),
            "window_base": (["editor/ui/Wnd.cpp"], set(), ""),
            "editor_ui": (["editor/ui/Dlg.cpp"], {"window_base"}, "editor/ui"),
            "game_core": (["game/core/Scene.cpp"], {"model", "window_base"}, "game/core"),
            "game_map": ([], {"game_core"}, "game/map"),
        }
        results = []
        results.append(("clean tree passes", check(top, graph) == []))
        write("game/core/Scene.cpp", '#include "editor/ui/Dlg.h"\n')
        results.append(("core including the dialog library fails", len(check(top, graph)) == 1))
        write("game/core/Scene.cpp", "\n")
        write("editor/ui/Wnd.h", '#include "game/core/Scene.h"\n')
        results.append(("the window base including the core fails", len(check(top, graph)) == 1))
        write("editor/ui/Wnd.h", "#pragma once\n")
        write("model/Rec.h", '#include "game/map/Map.h"\n')
        results.append(("the model including a library without sources yet fails", len(check(top, graph)) == 1))
        write("model/Rec.h", "#pragma once\n")
        graph["game_core"] = (["game/core/Scene.cpp"], {"model", "editor_ui"}, "game/core")
        results.append(("core linking the dialog library fails", len(check(top, graph)) == 1))
        graph["game_core"] = (["game/core/Scene.cpp"], {"model"}, "game/core")
        write("game/battle/Unit.cpp", '#include "game/scenes/Menu.h"\n')
        write("game/scenes/Menu.cpp", '#include "game/battle/Unit.h"\n#include "model/Rec.h"\n')
        write("game/scenes/Menu.h", "#pragma once\n")
        write("game/battle/Unit.h", "#pragma once\n")
        graph["game_battle"] = (["game/battle/Unit.cpp"], {"game_core"}, "game/battle")
        graph["game_scenes"] = (["game/scenes/Menu.cpp"], {"game_core"}, "game/scenes")
        results.append(("the play layer's libraries use each other", check(top, graph) == []))
        write("game/core/Scene.cpp", '#include "game/battle/Unit.h"\n')
        results.append(("core including the play layer fails", len(check(top, graph)) == 1))
        write("game/core/Scene.cpp", "\n")
        graph["stray"] = ([], set(), "")
        results.append(("a library outside the layers fails", len(check(top, graph)) == 1))
    failed = [n for n, ok in results if not ok]
    for n, ok in results:
        print(("ok   " if ok else "FAIL ") + n)
    return 1 if failed else 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    if len(argv) != 3:
        print(__doc__)
        return 2
    top, graph_file = argv[1], argv[2]
    faults = check(top, read_graph(graph_file))
    for f in faults:
        print(f)
    if not faults:
        print("layers OK")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
