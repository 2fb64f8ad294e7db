#!/usr/bin/env bash
# pg_test_server.sh start DIR | stop DIR
# A throw-away PostgreSQL cluster on loopback with an ODBC data source "test".
# start writes DIR/env with ODBCINI, DEPORA_PG_DSN, the connection details and
# DEPORA_PG_LOG, the server's log (statements a test asks to have logged).
set -euo pipefail
cmd=$1; dir=$2
BIN=/usr/lib/postgresql/15/bin

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

case "$cmd" in
start)
  mkdir -p "$dir/data" "$dir/sock"
  [ "$(id -u)" -eq 0 ] && chown -R postgres "$dir"
  chmod 755 "$dir"
  port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1])' 2>/dev/null || echo 55432)
  as_owner "$BIN/initdb" -D "$dir/data" -U depora -A trust -E UTF8 --locale=C.UTF-8 >/dev/null
  as_owner "$BIN/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w \
    -o "-c listen_addresses=127.0.0.1 -p $port -k $dir/sock -c fsync=off -c standard_conforming_strings=on" start >/dev/null
  as_owner "$BIN/createdb" -h 127.0.0.1 -p "$port" -U depora depora_test
  cat >"$dir/odbc.ini" <<INI
[test]
Driver = PostgreSQL Unicode
Servername = 127.0.0.1
Port = $port
Database = depora_test
Username = depora
Password =
UseServerSidePrepare = 1
INI
  cat >"$dir/env" <<ENV
export ODBCINI="$dir/odbc.ini"
export DEPORA_PG_DSN=test
export DEPORA_PG_PORT=$port
export DEPORA_PG_USER=depora
export DEPORA_PG_DB=depora_test
export DEPORA_PG_LOG="$dir/server.log"
ENV
  ;;
stop)
  if [ -f "$dir/data/postmaster.pid" ]; then
    pid=$(head -1 "$dir/data/postmaster.pid")
    kill "$pid" 2>/dev/null || true
    for _ in $(seq 1 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  fi
  rm -rf "$dir"
  ;;
*) echo "usage: $0 start|stop DIR" >&2; exit 2 ;;
esac
