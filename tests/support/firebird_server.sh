#!/usr/bin/env bash
# Starts or stops a private Firebird server for the tests that need a real
# login. It listens on 127.0.0.1 only, uses its own configuration and its own
# copy of the security database (the system's is never touched) and runs as
# the firebird user.
#
#   firebird_server.sh start STATE_FILE   writes port=, password=, folder=, pid=
#   firebird_server.sh stop STATE_FILE    stops that server and removes its folder
set -euo pipefail

fb_root=/usr/lib/x86_64-linux-gnu/firebird/3.0
server_binary=/usr/sbin/firebird
system_security_db=/var/lib/firebird/3.0/system/security3.fdb

usage() {
  echo "usage: $0 start|stop STATE_FILE" >&2
  exit 2
}

state_value() {  # key file
  sed -n "s/^$1=//p" "$2"
}

is_our_server() {  # pid
  [ -n "$1" ] && [ "$(readlink "/proc/$1/exe" 2>/dev/null)" = "$server_binary" ]
}

listening() {  # port
  ss -Hltn "sport = :$1" | grep -q "127.0.0.1:$1"
}

free_port() {
  local port
  for _ in $(seq 1 50); do
    port=$((20000 + RANDOM % 40000))
    if ! ss -Hltn "sport = :$port" | grep -q .; then
      echo "$port"
      return
    fi
  done
  echo "no free port found" >&2
  exit 1
}

stop_server() {
  local state=$1 pid folder
  [ -f "$state" ] || return 0
  pid=$(state_value pid "$state")
  folder=$(state_value folder "$state")
  if is_our_server "$pid"; then
    kill -TERM "$pid"
    for _ in $(seq 1 100); do
      is_our_server "$pid" || break
      sleep 0.1
    done
    if is_our_server "$pid"; then kill -KILL "$pid"; fi
  fi
  case $folder in
    /tmp/paytrans-fbserver.*) rm -rf "$folder" ;;
  esac
  rm -f "$state"
}

make_config() {  # folder port
  local conf=$1/conf
  mkdir "$conf"
  for f in "$fb_root"/*; do
    case $(basename "$f") in
      firebird.conf | databases.conf | intl) ;;
      *) ln -s "$f" "$conf/$(basename "$f")" ;;
    esac
  done
  # The character set module must be a real copy: through a symlink the
  # server does not find its WIN1251.
  cp -rL "$fb_root/intl" "$conf/intl"
  cat >"$conf/firebird.conf" <<CONF
RemoteServicePort = $2
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $1/security3.fdb
UdfAccess = None
CONF
  cat >"$conf/databases.conf" <<CONF
security.db = $1/security3.fdb
{
	RemoteAccess = false
}
CONF
}

set_sysdba_password() {  # folder password
  cp "$system_security_db" "$1/security3.fdb"
  mkdir "$1/setup-lock"
  # Embedded, through the private configuration, so that the user is made in
  # the private copy.
  FIREBIRD=$1/conf FIREBIRD_LOCK=$1/setup-lock isql-fb -q -user SYSDBA "$1/security3.fdb" >/dev/null <<SQL
create or alter user SYSDBA password '$2' using plugin Srp;
commit;
SQL
  rm -rf "$1/setup-lock"
}

start_server() {
  local state=$1 folder port password pid
  stop_server "$state"
  folder=$(mktemp -d /tmp/paytrans-fbserver.XXXXXX)
  chmod 0777 "$folder"
  port=$(free_port)
  password=$(openssl rand -hex 12)
  make_config "$folder" "$port"
  set_sysdba_password "$folder" "$password"
  mkdir "$folder/lock" "$folder/tmp"
  chown -R firebird:firebird "$folder"

  FIREBIRD=$folder/conf FIREBIRD_LOCK=$folder/lock FIREBIRD_TMP=$folder/tmp \
    setpriv --reuid=firebird --regid=firebird --init-groups "$server_binary" \
    >"$folder/server.out" 2>&1 </dev/null &
  pid=$!
  for _ in $(seq 1 100); do
    listening "$port" && break
    if ! kill -0 "$pid" 2>/dev/null; then break; fi
    sleep 0.1
  done
  if ! listening "$port"; then
    echo "the Firebird server did not start listening on 127.0.0.1:$port" >&2
    cat "$folder/server.out" "$folder/conf/firebird.log" >&2 2>/dev/null || true
    kill -TERM "$pid" 2>/dev/null || true
    rm -rf "$folder"
    exit 1
  fi

  mkdir -p "$(dirname "$state")"
  printf 'port=%s\npassword=%s\nfolder=%s\npid=%s\n' "$port" "$password" "$folder" "$pid" >"$state.new"
  chmod 0600 "$state.new"
  mv "$state.new" "$state"
  echo "Firebird server on 127.0.0.1:$port, pid $pid, folder $folder"
}

[ $# -eq 2 ] || usage
case $1 in
  start) start_server "$2" ;;
  stop) stop_server "$2" ;;
  *) usage ;;
esac
