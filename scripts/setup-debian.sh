#!/bin/sh
# Installs every Debian package needed to build, run and test the programs.
# Idempotent; run as root or through sudo.
set -eu
packages="build-essential cmake pkg-config git clang-format
  libgtest-dev googletest libbenchmark-dev
  libcminpack-dev
  libsdl2-dev libfreetype-dev libpng-dev
  hp2xx xvfb xauth python3 xfonts-75dpi xfonts-100dpi
  libncurses-dev tmux"
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
as_root=""
[ "$(id -u)" -ne 0 ] && as_root="sudo"
export DEBIAN_FRONTEND=noninteractive
$as_root apt-get update -q
# shellcheck disable=SC2086
$as_root apt-get install -y -q --no-install-recommends $missing
