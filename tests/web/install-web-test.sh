#!/bin/sh
# make install's web build and console: staged with DESTDIR, the web build (when one was made)
# lands in share/pairly/web and the console's pages in share/pairly/console, and the installed
# pairly-server --web --console finds those folders beside its bin/ and serves them at /play/
# and /console/ (pages written into the staged folders here, so the test does not depend on the
# build tree's copies).
#   install-web-test.sh BUILD_DIR PREFIX WEB_BUILD_DIR
set -eu
build=$1
prefix=$2
web=$3
stage=$(mktemp -d "${TMPDIR:-/tmp}/pairly-install-web-XXXXXX")
server_pid=
cleanup() { [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; rm -rf "$stage"; }
trap cleanup EXIT
fail() { echo "install-web-test: $*" >&2; exit 1; }

DESTDIR="$stage/root" cmake --install "$build" >/dev/null
root="$stage/root$prefix"
if [ -f "$web/index.html" ]; then
  cmp -s "$web/index.html" "$root/share/pairly/web/index.html" || fail "the web build's page is not in share/pairly/web"
  [ -z "$(find "$root/share/pairly/web" -name '.*')" ] || fail "dotfiles were installed with the web build"
fi
mkdir -p "$root/share/pairly/web"
rm -f "$root/share/pairly/web/index.html.br" "$root/share/pairly/web/index.html.gz"  # else those would be sent
printf '<!doctype html><title>installed page</title>' >"$root/share/pairly/web/index.html"
[ -f "$root/share/pairly/console/index.html" ] || fail "the console's pages are not in share/pairly/console"
[ -f "$root/share/pairly/console/sections/index.js" ] || fail "the console's sections are not in share/pairly/console"
rm -f "$root/share/pairly/console/index.html.br" "$root/share/pairly/console/index.html.gz"
printf '<!doctype html><title>installed console</title>' >"$root/share/pairly/console/index.html"

"$root/bin/pairly-server" --web --console --data-dir "$stage/data" --listen 127.0.0.1:0 --access-log off >"$stage/out" 2>"$stage/err" &
server_pid=$!
line=
for _ in $(seq 1 300); do
  line=$(head -n 1 "$stage/out")
  [ -n "$line" ] && break
  kill -0 "$server_pid" 2>/dev/null || fail "the installed server ended: $(cat "$stage/err")"
  sleep 0.1
done
case "$line" in *"listening on"*) ;; *) fail "the installed server did not start: $line $(cat "$stage/err")" ;; esac
port=${line##*127.0.0.1:}
port=${port%% *}
fetch_page() {
  node -e 'fetch(process.argv[1]).then(r => r.text()).then(t => process.stdout.write(t), e => { console.error(e); process.exit(1); })' "$1"
}
page=$(fetch_page "http://127.0.0.1:$port/play/") || fail "no answer from the installed server"
[ "$page" = "<!doctype html><title>installed page</title>" ] || fail "the installed server did not serve share/pairly/web: $page"
page=$(fetch_page "http://127.0.0.1:$port/console/") || fail "no answer from the installed server's console"
[ "$page" = "<!doctype html><title>installed console</title>" ] || fail "the installed server did not serve share/pairly/console: $page"
echo "install-web-test: ok"
