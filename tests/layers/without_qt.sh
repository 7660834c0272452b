#!/bin/sh
# The sheet's document links no Qt: the archive references no Qt symbol, and a program built on it
# loads no Qt library.
# Usage: without_qt.sh NM ARCHIVE PROGRAM
nm="$1" archive="$2" program="$3"
status=0
qt_symbols=$("$nm" -C --undefined-only "$archive" | grep -E '\bQ[A-Z][A-Za-z]+(::|\b)|\bqt_' | sort -u)
if [ -n "$qt_symbols" ]; then
  echo "$archive references Qt:"; echo "$qt_symbols"; status=1
fi
libraries=$(ldd "$program") || { echo "ldd failed on $program"; exit 1; }
if echo "$libraries" | grep -i 'libqt'; then
  echo "$program loads Qt"; status=1
fi
# The check sees what it should: the program loads the C++ runtime, and the archive has members.
echo "$libraries" | grep -q 'libstdc++' || { echo "ldd shows no libstdc++: the check reads nothing"; status=1; }
"$nm" -C --defined-only "$archive" | grep -q 'sheet::doc::PlainText' || { echo "no sheet::doc::PlainText in $archive"; status=1; }
[ $status -eq 0 ] && echo "no Qt in $archive nor in $program"
exit $status
