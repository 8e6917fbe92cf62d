#!/bin/sh
# Installs the build into a prefix of its own and runs the installed ZIV2 headless in a directory
# that holds only ZIV.PAR: it must find courier.fon in <prefix>/share/ziv and draw the same plot
# and picture as the program in the build tree.
# Usage: tests/plot/installed_program.sh CMAKE BUILD_DIR ZIV_PAR
set -eu
cmake=$1
build=$(realpath "$2")
par=$(realpath "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$cmake" --install "$build" --prefix "$work/prefix" >/dev/null
for f in bin/ZIV1 bin/ZIV2 bin/ZIV3 bin/ZIVMENU; do
  test -x "$work/prefix/$f" || { echo "not installed: $f"; exit 1; }
done
test -f "$work/prefix/share/ziv/courier.fon"
for run in installed built; do
  mkdir "$work/$run"
  cp "$par" "$work/$run/ZIV.PAR"
done
unset DISPLAY WAYLAND_DISPLAY
(cd "$work/installed" && "$work/prefix/bin/ZIV2" </dev/null >../installed.out 2>/dev/null) || {
  cat "$work/installed.out"; exit 1; }
(cd "$work/built" && "$build/bin/ZIV2" </dev/null >../built.out 2>/dev/null)
cmp "$work/installed.out" "$work/built.out"
cmp "$work/installed/ZIV.PLT" "$work/built/ZIV.PLT"
cmp "$work/installed/ZIV.PNG" "$work/built/ZIV.PNG"
