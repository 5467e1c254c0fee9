#!/bin/sh
# The web build's figures (bench/web.js) in Debian's chromium: make web and make build first.
#   bench/web.sh [WEB_BUILD_FOLDER]
set -eu
here=$(cd "$(dirname "$0")/.." && pwd)
web=${1:-$here/build-web/play}
modules=$here/build-bench/web-tests
if [ ! -f "$modules/node_modules/.package-lock.json" ]; then
  mkdir -p "$modules"
  cp "$here/tests/web/package.json" "$here/tests/web/package-lock.json" "$modules/"
  (cd "$modules" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
server=${PAIRLY_SERVER:-$here/build/bin/pairly-server}
[ -x "$server" ] || { echo "bench/web.sh: no $server (make build)" >&2; exit 1; }
NODE_PATH=$modules/node_modules PAIRLY_SERVER=$server PAIRLY_WEB_BUILD=$web exec node "$here/bench/web.js"
