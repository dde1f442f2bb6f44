#!/usr/bin/env python3
"""The release archive checked as an author gets it: tools/package.sh writes
it into a fresh folder; its list must hold exactly the two programs, Vox.dll,
the read-me and the bundled project as the build writes it, in one folder
named after the version; unpacked into a fresh folder, both programs must
start from there without a box and end, and the game also from the files a
finished game ships with as the read-me lists them (unpacked_programs_test.cpp,
run on the desktop ctest hands the test). Pictures of the game's title go to
BUILD_DIR/Testing/release-archive/shots.

    archive_test.py SOURCE_DIR BUILD_DIR TEST_EXE
"""
import os
import re
import shutil
import struct
import subprocess
import sys
import zipfile
import zlib

PROGRAMS = ("Vantrel2.exe", "Vantrel2_Game.exe", "Vox.dll")
README = "Readme.txt"
# The notices the licences of the libraries compiled into the programs ask a
# binary to carry, each known by a line of its own text.
LICENCES = "Licenses.txt"
NOTICE_LINES = {
    "zlib": "Jean-loup Gailly and Mark Adler",
    "libpng": "PNG Reference Library License version 2",
    "libogg": "Copyright (c) 2002, Xiph.org Foundation",
    "libvorbis": "Copyright (c) 2002-2020 Xiph.org Foundation",
    "winpthreads": "Files: mingw-w64-libraries/winpthreads/*",
}
# What the issue names of the bundled sample: at least these, with files in each folder.
SAMPLE_FOLDERS = ("data/", "default/", "image/", "wave/", "bgm/")
SAMPLE_FILES = ("System.ini",)
# What the read-me says a finished game ships with, and the editor's files
# of data\ it leaves out.
FINISHED_GAME = ("Vantrel2_Game.exe", "Vox.dll", "System.ini", LICENCES, "data/", "image/", "wave/", "bgm/")
EDITOR_ONLY_DATA = ("plt", "EventPlt.dat", "EventActionPlt.dat", "MoveAITemplate.dat")
# What an interrupted save can leave in the project, never shipped.
INTERRUPTED_SAVE = ("DataFileSet.jnl", ".tmp", ".refused", ".unread")
# Never in the archive: test programs and other tools, build files, logs,
# the build's marker, the game's saves and settings, Wine's prefix.
FORBIDDEN = re.compile(
    r"_tests?\.exe$|Bench|ProjectGen|BareWindow|keepalive|window_probe|GgsStandIn|\.(o|obj|a|lib|pch|gch|log)$"
    r"|(^|/)(Report|EC)_[^/]*\.txt$|(^|/)\.generated$|(^|/)user_data/|(^|/)\.wine|CMake|\.ninja",
    re.IGNORECASE)

failures = []


def check(condition, text):
    if not condition:
        failures.append(text)
    return condition


def windows_path(path):
    return "Z:" + os.path.abspath(path).replace("/", "\\")


def run_generator(source, build, folder):
    """The bundled project as the build writes it (the build's own command), in folder/project."""
    env = dict(os.environ)
    env.pop("V2_RETRY_UNSTARTED", None)  # the generator leaves no start mark
    os.makedirs(folder)
    command = [os.path.join(source, "tools", "wine-run.sh"), os.path.join(build, "Vantrel2_ProjectGen.exe"), "project"]
    subprocess.run(command, cwd=folder, env=env, stdin=subprocess.DEVNULL, check=True)
    return os.path.join(folder, "project")


def tree(folder):
    """Every file below the folder by its path with "/", with its bytes."""
    files = {}
    for parent, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(parent, name)
            with open(path, "rb") as f:
                files[os.path.relpath(path, folder).replace(os.sep, "/")] = f.read()
    return files


def unicode_path(info):
    """The UTF-8 name of the entry's Unicode path field, or None; checked against the stored name."""
    extra = info.extra
    while len(extra) >= 4:
        kind, size = struct.unpack("<HH", extra[:4])
        body, extra = extra[4:4 + size], extra[4 + size:]
        if kind == 0x7075:
            version, crc = struct.unpack("<BI", body[:5])
            check(version == 1 and crc == zlib.crc32(info.orig_filename.encode("cp932")),
                  "%s: its Unicode path field does not belong to its stored name" % info.filename)
            return body[5:].decode("utf-8")
    return None


def check_archive(path, expected):
    """The archive's list against the expected files (name -> bytes), names
    stored as Japanese Windows reads them; its entries, by name."""
    with zipfile.ZipFile(path, metadata_encoding="cp932") as archive:
        check(archive.testzip() is None, "a damaged entry in the archive")
        infos = archive.infolist()
        names = [i.filename for i in infos]
        check(len(names) == len(set(names)), "names stored twice")
        for info in infos:
            check(not info.flag_bits & 0x800, "%s: stored as UTF-8, which Japanese Windows reads as Shift-JIS"
                  % info.filename)
            alias = unicode_path(info)
            check(alias in (None, info.filename), "%s: Unicode path %r" % (info.filename, alias))
            check(alias is not None or info.filename.isascii(), "%s: no Unicode path field" % info.filename)
        missing = sorted(set(expected) - set(names))
        extra = sorted(set(names) - set(expected))
        check(not missing, "missing from the archive: " + ", ".join(missing))
        check(not extra, "in the archive but not expected: " + ", ".join(extra))
        for name in sorted(set(names) & set(expected)):
            check(expected[name] is None or archive.read(name) == expected[name],
                  "%s: bytes differ from the build's" % name)
        return {i.filename: i for i in infos}


