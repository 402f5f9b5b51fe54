#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the benchmarks need, when any is missing.
set -euo pipefail
what=${1:-test}
packages=(cmake ninja-build g++ clang libclang-rt-14-dev libgtest-dev libgmock-dev
  pkgconf qt6-base-dev qt6-multimedia-dev qt6-translations-l10n
  libxcb1-dev libxcb-keysyms1-dev libxcb-xtest0-dev
  xvfb xauth x11-utils openbox fonts-dejavu-core fonts-liberation2 locales libc-l10n)
if [ "$what" = bench ]; then
  packages+=(libbenchmark-dev libssl-dev libcrypto++-dev libbotan-2-dev libgcrypt20-dev)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -ne 0 ] && sudo=sudo
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
