#!/usr/bin/env bash
# A throw-away PostgreSQL server for the team tests: "start DIR" makes a new
# cluster in DIR and starts it listening on a Unix socket in DIR only (no
# TCP port), trusting local connections as the user "ornavel_test";
# "stop DIR" stops it and removes DIR. The server refuses to run as root:
# as root it runs as the unprivileged user "nobody".
set -euo pipefail

action=${1:?start or stop}
dir=${2:?folder}
bin=${ORNAVEL_PG_BIN:-/usr/lib/postgresql/15/bin}

as_server() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u nobody -- "$@"; else "$@"; fi
}

stop() {
  if [ -f "$dir/data/postmaster.pid" ]; then
    as_server "$bin/pg_ctl" -D "$dir/data" -m immediate -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$dir"
}

case "$action" in
  start)
    stop
    mkdir -p "$dir"
    if [ "$(id -u)" -eq 0 ]; then chown nobody "$dir"; fi
    chmod 755 "$dir"
    as_server "$bin/initdb" -D "$dir/data" -U ornavel_test --auth=trust -E UTF8 \
      --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log"; exit 1; }
    as_server "$bin/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 60 \
      -o "-k $dir -c listen_addresses='' -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
      start >/dev/null || { cat "$dir/server.log"; exit 1; }
    echo "team test server running in $dir"
    ;;
  stop)
    stop
    ;;
  *)
    echo "usage: $0 start|stop DIR" >&2
    exit 2
    ;;
esac
