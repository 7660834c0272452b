#!/usr/bin/env bash
# Builds the Debian package into a folder, as make package does, and prints the package's path.
# Usage: build-package.sh CPACK BUILD_DIR FOLDER
set -euo pipefail
cpack=$1
build=$2
folder=$3

if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$folder" >"$folder/cpack.log" 2>&1; then
    cat "$folder/cpack.log" >&2
    exit 1
fi
deb=$(find "$folder" -maxdepth 1 -name '*.deb' | head -n 1)
[ -n "$deb" ] || { echo "cpack made no .deb" >&2; cat "$folder/cpack.log" >&2; exit 1; }
echo "$deb"
