#!/usr/bin/env python3
"""The release archive's writer (run by tools/package.sh): one folder of the
two programs, Vox.dll, the read-me and the bundled project as the build writes
it, in a zip archive named after the programs' version.

    package.py SOURCE_DIR BUILD_DIR OUT_DIR
"""
import glob
import os
import re
import struct
import subprocess
import sys
import tempfile
import time
import zipfile
import zlib

# Built beside each other in the build folder: the programs and the library
# both load by name from their own folder.
PROGRAMS = ("Vantrel2.exe", "Vantrel2_Game.exe", "Vox.dll")
GENERATOR = "Vantrel2_ProjectGen.exe"
README = os.path.join("release", "Readme.txt")
# The notices of the libraries compiled into the programs, which their
# licences ask a binary to carry: taken at packing time from the sources the
# set-up unpacked (deps/src) and from the cross compiler's own packages, so
# that no third-party text is kept in the project.
LICENCES = "Licenses.txt"
LICENCE_SOURCES = (
    ("zlib", "/usr/share/doc/libz-mingw-w64-dev/copyright"),
    ("libpng", "deps/src/libpng1.6-*/LICENSE"),
    ("libogg", "deps/src/libogg-*/COPYING"),
    ("libvorbis", "deps/src/libvorbis-*/COPYING"),
    ("MinGW-w64 runtime and winpthreads", "/usr/share/doc/mingw-w64-x86-64-dev/copyright"),
)
LICENCE_HEADER = (
    "ヴァントレル2 に組み込んだライブラリの使用許諾\n"
    "============================================\n\n"
    "Vantrel2.exe、Vantrel2_Game.exe と Vox.dll には、次のライブラリを組み込んで\n"
    "います。それぞれの使用許諾に従い、その文面をここに載せます。\n"
    "GCC の実行時ライブラリ（libgcc、libstdc++）は GCC Runtime Library\n"
    "Exception のもとで組み込んでいるので、文面の添付は求められていません。\n"
    "完成したゲームを配るときも、このファイルを入れてください。\n")

# What the programs make for themselves while they run, never shipped: their
# logs, the game's saves and settings (user_data), the editor's CSV exports,
# a save's journal and leftovers. A freshly generated project has none of them
# (its user_data and csv folders are empty, and folders go into the archive
# only with their files); one found there stops the packing, so that nobody's
# saves or logs are shipped by mistake.
RUN_TIME_FILES = re.compile(
    r"(^|/)(Report_[^/]*\.txt|EC_[^/]*\.txt|DataFileSet\.jnl[^/]*|[^/]*\.tmp|[^/]*\.unread)$"
    r"|^(user_data|csv)/", re.IGNORECASE)
# Programs are taken from the build folder only.
PROGRAM_FILES = re.compile(r"\.(exe|dll)$", re.IGNORECASE)

# General-purpose flag of a name stored in UTF-8.
UTF8_NAME_FLAG = 0x800
# Info-ZIP's Unicode path field: version 1, the CRC of the stored name, the name in UTF-8.
UNICODE_PATH_FIELD = 0x7075


def fail(text):
    print("package: " + text, file=sys.stderr)
    sys.exit(1)


def program_version(top):
    """The version the programs report, as foundation/Version.h writes it."""
    path = os.path.join(top, "foundation", "Version.h")
    with open(path, encoding="utf-8") as f:
        found = re.search(r"^#define V2_PROGRAM_VERSION (\d+)$", f.read(), re.MULTILINE)
    if not found:
        fail("no V2_PROGRAM_VERSION in " + path)
    return found.group(1)


def generate_project(top, build, scratch):
    """The bundled project written by the build's own generator into
    scratch/project, so that nothing an author did in build/project (edits,
    saves, logs) goes into the archive. Its path."""
    project = os.path.join(scratch, "project")
    command = [os.path.join(top, "tools", "wine-run.sh"), os.path.join(build, GENERATOR), "project"]
    env = dict(os.environ)
    # The generator leaves no start mark of a test program.
    env.pop("V2_RETRY_UNSTARTED", None)
    for attempt in (1, 2):
        result = subprocess.run(command, cwd=scratch, env=env, stdin=subprocess.DEVNULL)
        if os.path.isdir(project):
            if result.returncode != 0:
                fail("the project generator failed (exit %d)" % result.returncode)
            return project
        # Its first step makes the folder: a run without it never started,
        # which Wine now and then does under heavy load.
        if attempt == 1:
            print("package: the project generator never started; starting it once more", file=sys.stderr)
    fail("the project generator never started")


