#!/bin/sh
# Prints a deb-src line for every enabled deb entry of the machine's apt
# sources (one-line *.list files and deb822 *.sources files), so that source
# packages come from whatever archive the machine already uses.
#   tools/apt-deb-src.sh [APT_ETC]     (default /etc/apt)
set -eu
etc=${1:-/etc/apt}
set --
[ -f "$etc/sources.list" ] && set -- "$etc/sources.list"
for f in "$etc"/sources.list.d/*.list "$etc"/sources.list.d/*.sources; do
  [ -f "$f" ] && set -- "$@" "$f"
done
[ $# -gt 0 ] || exit 0
awk '
  function flush(   i, j, nu, ns, u, s, opts) {
    if (types ~ /(^|[ \t])deb([ \t]|$)/ && enabled !~ /^(no|false|0)$/ && uris != "" && suites != "") {
      opts = (signed != "") ? "[signed-by=" signed "] " : ""
      nu = split(uris, u, /[ \t]+/); ns = split(suites, s, /[ \t]+/)
      for (i = 1; i <= nu; i++) for (j = 1; j <= ns; j++)
        if (u[i] != "" && s[j] != "") print "deb-src " opts u[i] " " s[j] (comps != "" ? " " comps : "")
    }
    types = uris = suites = comps = signed = enabled = ""
  }
  FNR == 1 { flush(); deb822 = (FILENAME ~ /\.sources$/) }
  !deb822 {
    sub(/#.*/, "")
    if ($1 == "deb") { $1 = "deb-src"; print }
    next
  }
  /^[ \t]*#/ { next }
  /^[ \t]*$/ { flush(); next }
  {
    key = $0; sub(/:.*/, "", key); val = $0; sub(/^[^:]*:[ \t]*/, "", val); sub(/[ \t]+$/, "", val)
    key = tolower(key)
    if (key == "types") types = val
    else if (key == "uris") uris = val
    else if (key == "suites") suites = val
    else if (key == "components") comps = val
    else if (key == "signed-by") signed = val
    else if (key == "enabled") enabled = tolower(val)
  }
  END { flush() }
' "$@"
