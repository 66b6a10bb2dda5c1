#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the peers need.
# As root it runs apt-get; otherwise it prints the apt-get line and stops.
set -euo pipefail
packages=(cmake ninja-build g++ clang libclang-rt-14-dev clang-format-14 clang-tidy-14
          libgtest-dev libgmock-dev libbenchmark-dev lhasa jlha-utils openjdk-17-jre-headless
          tmux hyperfine sharutils python3 time lintian)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages. Run as root:"
  echo "  apt-get update && apt-get install -y ${missing[*]}"
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq "${missing[@]}"