def licence_notices(top):
    """Licenses.txt as Notepad reads it (UTF-8 with a byte order mark, CRLF):
    the header, then each library's notice as its source has it."""
    parts = [LICENCE_HEADER]
    # deps/ may be a link to another checkout's built libraries: their sources lie beside them.
    roots = (top, os.path.join(os.path.realpath(os.path.join(top, "deps", "prefix")), "..", ".."))
    for title, pattern in LICENCE_SOURCES:
        found = sorted(f for root in roots for f in glob.glob(os.path.join(root, pattern)))
        if not found:
            fail("no licence notice of %s at %s; run sh tools/setup.sh first" % (title, pattern))
        with open(found[-1], encoding="utf-8") as f:
            notice = f.read()
        parts.append("\n\n==== %s ====\n\n%s" % (title, notice.rstrip("\n") + "\n"))
    text = "".join(parts).replace("\r\n", "\n").replace("\n", "\r\n")
    return b"\xef\xbb\xbf" + text.encode("utf-8")


def project_files(project):
    """Every file of the project by its path inside it ("data/stg/Sample.stg2"), sorted."""
    names = []
    for folder, _, files in os.walk(project):
        for file in files:
            names.append(os.path.relpath(os.path.join(folder, file), project).replace(os.sep, "/"))
    for name in names:
        if RUN_TIME_FILES.search(name):
            fail("the generated project holds %s, which the programs make at run time" % name)
        if PROGRAM_FILES.search(name):
            fail("the generated project holds %s: programs come from the build folder" % name)
    return sorted(names)


class ShiftJisEntry(zipfile.ZipInfo):
    """An entry whose name is stored in Shift-JIS without the UTF-8 flag, as
    Japanese Windows (Explorer and the archivers authors use) reads a name;
    the same name in UTF-8 follows in the Unicode path field for the tools
    that read that (7-Zip, unzip)."""

    def _encodeFilenameFlags(self):
        return self.filename.encode("cp932"), self.flag_bits & ~UTF8_NAME_FLAG


def unicode_path_field(name):
    stored, utf8 = name.encode("cp932"), name.encode("utf-8")
    if stored == utf8:
        return b""
    return struct.pack("<HHBI", UNICODE_PATH_FIELD, 5 + len(utf8), 1, zlib.crc32(stored)) + utf8


def add_bytes(archive, data, name, when):
    info = ShiftJisEntry(name, when)
    info.create_system = 0      # Windows attributes: a plain file
    info.external_attr = 0x20
    info.compress_type = zipfile.ZIP_DEFLATED
    info.extra = unicode_path_field(name)
    archive.writestr(info, data, compresslevel=9)


def add_file(archive, source, name):
    with open(source, "rb") as f:
        add_bytes(archive, f.read(), name, time.localtime(os.stat(source).st_mtime)[:6])


def main():
    if len(sys.argv) != 4:
        fail("usage: package.py SOURCE_DIR BUILD_DIR OUT_DIR")
    top, build, out = (os.path.abspath(a) for a in sys.argv[1:])
    version = program_version(top)
    for needed in PROGRAMS + (GENERATOR,):
        if not os.path.isfile(os.path.join(build, needed)):
            fail("%s is not built in %s; run sh tools/setup.sh first" % (needed, build))
    folder = "Vantrel2-%s/" % version
    archive_path = os.path.join(out, "Vantrel2-%s.zip" % version)
    os.makedirs(out, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="package-", dir=build) as scratch:
        project = generate_project(top, build, scratch)
        entries = [(os.path.join(build, p), p) for p in PROGRAMS]
        entries.append((os.path.join(top, README), os.path.basename(README)))
        entries += [(os.path.join(project, n), n) for n in project_files(project)]
        notices = licence_notices(top)
        # Written beside its place and put there whole: an archive that is
        # there is always complete.
        partial = archive_path + ".part"
        try:
            with zipfile.ZipFile(partial, "w") as archive:
                for source, name in sorted(entries, key=lambda e: e[1]):
                    add_file(archive, source, folder + name)
                add_bytes(archive, notices, folder + LICENCES, time.localtime()[:6])
            os.replace(partial, archive_path)
        finally:
            if os.path.exists(partial):
                os.remove(partial)
    print("wrote %s: %d bytes, %d files in %s" % (archive_path, os.path.getsize(archive_path), len(entries) + 1, folder))


if __name__ == "__main__":
    main()
