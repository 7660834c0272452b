#!/usr/bin/env bash
# Builds the Debian package into a scratch folder, as make package does, and checks that its
# Depends field names the package of every shared library the executable needs (one of the
# packages that own a file of that name, where several do).
# Usage: check-package-depends.sh CPACK BUILD_DIR EXECUTABLE
set -euo pipefail
cpack=$1
build=$2
executable=$3

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

deb=$("$(dirname "$0")/build-package.sh" "$cpack" "$build" "$scratch")

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
# One package name per line: alternatives split, versions and architecture qualifiers dropped.
listed=$(tr ',|' '\n\n' <<<"$depends" | sed -E 's/\(.*\)//; s/:[a-z0-9]+//; s/^ +//; s/ +$//' | sort -u)

missing=0
for library in $(objdump -p "$executable" | awk '$1 == "NEEDED" { print $2 }'); do
    # dpkg-query -S prints "pkg[:arch][, pkg[:arch]...]: /path" for each file of that name.
    owners=$(dpkg-query -S "*/$library" 2>/dev/null | sed -E 's/: [^ ]+$//' | tr ',' '\n' \
             | sed -E 's/:[a-z0-9]+$//; s/^ +//' | sort -u)
    if [ -z "$owners" ]; then
        echo "no installed package owns $library"
        missing=1
        continue
    fi
    if ! grep -qxF -f <(printf '%s\n' $owners) <<<"$listed"; then
        echo "$library (package $(echo $owners)) is not in Depends"
        missing=1
    fi
done
exit $missing
