#!/usr/bin/env bash
# Builds a MIME database from the package's type definition alone, as the system's does once the
# package is installed, and checks that *.svcase names the case type and the desktop entry opens it.
# Usage: check-mime-type.sh UPDATE_MIME_DATABASE MIME_XML DESKTOP_ENTRY
set -euo pipefail
update=$1
xml=$2
desktop=$3

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/mime/packages"
cp "$xml" "$scratch/mime/packages/"
"$update" "$scratch/mime"
grep -qx 'application/x-safety-valve-case:\*\.svcase' <(cut -d: -f2- "$scratch/mime/globs2") \
    || { echo "no glob *.svcase for application/x-safety-valve-case"; cat "$scratch/mime/globs2"; exit 1; }
grep -qx 'MimeType=application/x-safety-valve-case;' "$desktop" || { echo "the desktop entry opens no case files"; exit 1; }
grep -qx 'Exec=safety-valve-calc %f' "$desktop" || { echo "the desktop entry passes no file"; exit 1; }
echo "ok"