def check_notepad_text(data, what):
    """UTF-8 with a byte order mark and CRLF line ends, as Notepad reads it; the text."""
    check(data.startswith(b"\xef\xbb\xbf"), "the %s has no UTF-8 byte order mark (Notepad)" % what)
    check(b"\n" not in data.replace(b"\r\n", b"") and b"\r" not in data.replace(b"\r\n", b""),
          "the %s has line ends other than CRLF (Notepad)" % what)
    try:
        return data[3:].decode("utf-8")
    except UnicodeDecodeError as error:
        check(False, "the %s is no UTF-8 text: %s" % (what, error))
        return None


def check_licences(data):
    text = check_notepad_text(data, "licence file")
    if text is None:
        return
    for library, line in NOTICE_LINES.items():
        check(line in text, "the licence file lacks the notice of %s" % library)


def check_readme(data):
    text = check_notepad_text(data, "read-me")
    if text is None:
        return
    # What the issue says it tells: the DirectX 9 runtime, the two programs,
    # where saves and settings go, a new game from default\, what a finished
    # game leaves out, whose work it is.
    for word in ("DirectX 9", "d3dx9_43.dll", "Vantrel2_Game.exe", "Vantrel2.exe", "user_data", "System.ini",
                 "default", "data フォルダを削除", "入れずに配ります", "自分で作ったもの", LICENCES):
        check(word in text, "the read-me does not say %r" % word)
    for name in EDITOR_ONLY_DATA:
        check(name in text, "the read-me does not name %s among what a finished game leaves out" % name)
    # The walk to a first test-played battle names what a new stage lacks,
    # and the read-me names what an interrupted save can leave.
    for word in ("「ツール」→「ワールドマップ」", "「ステージ」→「スタートイベント」", "「ステージ」→「位置グループ」",
                 "「パーティーの変更」", "リーダーがいません！", "「攻略開始」"):
        check(word in text, "the walk to a first battle does not say %r" % word)
    for name in INTERRUPTED_SAVE:
        check(name in text, "the read-me does not name %s among what an interrupted save can leave" % name)


def main():
    source, build, test_exe = (os.path.abspath(a) for a in sys.argv[1:4])
    work = os.path.join(build, "Testing", "release-archive")
    shutil.rmtree(work, ignore_errors=True)
    out, unpacked, shots = (os.path.join(work, d) for d in ("out", "unpacked", "shots"))
    os.makedirs(shots)

    subprocess.run(["sh", os.path.join(source, "tools", "package.sh"), out], check=True, stdin=subprocess.DEVNULL)
    zips = os.listdir(out)
    if not check(len(zips) == 1 and re.fullmatch(r"Vantrel2-\d+\.zip", zips[0]),
                 "tools/package.sh wrote %s, not one Vantrel2-<version>.zip" % zips):
        return
    version = re.fullmatch(r"Vantrel2-(\d+)\.zip", zips[0]).group(1)
    archive_path = os.path.join(out, zips[0])
    folder = "Vantrel2-%s/" % version

    expected = {folder + name: data for name, data in tree(run_generator(source, build, os.path.join(work, "gen"))).items()}
    for name in PROGRAMS:
        with open(os.path.join(build, name), "rb") as f:
            expected[folder + name] = f.read()
    with open(os.path.join(source, "release", README), "rb") as f:
        expected[folder + README] = f.read()
    expected[folder + LICENCES] = None  # its text is checked below
    for name in SAMPLE_FILES:
        check(folder + name in expected, "the build wrote no %s" % name)
    for prefix in SAMPLE_FOLDERS:
        check(any(n.startswith(folder + prefix) for n in expected), "the build wrote nothing in %s" % prefix)
    for name in expected:
        check(not FORBIDDEN.search(name[len(folder):]), "%s only builds, tests or runs: not for authors" % name)

    entries = check_archive(archive_path, expected)
    if folder + README in entries:
        with zipfile.ZipFile(archive_path, metadata_encoding="cp932") as archive:
            check_readme(archive.read(folder + README))
            if folder + LICENCES in entries:
                check_licences(archive.read(folder + LICENCES))
    print("%s: %d bytes, %d files" % (zips[0], os.path.getsize(archive_path), len(entries)))
    if failures:
        return

    # Unpacked as an archiver does, names as Windows shows them; then both programs from there.
    with zipfile.ZipFile(archive_path, metadata_encoding="cp932") as archive:
        archive.extractall(unpacked)
    # A finished game as the read-me tells an author to ship it.
    finished = os.path.join(work, "finished-game")
    os.makedirs(finished)
    for name in FINISHED_GAME:
        if name.endswith("/"):
            shutil.copytree(os.path.join(unpacked, folder, name), os.path.join(finished, name),
                            ignore=shutil.ignore_patterns(*EDITOR_ONLY_DATA))
        else:
            shutil.copy(os.path.join(unpacked, folder, name), finished)
    env = dict(os.environ, V2_RELEASE_FOLDER=windows_path(os.path.join(unpacked, folder)).rstrip("\\"),
               V2_FINISHED_GAME_FOLDER=windows_path(finished), V2_RELEASE_VERSION=version,
               V2_SHOT_DIR=windows_path(shots))
    result = subprocess.run([os.path.join(source, "tools", "desktop-run.sh"), test_exe], env=env,
                            stdin=subprocess.DEVNULL)
    check(result.returncode == 0, "the programs from the unpacked folder: exit %d (see above)" % result.returncode)


if __name__ == "__main__":
    main()
    for failure in failures:
        print("FAIL: " + failure)
    sys.exit(1 if failures else 0)
