#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need, and those named as
# arguments (what one script alone needs); only what is missing.
set -euo pipefail
packages=(g++ cmake ninja-build pkg-config qt6-base-dev libzip-dev zlib1g-dev zip unzip libgtest-dev libgmock-dev
          libbenchmark-dev xvfb xauth time bc
          clang-format ccache help2man desktop-file-utils dpkg-dev "$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo_cmd=""
  [ "$(id -u)" -eq 0 ] || sudo_cmd="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo_cmd apt-get update -q
  $sudo_cmd apt-get install -y -q "${missing[@]}"
fi
