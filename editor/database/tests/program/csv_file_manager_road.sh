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

# Sets ticks to the processor time (clock ticks) the editor has used so far:
# how far it has come; false, and says so, once it has ended. Its own time
# only: the Wine server's work for each start of the probe, and Wine's
# services, are not the editor's progress. One read of one file, no process.
editor_ticks() {
  stat=
  read -r stat 2>/dev/null <"/proc/$editor/stat"
  # The state (Z: ended), then utime and stime, after the name in
  # parentheses (which may hold spaces).
  set -- ${stat##*) }
  if [ $# -lt 13 ] || [ "$1" = Z ]; then
    echo "the editor has ended: $(cat "$tmp/editor.log")" >&2
    return 1
  fi
  ticks=$((${12} + ${13}))
}
ticks_per_second=$(getconf CLK_TCK)
# Runs the command until it succeeds, while the editor works: it gives up
# once the editor has used $1 seconds of processor time without it (what the
# same work takes on a machine of its own), or none for a minute, or ended.
while_working() {
  limit=$(($1 * ticks_per_second)); shift
  editor_ticks || return 1
  first=$ticks; last=$ticks; still=0
  until "$@"; do
    sleep 0.25
    editor_ticks || return 1
    [ $((ticks - first)) -ge $limit ] && return 1
    if [ $((ticks - last)) -ge $((ticks_per_second / 20)) ]; then
      last=$ticks; still=0
    else
      still=$((still + 1))
      [ $still -ge 240 ] && return 1
    fi
  done
  # The command succeeded: the loop's own status is its body's last
  # command's, a failed test when the last look found the editor still.
  return 0
}
shown_window() {
  w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
  [ -n "$w" ]
}
window_gone() { ! xdotool getwindowname "$1" >/dev/null 2>&1; }
# The first window whose name matches the pattern, waited for ($2: seconds
# of processor time, see while_working).
wait_window() {
  while_working "$2" shown_window "$1" && echo "$w"
}
wait_gone() { while_working "$2" window_gone "$1"; }
# Where a control of a window lies: "X Y" (window_probe.exe), waited for
# while a page that was just chosen shows its controls.
control_at() {
  at=$(cd "$tmp" && "$root/tools/wine-run.sh" "$build/window_probe.exe" "$@" 2>/dev/null | tr -d '\r')
  [ -n "$at" ]
}
probe() { while_working 10 control_at "$@" && echo "$at"; }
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

# The shell, wine-run.sh and Wine's loader each exec the next: $editor is
# the editor's own process.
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
