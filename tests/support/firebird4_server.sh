#!/usr/bin/env bash
# A Firebird 4 server for the tests, from Debian's next release, which the
# customers' newer servers run. It lives in a minimal root of that release
# that this script makes once (debootstrap; needs root and Debian's mirror)
# and runs in it through chroot, listening on 127.0.0.1 only, with its own
# configuration and its own copy of the security database, as the root's
# firebird user. The tests reach it with the program's own Firebird 3 client.
#
#   firebird4_server.sh root ROOT           makes ROOT unless it is made already
#   firebird4_server.sh start ROOT STATE    writes port=, password=, root=, folder=, pid=
#                                           (no state file when ROOT is not made)
#   firebird4_server.sh stop STATE          stops that server and removes its folder
#
# folder= is the server's own folder as the server sees it, inside ROOT; the
# databases the tests restore through the server go into its db/.
set -euo pipefail

release=trixie
mirror=${PAYTRANS_DEBIAN_MIRROR:-http://deb.debian.org/debian}
server_binary=/usr/sbin/firebird
system_security_db=/var/lib/firebird/4.0/system/security4.fdb

usage() {
  echo "usage: $0 root ROOT | start ROOT STATE | stop STATE" >&2
  exit 2
}

state_value() {  # key file
  sed -n "s/^$1=//p" "$2"
}

# /usr/sbin/firebird is a link in the root: the server's own program is
# wherever it leads, inside the server's copy of the root.
is_our_server() {  # pid root
  local exe
  [ -n "$1" ] && [ -n "$2" ] || return 1
  exe=$(readlink "/proc/$1/exe" 2>/dev/null) || return 1
  case $exe in
    "$2"/*) return 0 ;;
    *) return 1 ;;
  esac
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

is_made() {  # root
  [ -x "$1$server_binary" ] && [ -f "$1/.paytrans-root-made" ]
}

# Debian's minimal root of the next release with its Firebird 4 server,
# built beside ROOT and moved into place whole, so that a root that exists
# is complete. The package's scripts need /proc, and must not start a
# server of their own on the host's network: policy-rc.d forbids it.
making=  # the root being made, removed when the script ends before it is done
discard_making() {
  [ -n "$making" ] || return 0
  # Never remove what is mounted in it: rm would walk into the host's /proc.
  if mountpoint -q "$making/proc"; then umount "$making/proc" || return 1; fi
  rm -rf "$making" "$making.log"
}

make_root() {  # root
  local root=$1
  is_made "$root" && return 0
  [ "$(id -u)" -eq 0 ] || { echo "making the Firebird 4 root needs root" >&2; exit 1; }
  mkdir -p "$(dirname "$root")"
  making=$(mktemp -d "$root.new.XXXXXX")
  local work=$making
  trap discard_making EXIT
  chmod 0755 "$work"  # the root's own /, which its users pass through
  local tries=0
  until debootstrap --variant=minbase "$release" "$work" "$mirror" >"$work.log" 2>&1; do
    tries=$((tries + 1))
    if [ $tries -ge 3 ]; then
      echo "debootstrap of $release from $mirror failed; its log:" >&2
      tail -20 "$work.log" >&2
      rm -f "$work.log"
      exit 1
    fi
    rm -rf "$work"
    mkdir -m 0755 "$work"
  done
  rm -f "$work.log"
  printf '#!/bin/sh\nexit 101\n' >"$work/usr/sbin/policy-rc.d"
  chmod 0755 "$work/usr/sbin/policy-rc.d"
  mount -t proc proc "$work/proc"
  chroot "$work" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    firebird4.0-server >/dev/null
  chroot "$work" apt-get clean
  umount "$work/proc"
  touch "$work/.paytrans-root-made"
  rm -rf "$root"
  mv "$work" "$root"
  making=
  trap - EXIT
  echo "Firebird 4 root made in $root"
}

stop_server() {
  local state=$1 pid copy
  [ -f "$state" ] || return 0
  pid=$(state_value pid "$state")
  copy=$(state_value root "$state")
  if is_our_server "$pid" "$copy"; then
    kill -TERM "$pid"
    for _ in $(seq 1 100); do
      is_our_server "$pid" "$copy" || break
      sleep 0.1
    done
    if is_our_server "$pid" "$copy"; then kill -KILL "$pid"; fi
  fi
  case $copy in
    *.server.*) rm -rf "$copy" ;;
  esac
  rm -f "$state"
}

# The server's own copy of the root, its files hard links to the root's but
# those it changes: its configuration (the defaults but where it listens),
# its security database with a SYSDBA password of its own, its lock folder
# and the folder of the databases the tests restore through it. Each server
# has its own, so that servers of several builds run side by side.
make_copy() {  # root port password
  local copy
  copy=$(mktemp -d "$1.server.XXXXXX")
  rmdir "$copy"
  cp -al "$1" "$copy"
  rm "$copy/etc/firebird/4.0/firebird.conf"
  cat >"$copy/etc/firebird/4.0/firebird.conf" <<CONF
Providers = Remote,Engine13,Loopback
RemoteServicePort = $2
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $system_security_db
CONF
  printf '127.0.0.1 localhost\n' >"$copy/etc/hosts.new" && mv "$copy/etc/hosts.new" "$copy/etc/hosts"
  cp "$copy$system_security_db" "$copy$system_security_db.new"
  mv "$copy$system_security_db.new" "$copy$system_security_db"
  mkdir -p "$copy/srv/paytrans"
  rm -rf "$copy/run/firebird4.0" "$copy/tmp"
  mkdir -p "$copy/run/firebird4.0" "$copy/tmp/firebird"
  chmod 1777 "$copy/tmp"
  chroot "$copy" env FIREBIRD_LOCK=/tmp/setup-lock isql-fb -q -user SYSDBA "$system_security_db" >/dev/null <<SQL
create or alter user SYSDBA password '$3' using plugin Srp;
commit;
SQL
  rm -rf "$copy/tmp/setup-lock"
  chroot "$copy" chown -R firebird:firebird /srv/paytrans /run/firebird4.0 /tmp/firebird "$system_security_db"
  echo "$copy"
}

start_server() {
  local root=$1 state=$2 copy port password pid
  stop_server "$state"
  if ! is_made "$root"; then
    echo "no Firebird 4 root in $root (scripts/test makes it): its tests are skipped" >&2
    exit 0
  fi
  port=$(free_port)
  password=$(openssl rand -hex 12)
  copy=$(make_copy "$root" "$port" "$password")

  chroot --userspec=firebird:firebird "$copy" env FIREBIRD_TMP=/tmp/firebird "$server_binary" \
    >"$copy/tmp/server.out" 2>&1 </dev/null &
  pid=$!
  for _ in $(seq 1 100); do
    listening "$port" && break
    if ! kill -0 "$pid" 2>/dev/null; then break; fi
    sleep 0.1
  done
  if ! listening "$port"; then
    echo "the Firebird 4 server did not start listening on 127.0.0.1:$port" >&2
    cat "$copy/tmp/server.out" "$copy"/var/log/firebird/*.log >&2 2>/dev/null || true
    kill -TERM "$pid" 2>/dev/null || true
    rm -rf "$copy"
    exit 1
  fi
  # chroot and env exec the server: the pid is the server's.
  mkdir -p "$(dirname "$state")"
  printf 'port=%s\npassword=%s\nroot=%s\nfolder=/srv/paytrans\npid=%s\n' "$port" "$password" "$copy" "$pid" \
    >"$state.new"
  chmod 0600 "$state.new"
  mv "$state.new" "$state"
  echo "Firebird 4 server on 127.0.0.1:$port, pid $pid, in $copy"
}

case ${1:-} in
  root) [ $# -eq 2 ] || usage; make_root "$2" ;;
  start) [ $# -eq 3 ] || usage; start_server "$2" "$3" ;;
  stop) [ $# -eq 2 ] || usage; stop_server "$2" ;;
  *) usage ;;
esac
