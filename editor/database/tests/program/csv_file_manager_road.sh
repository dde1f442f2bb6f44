#!/bin/sh
# Whole-program test of the skill sheet's CSV export, walked with real X
# input (xdotool) as an author walks it: the editor, alone on a display and a
# Wine session of its own, gets an unsaved stage edit, opens the database
# sheet and the skill sheet, exports the CSV file, which opens the file
# manager at that file; the file manager is closed, both sheets are closed
# with OK, and the stage editor's title bar is clicked. The editor must still
# run, and Wine's desktop with it. The test session keeps helper programs on
# its desktops, which would hide what this checks: hence the session of its own.
#   csv_file_manager_road.sh BUILD_DIR [SHOT_DIR]
# Screenshots (the file manager, the editor at the end) go to SHOT_DIR,
# by default BUILD_DIR/Testing/csv-file-manager-road.
set -u
build=$(cd "$1" && pwd)
root=$(cd "$(dirname "$0")/../../../.." && pwd)
shots=${2:-$build/Testing/csv-file-manager-road}
source_prefix=${WINEPREFIX:-$root/.wine-ci}
tmp=$(mktemp -d)
xvfb=
editor=

fail() { echo "FAIL: $*"; exit 1; }
cleanup() {
  [ -d "$tmp/prefix" ] && WINEPREFIX=$tmp/prefix /usr/lib/wine/wineserver64 -k 2>/dev/null
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
[ -f "$source_prefix/.ci-ready" ] || fail "no prepared Wine prefix at $source_prefix"
command -v xdotool >/dev/null || fail "xdotool is not installed"
mkdir -p "$shots"

# A display of its own.
fifo=$tmp/display; mkfifo "$fifo"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" </dev/null >/dev/null 2>&1 &
xvfb=$!
read -r n <"$fifo"
export DISPLAY=:$n
# A Wine session of its own: Wine's libraries linked, the rest copied.
mkdir -p "$tmp/prefix"
(cd "$source_prefix" && tar cf - --exclude=./drive_c/windows/system32 --exclude=./drive_c/windows/syswow64 \
  --exclude=./drive_c/windows/winsxs .) | (cd "$tmp/prefix" && tar xf -)
for d in system32 syswow64 winsxs; do
  [ -e "$source_prefix/drive_c/windows/$d" ] && cp -al "$source_prefix/drive_c/windows/$d" "$tmp/prefix/drive_c/windows/"
done
export WINEPREFIX=$tmp/prefix
unset V2_RETRY_UNSTARTED
cp -r "$build/project" "$tmp/project"
mkdir -p "$tmp/project/csv"
rm -f "$tmp/project/csv/Skill01.csv"

# The first window whose name matches the pattern, waited for (seconds).
wait_window() {
  i=0
  while [ $i -lt $(($2 * 4)) ]; do
    w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.25; i=$((i + 1))
  done
  return 1
}
wait_gone() {
  i=0
  while xdotool getwindowname "$1" >/dev/null 2>&1 && [ $i -lt $(($2 * 4)) ]; do sleep 0.25; i=$((i + 1)); done
  ! xdotool getwindowname "$1" >/dev/null 2>&1
}
# Where a control of a window lies: "X Y" (window_probe.exe), waited for
# while a page that was just chosen shows its controls.
probe() {
  i=0
  while [ $i -lt 10 ]; do
    at=$(cd "$tmp" && "$root/tools/wine-run.sh" "$build/window_probe.exe" "$@" 2>/dev/null | tr -d '\r')
    [ -n "$at" ] && { echo "$at"; return 0; }
    sleep 1; i=$((i + 1))
  done
  return 1
}
click_at() { xdotool mousemove "$1" "$2" click 1; sleep 0.5; }
click_control() {
  at=$(probe "$@") || fail "no control $* on the screen"
  echo "click $* at $at" >&2; click_at $at
}
# A message box by its caption: the Enter key presses its default button.
answer_box() {
  box=$(wait_window "^$1\$" 20) || fail "no box \"$1\""
  xdotool key Return
  wait_gone "$box" 10 || fail "box \"$1\" stayed"
}
# The id of a control in its dialog's table.
control_id() { awk -v s="$2" '$1 == "control" && $2 == s { print $3 }' "$root/resources/dialogs/$1.def"; }
# The process of Wine's desktop in this session.
desktop_process() {
  for p in $(pgrep -f 'explorer.exe /desktop'); do
    tr '\0' '\n' <"/proc/$p/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" && { echo "$p"; return; }
  done
}

(cd "$tmp/project" && exec "$root/tools/wine-run.sh" "$build/Vantrel2.exe" </dev/null >"$tmp/editor.log" 2>&1) &
editor=$!
stage=$(wait_window 'Sample\.stg2' 120) || fail "the stage editor never showed"
eval "$(xdotool getwindowgeometry --shell "$stage")"
stage_x=$X stage_y=$Y stage_w=$WIDTH
# An unsaved edit on the map, then ツール(T) > データベース(D).
click_at $((stage_x + 300)) $((stage_y + 300))
xdotool key alt+t; sleep 0.5; xdotool key d
sheet=$(wait_window '^データベースの設定$' 60) || fail "the database sheet never showed"
click_control "データベースの設定" tab 3
import -window root "$shots/skill-list-page.png"
click_control "データベースの設定" "$(control_id db_skilllist IDC_DBSKILLLIST_SKILLS)"
skill=$(wait_window '^スキルの設定$' 30) || fail "the skill sheet never showed"
skill_ok=$(probe "スキルの設定" 1) && sheet_ok=$(probe "データベースの設定" 1) || fail "no OK buttons on the screen"
click_control "スキルの設定" "$(control_id db_skill IDC_DBSKILL_CSVSAVE)"
answer_box "CSVファイルの保存"
answer_box "CSVファイルの保存"
answer_box "CSVファイルの保存"
[ -s "$tmp/project/csv/Skill01.csv" ] || fail "csv\\Skill01.csv was not written"

# The file manager shows the folder of the file.
manager=$(wait_window '^csv$' 60) || fail "the file manager did not open at the csv folder: $(xdotool search --onlyvisible --name . getwindowname %@ 2>/dev/null | tr '\n' '|')"
sleep 2
import -window root "$shots/file-manager.png"
desktop=$(desktop_process)
[ -n "$desktop" ] || fail "no Wine desktop in the session"
eval "$(xdotool getwindowgeometry --shell "$manager")"
click_at $((X + WIDTH - 14)) $((Y + 12))
wait_gone "$manager" 20 || fail "the file manager did not close"
# Wine's desktop, once its worker threads end, must not take itself for unused.
sleep 10
kill -0 "$desktop" 2>/dev/null || echo "Wine's desktop ended after the file manager closed"

click_at $skill_ok
wait_gone "$skill" 20 || fail "the skill sheet did not close with OK"
click_at $sheet_ok
wait_gone "$sheet" 20 || fail "the database sheet did not close with OK"
click_at $((stage_x + stage_w / 2)) $((stage_y + 10))
sleep 4
import -window root "$shots/editor-at-the-end.png"
kill -0 "$editor" 2>/dev/null || fail "the editor ended: $(cat "$tmp/editor.log")"
xdotool getwindowname "$stage" >/dev/null 2>&1 || fail "the stage editor's window is gone"
kill -0 "$desktop" 2>/dev/null || fail "Wine's desktop ended after the file manager closed"
echo "the editor runs on after the CSV road; screenshots in $shots"
