# Sourced by the service benches: a throw-away PostgreSQL cluster in $work/pg, reached by its
# socket folder only, and the title seed whose grant limit does not stop a load (the benches'
# players grant far faster than a person). Needs $here (the repository) and $work set; the
# sourcing script's cleanup calls stop_postgres.
pg_bin=""
pg_data=""

as_postgres() {
  if [ "$(id -u)" = 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

start_postgres() {
  pg_bin=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -1)
  pg_data="$work/pg"
  mkdir -p "$pg_data"
  [ "$(id -u)" = 0 ] && chown postgres "$pg_data"
  as_postgres "$pg_bin/initdb" -D "$pg_data" -U postgres -A trust -N -E UTF8 --no-locale >/dev/null
  as_postgres "$pg_bin/pg_ctl" -D "$pg_data" -l "$pg_data/server.log" -w -s \
    -o "-k $pg_data -c listen_addresses='' -c max_connections=200" start
}

stop_postgres() {
  if [ -n "$pg_data" ]; then as_postgres "$pg_bin/pg_ctl" -D "$pg_data" -m immediate -s stop >/dev/null 2>&1 || true; fi
}

# new_database NAME: makes the database and prints its address.
new_database() {
  "$pg_bin/createdb" -h "$pg_data" -U postgres "$1"
  echo "postgresql:///$1?host=$pg_data&user=postgres"
}

# The title's content in $work/seed, without its grant limit.
make_unlimited_seed() {
  seed="$work/seed"
  cp -r "$here/content/title" "$seed"
  python3 - "$seed/grants.json" <<'PY'
import json, sys
grants = json.load(open(sys.argv[1]))
grants["GrantsPerMinute"] = 100000000
json.dump(grants, open(sys.argv[1], "w"))
PY
}
