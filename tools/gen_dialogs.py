#!/usr/bin/env python3
"""Dialog tables -> id headers and a resource script.

Each dialog of the editor is one table file NAME.def (UTF-8):

    # comment
    dialog  IDD_SYMBOL  2901  modal  "Caption"  240 160  [STYLE ...]
    font    9 "MS UI Gothic"                                  (optional)
    control IDC_SYMBOL  2902  check  "Text"  7 7 60 10  [STYLE ...]
    control IDC_OK      =     defbutton "OK" 130 140 50 14

Sizes are dialog units. A control id "=" takes the shared number of the
symbol from the common table (lines "id SYMBOL NUMBER"); the symbol "-"
with id -1 is an unbound static text. Extra STYLE tokens are added to the
kind's styles; "-WS_TABSTOP" removes one ("NOT WS_TABSTOP"). In a text,
"\\n" breaks the line (buttons and check boxes need BS_MULTILINE for it);
a multi-line edit breaks its lines at "\\r\\n".

Writes OUT/resources/generated/ids_common.h, OUT/resources/generated/ids_NAME.h
per table and one resource script with every dialog of the tables given.
Files are rewritten only when their text changes. Checks: one number per
symbol across every table read (--known tables too), unique dialog ids,
unique control ids inside a dialog, controls inside their dialog.
"""
import argparse
import os
import shlex
import sys

DIALOG_KINDS = {
    "modal": "DS_SETFONT | DS_MODALFRAME | DS_3DLOOK | WS_POPUP | WS_CAPTION | WS_SYSMENU",
    "modeless": "DS_SETFONT | DS_3DLOOK | WS_POPUP | WS_CAPTION | WS_SYSMENU",
    "page": "DS_SETFONT | DS_3DLOOK | WS_CHILD | WS_DISABLED | WS_CAPTION",
    "child": "DS_SETFONT | DS_CONTROL | WS_CHILD",
}

# kind: (window class, styles)
CONTROL_KINDS = {
    "static": ("Static", "SS_LEFT"),
    "group": ("Button", "BS_GROUPBOX"),
    "button": ("Button", "BS_PUSHBUTTON | WS_TABSTOP"),
    "defbutton": ("Button", "BS_DEFPUSHBUTTON | WS_TABSTOP"),
    "check": ("Button", "BS_AUTOCHECKBOX | WS_TABSTOP"),
    "radio": ("Button", "BS_AUTORADIOBUTTON"),
    "edit": ("Edit", "ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP"),
    "medit": ("Edit", "ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_BORDER | WS_TABSTOP"),
    "combo": ("ComboBox", "CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP"),
    "list": ("ListBox", "LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP"),
    "picture": ("Static", "SS_NOTIFY | SS_SUNKEN"),
    "hscroll": ("ScrollBar", "SBS_HORZ"),
    "vscroll": ("ScrollBar", "SBS_VERT"),
    # No UDS_SETBUDDYINT: bound numeric edits write their buddy themselves, and Wine's
    # up-down keeps writing its own number when the style is removed after creation.
    "updown": ("msctls_updown32", "UDS_ALIGNRIGHT | UDS_ARROWKEYS"),
    "slider": ("msctls_trackbar32", "TBS_HORZ | WS_TABSTOP"),
}

DEFAULT_FONT = (9, "MS UI Gothic")


class TableError(Exception):
    pass


def fail(path, line_no, text):
    raise TableError("%s:%d: %s" % (path, line_no, text))


def parse_int(path, line_no, token, what):
    try:
        return int(token, 0)
    except ValueError:
        fail(path, line_no, "%s must be a number, not %r" % (what, token))


def parse_styles(path, line_no, tokens):
    styles = []
    for tok in tokens:
        name = tok[1:] if tok.startswith("-") else tok
        if not name or not all(c.isupper() or c.isdigit() or c == "_" for c in name):
            fail(path, line_no, "unknown style %r" % tok)
        styles.append("NOT " + name if tok.startswith("-") else name)
    return styles


def read_common(path):
    ids = {}
    with open(path, encoding="utf-8") as f:
        for line_no, line in enumerate(f, 1):
            tokens = shlex.split(line, comments=True)
            if not tokens:
                continue
            if tokens[0] != "id" or len(tokens) != 3:
                fail(path, line_no, "expected: id SYMBOL NUMBER")
            ids[tokens[1]] = (parse_int(path, line_no, tokens[2], "id"), line_no)
    return ids


