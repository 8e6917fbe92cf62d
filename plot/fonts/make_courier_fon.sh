#!/bin/sh
# Builds courier.fon, a Windows raster font file holding Adobe's Courier bitmaps from Debian's
# xfonts-75dpi (8, 10, 12, 14, 18 and 24 points at 75 dpi) and xfonts-100dpi (10, 14, 18 and
# 24 points at 100 dpi), one face per cell height: 9, 10, 13, 14, 15, 17, 18, 22, 24 and 29
# pixels. The sizes of 100 dpi whose height a 75 dpi size already has are left out.
# Usage: plot/fonts/make_courier_fon.sh [output]   (needs python3, xfonts-75dpi, xfonts-100dpi)
set -eu
here=$(dirname "$0")
out=$(realpath -m "${1:-$here/courier.fon}")
x75=/usr/share/fonts/X11/75dpi
x100=/usr/share/fonts/X11/100dpi
python3 "$here/make_courier_fon.py" "$out" \
  "$x75/courR08-ISO8859-1.pcf.gz" \
  "$x75/courR10-ISO8859-1.pcf.gz" \
  "$x75/courR12-ISO8859-1.pcf.gz" \
  "$x100/courR10-ISO8859-1.pcf.gz" \
  "$x75/courR14-ISO8859-1.pcf.gz" \
  "$x100/courR14-ISO8859-1.pcf.gz" \
  "$x75/courR18-ISO8859-1.pcf.gz" \
  "$x100/courR18-ISO8859-1.pcf.gz" \
  "$x75/courR24-ISO8859-1.pcf.gz" \
  "$x100/courR24-ISO8859-1.pcf.gz"
test -s "$out"
