#!/usr/bin/env bash
# Builds the Debian package as make package does and checks that it installs the user guide and
# its companions (the method, the case-file document, the example files) where the guide says
# they are: /usr/share/doc/safety-valve-calc/.
# Usage: check-package-docs.sh CPACK BUILD_DIR
set -euo pipefail
cpack=$1
build=$2

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
deb=$("$(dirname "$0")/build-package.sh" "$cpack" "$build" "$scratch")

contents=$(dpkg-deb -c "$deb" | awk '{ print $NF }' | sed 's#^\./#/#')
missing=0
for file in user-guide.zh_CN.md method.md case-files.md examples/V-101.svcase examples/plant.csv; do
    if ! grep -qxF "/usr/share/doc/safety-valve-calc/$file" <<<"$contents"; then
        echo "the package does not install /usr/share/doc/safety-valve-calc/$file"
        missing=1
    fi
done
# What the guide names as installed must be what the package installs.
guide=$(dirname "$0")/../docs/user-guide.zh_CN.md
for named in $(grep -o '/usr/share/doc/safety-valve-calc/[A-Za-z0-9_./-]*' "$guide" | sed 's#/$##' | sort -u); do
    if ! grep -q "^$named" <<<"$contents"; then
        echo "the guide names $named, which the package does not install"
        missing=1
    fi
done
exit $missing
