#!/usr/bin/env bash
# Brings every dependency of the build, the tests and the stand-in game server onto a Debian 12
# machine. Does nothing when everything is already there.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang clang-format libclang-rt-14-dev pkg-config valgrind
  libgtest-dev libgmock-dev libbenchmark-dev
  libcurl4-openssl-dev nlohmann-json3-dev libboost-dev libssl-dev libicu-dev libsqlite3-dev
  libgumbo-dev libturbojpeg0-dev libpng-dev libzxing-dev libfmt-dev
  libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core
  libcpp-httplib-dev openssl xvfb xauth libxtst6 nodejs
  mono-runtime mono-mcs
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if ! command -v npm >/dev/null 2>&1; then
  # The machine's Node.js may come without npm; Debian's package provides it.
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends npm
fi

# The stand-in game server's packages, from its lockfile; reinstalled only when the lockfile changed.
server_dir="$(cd "$(dirname "$0")/.." && pwd)/tests/standin-server"
if [ -f "$server_dir/package-lock.json" ]; then
  stamp="$server_dir/node_modules/.karuvel-lock"
  if [ ! -f "$stamp" ] || ! cmp -s "$server_dir/package-lock.json" "$stamp"; then
    (cd "$server_dir" && npm ci --no-audit --no-fund --loglevel=error)
    cp "$server_dir/package-lock.json" "$stamp"
  fi
fi
