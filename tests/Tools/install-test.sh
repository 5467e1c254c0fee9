#!/bin/sh
# make install's layout, staged with DESTDIR: the programs, the content and the generated files
# under share/pairly, a valid menu entry and its 256 x 256 icon; and the installed game starts
# on its installed content (a copy marked here, so the build tree's cannot stand in for it).
#   install-test.sh BUILD_DIR PREFIX
set -eu
build=$1
prefix=$2
stage=$(mktemp -d "${TMPDIR:-/tmp}/pairly-install-XXXXXX")
trap 'rm -rf "$stage"' EXIT
fail() { echo "install-test: $*" >&2; exit 1; }

DESTDIR="$stage/root" cmake --install "$build" >/dev/null
root="$stage/root$prefix"
for file in bin/pairly share/pairly/content/settings/gamesettings.json share/pairly/content/strings/bundlestring_en.txt \
    share/pairly/content/layouts/FirstLoading.json share/pairly/content-generated/images/icon_large.png \
    share/pairly/console/index.html share/pairly/console/sections/index.js \
    share/applications/pairly.desktop share/icons/hicolor/256x256/apps/pairly.png; do
  [ -f "$root/$file" ] || fail "missing $file"
done
[ -x "$root/bin/pairly" ] || fail "bin/pairly is not executable"
if [ -e "$build/bin/pairly-server" ]; then [ -x "$root/bin/pairly-server" ] || fail "missing bin/pairly-server"; fi
[ -n "$(ls "$root/share/pairly/content-generated/sounds")" ] || fail "no generated sounds"
[ ! -e "$root/share/pairly/content-generated/assets.stamp" ] || fail "the build's stamp was installed"

# The PNG header's width and height (bytes 17-24): 256 x 256.
size=$(od -An -tx1 -j16 -N8 "$root/share/icons/hicolor/256x256/apps/pairly.png" | tr -d ' \n')
[ "$size" = "0000010000000100" ] || fail "the icon is not 256 x 256 ($size)"
desktop-file-validate "$root/share/applications/pairly.desktop" || fail "the menu entry is not valid"
grep -qx "Exec=$prefix/bin/pairly" "$root/share/applications/pairly.desktop" || fail "the menu entry starts no pairly"
grep -qx "Icon=pairly" "$root/share/applications/pairly.desktop" || fail "the menu entry names no icon"

sed -i 's/"value": "Pairly"/"value": "Pairly installed"/' "$root/share/pairly/content/layouts/FirstLoading.json"
printf 'screen\ntree\n' >"$stage/script.txt"
out=$(env -u PAIRLY_CONTENT_DIR "$root/bin/pairly" --headless --offline --data-dir "$stage/data" --script "$stage/script.txt" 2>&1) ||
  fail "the installed game did not start: $out"
echo "$out" | grep -qx "FirstLoading" || fail "the installed game shows no FirstLoading: $out"
echo "$out" | grep -q 'txtTitle text="Pairly installed"' || fail "the installed game did not read its installed content: $out"

# The installed default service (make install BACKEND_URL=...) is read, and refused when it would
# send a player's session in the clear to another machine; the player's own settings come first.
printf 'backend = http://203.0.113.9:8390\n' >"$root/share/pairly/pairly.conf"
if out=$(env -u PAIRLY_CONTENT_DIR XDG_CONFIG_HOME="$stage/config" "$root/bin/pairly" --headless --offline \
    --data-dir "$stage/data" --script "$stage/script.txt" 2>&1); then
  fail "the installed game started on a plain http:// service elsewhere: $out"
fi
echo "$out" | grep -qF "($root/share/pairly/pairly.conf) is refused: plain http://" ||
  fail "the installed default was not read: $out"
mkdir -p "$stage/config/pairly"
printf 'backend = embedded\n' >"$stage/config/pairly/pairly.conf"
out=$(env -u PAIRLY_CONTENT_DIR XDG_CONFIG_HOME="$stage/config" "$root/bin/pairly" --headless --offline \
  --data-dir "$stage/data" --script "$stage/script.txt" 2>&1) || fail "the player's own settings did not come first: $out"
echo "install-test: ok"
