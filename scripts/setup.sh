#!/usr/bin/env bash
# Installs the Debian packages that building and testing flintcache need.
# Idempotent: when everything is there it asks no package server anything.
set -euo pipefail

packages=(
    cmake make g++ clang libclang-rt-14-dev
    libgtest-dev googletest libbenchmark-dev valgrind
    g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    libsimpleini-dev robin-map-dev nlohmann-json3-dev
    wine wine64 zip unzip
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if ((${#missing[@]} > 0)); then
    if [[ $(id -u) -ne 0 ]]; then
        echo "missing packages: ${missing[*]}" >&2
        echo "install them as root: apt-get install ${missing[*]}" >&2
        exit 1
    fi
    echo "installing: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq "${missing[@]}" >/dev/null
fi
