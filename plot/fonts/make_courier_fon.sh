#!/bin/sh
# Builds courier.fon, a Windows raster font file holding Adobe's Courier bitmaps from
# Debian's xfonts-75dpi in every size (8, 10, 12, 14, 18 and 24 points at 75 dpi).
# Usage: plot/fonts/make_courier_fon.sh [output]   (needs fontforge and xfonts-75dpi)
set -eu
out=$(realpath -m "${1:-$(dirname "$0")/courier.fon}")
src=/usr/share/fonts/X11/75dpi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for size in 08 10 12 14 18 24; do
  gzip -dc "$src/courR$size-ISO8859-1.pcf.gz" >"$work/courR$size.pcf"
done
cat >"$work/make.pe" <<'PE'
Open($1 + "/courR08.pcf")
Import($1 + "/courR10.pcf")
Import($1 + "/courR12.pcf")
Import($1 + "/courR14.pcf")
Import($1 + "/courR18.pcf")
Import($1 + "/courR24.pcf")
SetFontNames("Courier", "Courier", "Courier", "Regular", "Copyright 1984-1989, 1994 Adobe Systems Incorporated. Copyright 1988, 1994 Digital Equipment Corporation.")
Generate($2, "fon", 0, 75)
PE
fontforge -quiet -script "$work/make.pe" "$work" "$out" 2>/dev/null
test -s "$out"