def read_table(path, common):
    dlg = None
    font = DEFAULT_FONT
    controls = []
    with open(path, encoding="utf-8") as f:
        for line_no, line in enumerate(f, 1):
            tokens = shlex.split(line, comments=True)
            if not tokens:
                continue
            word = tokens[0]
            if word == "dialog":
                if dlg is not None:
                    fail(path, line_no, "one dialog per table")
                if len(tokens) < 7 or tokens[3] not in DIALOG_KINDS:
                    fail(path, line_no, "expected: dialog SYMBOL ID modal|modeless|page|child \"Caption\" W H [STYLE...]")
                dlg = {
                    "symbol": tokens[1],
                    "id": parse_int(path, line_no, tokens[2], "dialog id"),
                    "kind": tokens[3],
                    "caption": tokens[4],
                    "w": parse_int(path, line_no, tokens[5], "width"),
                    "h": parse_int(path, line_no, tokens[6], "height"),
                    "styles": parse_styles(path, line_no, tokens[7:]),
                    "line": line_no,
                }
            elif word == "font":
                if len(tokens) != 3:
                    fail(path, line_no, "expected: font SIZE \"Face\"")
                font = (parse_int(path, line_no, tokens[1], "font size"), tokens[2])
            elif word == "control":
                if dlg is None:
                    fail(path, line_no, "control before the dialog line")
                if len(tokens) < 9 or tokens[3] not in CONTROL_KINDS:
                    fail(path, line_no, "expected: control SYMBOL ID KIND \"Text\" X Y W H [STYLE...]; kinds: "
                         + ", ".join(sorted(CONTROL_KINDS)))
                symbol, id_text = tokens[1], tokens[2]
                if id_text == "=":
                    if symbol not in common:
                        fail(path, line_no, "%s has no shared number in the common table" % symbol)
                    number = common[symbol][0]
                else:
                    number = parse_int(path, line_no, id_text, "control id")
                if symbol == "-" and number != -1:
                    fail(path, line_no, "an unnamed control has the id -1")
                ctrl = {
                    "symbol": symbol,
                    "id": number,
                    "kind": tokens[3],
                    "text": tokens[4],
                    "rect": [parse_int(path, line_no, t, "position") for t in tokens[5:9]],
                    "styles": parse_styles(path, line_no, tokens[9:]),
                    "line": line_no,
                    "shared": id_text == "=",
                }
                x, y, w, h = ctrl["rect"]
                if x < 0 or y < 0 or w <= 0 or h <= 0 or x + w > dlg["w"] or y + h > dlg["h"]:
                    fail(path, line_no, "%s lies outside its dialog (%d x %d)" % (symbol, dlg["w"], dlg["h"]))
                controls.append(ctrl)
            else:
                fail(path, line_no, "unknown line %r" % word)
    if dlg is None:
        fail(path, 1, "no dialog line")
    seen = {}
    for ctrl in controls:
        if ctrl["id"] == -1:
            continue
        if ctrl["id"] in seen:
            fail(path, ctrl["line"], "id %d is also %s" % (ctrl["id"], seen[ctrl["id"]]))
        seen[ctrl["id"]] = ctrl["symbol"]
    dlg["font"] = font
    dlg["controls"] = controls
    dlg["path"] = path
    dlg["name"] = os.path.splitext(os.path.basename(path))[0]
    return dlg


def check_symbols(dialogs, common):
    numbers = {sym: (num, "common table") for sym, (num, _) in common.items()}
    dialog_ids = {}
    for dlg in dialogs:
        entries = [(dlg["symbol"], dlg["id"], dlg["line"])]
        entries += [(c["symbol"], c["id"], c["line"]) for c in dlg["controls"] if c["symbol"] != "-"]
        for sym, num, line in entries:
            where = "%s:%d" % (dlg["path"], line)
            if sym in numbers and numbers[sym][0] != num:
                raise TableError("%s: %s is %d here but %d in %s" % (where, sym, num, numbers[sym][0], numbers[sym][1]))
            numbers.setdefault(sym, (num, where))
        if dlg["id"] in dialog_ids:
            raise TableError("%s:%d: dialog id %d is also %s" % (dlg["path"], dlg["line"], dlg["id"], dialog_ids[dlg["id"]]))
        dialog_ids[dlg["id"]] = dlg["symbol"]


