#!/bin/sh
# Checks the layers of the source tree at ROOT (default: this repository). Every library sees
# all of src/ on its include path, so the compiler would take an include against the layers;
# this refuses it:
#   - a layer includes only itself and the layers below it: Deal < Engine < Platform < Vastion < Scripts
#     (src/Engine/Sdl is part of the engine);
#   - the deal (src/Deal) is the bottom layer, shared by the game and the service: both may include
#     it, and it includes nothing else of the tree;
#   - the service (src/Server) includes none of those layers, and nothing includes the service
#     but the service itself, its own program (apps/pairly-server), the game's embedded glue
#     (apps/pairly/EmbeddedBackend.*) and the load generator (apps/pairly-loadgen). Tests are
#     not checked, and benchmarks (bench/) may include the service: both include what they
#     measure.
# Prints one line per offending include and exits 1 when there is any.
set -eu
root=${1:-$(dirname "$0")/..}
cd "$root"

files=$(find src apps bench tools -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' \) \
  2>/dev/null | LC_ALL=C sort)
[ -n "$files" ] || { echo "check-layers: no sources under $root" >&2; exit 2; }

# shellcheck disable=SC2086  # the file names are plain paths from find
awk '
BEGIN {
  rank["Deal"] = 0; rank["Engine"] = 1; rank["Platform"] = 2; rank["Vastion"] = 3; rank["Scripts"] = 4
  order = "Deal < Engine < Platform < Vastion < Scripts"
  bad = 0
}
# The layer a file of the tree belongs to: "Engine" … "Scripts", "Server", or "" outside src/.
function layer_of(path,   parts) {
  if (split(path, parts, "/") < 3 || parts[1] != "src") return ""
  return parts[2]
}
# A path with "." and ".." resolved (the part of an include that climbs out of its folder).
function normalize(path,   parts, count, i, out, n) {
  count = split(path, parts, "/")
  n = 0
  for (i = 1; i <= count; i++) {
    if (parts[i] == "." || parts[i] == "") continue
    if (parts[i] == ".." && n > 0 && out[n] != "..") { n--; continue }
    out[++n] = parts[i]
  }
  path = ""
  for (i = 1; i <= n; i++) path = path (i > 1 ? "/" : "") out[i]
  return path
}
# The layer an include names: its first folder ("Vastion/Gaia/Gaia.h"), or for a relative
# path the layer of the file it reaches.
function target_layer(file, target,   dir) {
  if (target ~ /^\.\.?\//) {
    dir = file
    sub(/\/[^\/]*$/, "", dir)
    return layer_of(normalize(dir "/" target))
  }
  if (target !~ /\//) return ""
  sub(/\/.*/, "", target)
  return target
}
function may_include_service(file, own) {
  return own == "Server" || file ~ /^bench\// || file ~ /^apps\/pairly-server\// || file ~ /^apps\/pairly-loadgen\// ||
         file ~ /^apps\/pairly\/EmbeddedBackend\.[^\/]*$/
}
function report(message) {
  printf "%s:%d: %s\n", FILENAME, FNR, message
  bad = 1
}
/^[ \t]*#[ \t]*include[ \t]*[<"]/ {
  line = $0
  sub(/^[ \t]*#[ \t]*include[ \t]*[<"]/, "", line)
  sub(/[>"].*$/, "", line)
  own = layer_of(FILENAME)
  target = target_layer(FILENAME, line)
  if (target == "Server" && !may_include_service(FILENAME, own)) {
    report("includes the service (\"" line "\"): only the service, its program, the embedded glue and the load generator may")
  } else if (own == "Server" && (target in rank) && target != "Deal") {
    report("the service includes the game'"'"'s " target " layer (\"" line "\")")
  } else if ((own in rank) && (target in rank) && rank[target] > rank[own]) {
    report(own " includes " target " (\"" line "\"): a layer includes only itself and the layers below it (" order ")")
  }
}
END { exit bad }
' $files
