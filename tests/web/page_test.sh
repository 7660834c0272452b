#!/bin/sh
# The browser page's tests (web/tests/page.test.mjs) in headless Chromium, on the page that
# make web builds. Usage: page_test.sh NODE PAGE.html SOURCE_ROOT
# Exits 77 (skipped), saying why, when node, the page, the test driver (npm ci in web/tests, which
# make web runs) or Debian's chromium is missing.
node=$1 page=$2 root=$3
[ -n "$node" ] && [ -x "$node" ] || { echo "node is not installed (make web-setup): skipped"; exit 77; }
[ -f "$page" ] || { echo "$page is missing (make web): skipped"; exit 77; }
[ -d "$root/web/tests/node_modules/puppeteer-core" ] || { echo "the page's test driver is not installed (make web): skipped"; exit 77; }
[ -x /usr/bin/chromium ] || { echo "chromium is not installed (make web-setup): skipped"; exit 77; }
SVC_PAGE=$page exec "$node" --test "$root/web/tests/page.test.mjs"
