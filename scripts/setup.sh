#!/usr/bin/env bash
# Installs the Debian packages Hedgerow builds with; does nothing when they are all present.
set -euo pipefail
packages=(cmake g++ make ninja-build pkg-config libsqlite3-dev nlohmann-json3-dev libglm-dev
          libfmt-dev libcli11-dev libgtest-dev libgmock-dev libbenchmark-dev zlib1g-dev chromium
          clang libclang-rt-dev clang-format)  # clang, its sanitizer and libFuzzer runtimes; the format check
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
