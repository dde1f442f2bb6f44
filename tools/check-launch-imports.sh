#!/bin/sh
# Fails if the game imports a library that it loads only when first needed
# (foundation/LateLibrary.h): every library in the import table is loaded,
# with all it brings, before the game's first line runs, and these three cost
# the launch some 10 ms under Wine for calls made late or never.
#   tools/check-launch-imports.sh GAME.exe
late='^(shell32|oleaut32|comctl32)\.dll$'
[ -f "$1" ] || { echo "no such program: $1"; exit 2; }
rc=0
for dll in $(x86_64-w64-mingw32-objdump -p "$1" | awk '/DLL Name:/ {print tolower($3)}'); do
  if echo "$dll" | grep -Eq "$late"; then
    echo "$1: imports $dll, which it should load when first needed"; rc=1
  fi
done
[ $rc = 0 ] && echo "launch imports OK: $1"
exit $rc