def rc_string(text):
    # A backslash stands for itself, except in "\n" and "\r": the line breaks of
    # two-line labels and of multi-line edits.
    escaped = text.replace("\\", "\\\\").replace("\\\\n", "\\n").replace("\\\\r", "\\r")
    return '"' + escaped.replace('"', '""') + '"'


def render_rc(dialogs):
    out = ["#pragma code_page(65001)",
           "// Generated by tools/gen_dialogs.py from the dialog tables; do not edit.",
           "#include <windows.h>", "#include <commctrl.h>", ""]
    for dlg in dialogs:
        styles = " | ".join([DIALOG_KINDS[dlg["kind"]]] + dlg["styles"])
        out.append("// %s (%s.def)" % (dlg["symbol"], dlg["name"]))
        out.append("%d DIALOGEX 0, 0, %d, %d" % (dlg["id"], dlg["w"], dlg["h"]))
        out.append("STYLE " + styles)
        if dlg["caption"]:
            out.append("CAPTION " + rc_string(dlg["caption"]))
        out.append("FONT %d, %s, 400, 0, 0x80" % (dlg["font"][0], rc_string(dlg["font"][1])))
        out.append("BEGIN")
        for c in dlg["controls"]:
            cls, base = CONTROL_KINDS[c["kind"]]
            styles = " | ".join(["WS_CHILD | WS_VISIBLE", base] + c["styles"])
            x, y, w, h = c["rect"]
            out.append("    CONTROL %s, %d, %s, %s, %d, %d, %d, %d" % (rc_string(c["text"]), c["id"], rc_string(cls),
                                                                      styles, x, y, w, h))
        out.append("END")
        out.append("")
    return "\n".join(out)


def render_header(dlg):
    out = ["// Ids of the dialog %s; generated by tools/gen_dialogs.py from %s, do not edit."
           % (dlg["symbol"], dlg["path"].replace(os.sep, "/")),
           "#pragma once", "", '#include "resources/generated/ids_common.h"', "",
           "constexpr unsigned short %s = %d;" % (dlg["symbol"], dlg["id"])]
    for c in dlg["controls"]:
        if c["symbol"] != "-" and not c["shared"]:
            # A symbol may stand in several tables (always with one number, which the
            # reader checks), so several headers can be included in one file.
            guard = "V2_ID_" + c["symbol"]
            out += ["#ifndef " + guard, "#define " + guard,
                    "constexpr unsigned short %s = %d;" % (c["symbol"], c["id"]), "#endif"]
    return "\n".join(out) + "\n"


def render_common(common):
    out = ["// Ids shared by every dialog; generated by tools/gen_dialogs.py from resources/dialogs/common.ids, do not edit.",
           "#pragma once", ""]
    for sym, (num, _) in sorted(common.items(), key=lambda kv: kv[1][0]):
        out.append("constexpr unsigned short %s = %d;" % (sym, num))
    return "\n".join(out) + "\n"


def write_if_changed(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except OSError:
        pass
    tmp = path + ".tmp%d" % os.getpid()
    with open(tmp, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)
    os.replace(tmp, path)


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--common", required=True, help="table of shared ids")
    ap.add_argument("--out", required=True, help="output folder (headers under resources/generated/)")
    ap.add_argument("--rc", required=True, help="resource script to write")
    ap.add_argument("--known", nargs="*", default=[], help="tables checked against but not written")
    ap.add_argument("tables", nargs="*")
    args = ap.parse_args(argv)
    try:
        common = read_common(args.common)
        dialogs = [read_table(p, common) for p in sorted(args.tables)]
        known = [read_table(p, common) for p in sorted(args.known)]
        check_symbols(dialogs + known, common)
    except (TableError, OSError) as e:
        print("gen_dialogs: %s" % e, file=sys.stderr)
        return 1
    gen = os.path.join(args.out, "resources", "generated")
    write_if_changed(os.path.join(gen, "ids_common.h"), render_common(common))
    for dlg in dialogs:
        write_if_changed(os.path.join(gen, "ids_%s.h" % dlg["name"]), render_header(dlg))
    write_if_changed(args.rc, render_rc(dialogs))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
