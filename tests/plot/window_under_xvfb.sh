#!/bin/sh
# Shows a small drawing in an SDL window on a virtual X display, checks the window's pixels
# against the framebuffer and ends the wait for Enter in each way: a line on standard input,
# the end of standard input, Return in the window, the window closed; and checks that a window
# made wider or taller than 4:3 shows the whole picture scaled, with bars.
# Usage: tests/plot/window_under_xvfb.sh PLOT_WINDOW_CHECK COURIER_FON
set -eu
check=$(realpath "$1")
font=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
cp "$font" .
unset WAYLAND_DISPLAY
for how in line eof key close resize; do
  xvfb-run -a -s "-screen 0 1280x1024x24" "$check" "$how" </dev/null 2>stderr.txt || { cat stderr.txt >&2; exit 1; }
  cat stderr.txt >&2
  test "$(tail -c 10 ZIV.PLT | od -An -c | tr -d ' \n')" = 'PA0,0;SP\r\n'
  # Where to press Enter is said once, on standard error.
  test "$(grep -c '^The picture is in the window; press Enter there or here to go on$' stderr.txt)" = 1
done
