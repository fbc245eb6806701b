#!/usr/bin/env bash
# The Windows program's window, under wine on a private X display.
#
# paytrans.exe itself: a start that fails shows the error box captioned
# "paytrans" and never the import window, the box ends with Enter, and the
# program with exit code 1. There is no Windows Firebird client here, so no
# start of the program gets as far as its window; the case is the one a
# user meets first: settings whose exchange folder lacks its tables (a
# missing settings file brings the settings window,
# settings_window_test.sh).
#
# The import window, in native_window_probe.exe with a stand-in run: the
# window «Импорт,версия 2.0» appears, a failed run shows the error box over
# it, Enter ends the program once the run has ended, with exit code 0
# after a run that finished and 1 after one that failed. In the run that
# finished, the window with the rejected documents is an ordinary one
# (minimisable, not above others) whose columns take the list's width,
# amounts right-aligned; clicks on the Amount column's title sort the
# rejected documents by amount, up and then down, Ctrl+C copies them in that
# order, and a size given to the window is the size
# it starts with the next time. The close box pressed during a run (Alt+F4)
# asks the run to stop: the window goes by itself once the run has stopped,
# with exit code 1 and no error box.
#
#   tests/windows/native_window_test.sh WINE PAYTRANS.EXE PROBE.EXE WINEPREFIX
#
# Exits 77 (skipped) without wine, Xvfb or xdotool.
set -euo pipefail

wine=$1
program=$(realpath "$2")
probe=$(realpath "$3")
export WINEPREFIX=$4
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree=;mshtml="
skip() { echo "skipped: $1" >&2; exit 77; }
[ -x "$wine" ] || skip "no wine"
command -v Xvfb >/dev/null || skip "no Xvfb"
command -v xdotool >/dev/null || skip "no xdotool"

work=$(mktemp -d)
xvfbPid=
programPid=
cleanup() {
  [ -n "$programPid" ] && kill "$programPid" 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  [ -n "$xvfbPid" ] && kill "$xvfbPid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A display of its own: Xvfb picks a free number and writes it to fd 3.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfbPid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfbPid" 2>/dev/null || { cat "$work/xvfb.log" >&2; exit 1; }
  sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb gave no display" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

fail() {
  echo "FAIL ($1): $2" >&2
  cat "$work/stdout" "$work/stderr" >&2
  failures=$((failures + 1))
}

# The program's output so far, its lines ended as on Linux.
output() { tr -d '\r' <"$work/stdout"; }

# Waits, at most 60 s, for a line of the program's output that matches $1;
# prints the last such line.
waitForLine() {
  for _ in $(seq 600); do
    if output | grep -q -- "$1"; then
      output | grep -- "$1" | tail -n1
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# Waits, at most 60 s, for the program to end by itself; its exit code is
# left in $ended (-1 when it did not end, and is then killed).
waitForEnd() {
  ended=-1
  for _ in $(seq 600); do
    kill -0 "$programPid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$programPid" 2>/dev/null; then
    kill "$programPid" 2>/dev/null || true
    wait "$programPid" 2>/dev/null || true
  else
    ended=0
    wait "$programPid" || ended=$?
  fi
  programPid=
}

# Waits for a visible window whose title matches $1 while the program runs;
# prints its id. Fails when the program ends first or after 120 s (wine's
# first start in a fresh prefix is slow).
waitForWindow() {
  local id
  for _ in $(seq 1200); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)
    if [ -n "$id" ]; then
      echo "$id"
      return 0
    fi
    kill -0 "$programPid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

mkdir "$work/exchange"
cat >"$work/no_tables.ini" <<'INI'
[1c]
path = exchange
[tolm]
server = 127.0.0.1/1:C:\nowhere\tolmbase.gdb
user = sysdba
password = masterkey
INI

# name | the settings file the program is given
cases=(
  "an exchange folder without its tables|no_tables.ini"
)
failures=0
for row in "${cases[@]}"; do
  IFS='|' read -r name settings <<<"$row"
  echo "== $name"
  (cd "$work" && exec "$wine" "$program" --config "$settings") >"$work/stdout" 2>"$work/stderr" &
  programPid=$!
  if ! box=$(waitForWindow '^paytrans$'); then
    echo "FAIL ($name): no error box" >&2
    cat "$work/stdout" "$work/stderr" >&2
    failures=$((failures + 1))
    kill "$programPid" 2>/dev/null || true
    wait "$programPid" 2>/dev/null || true
    programPid=
    continue
  fi
  if xdotool search --onlyvisible --name 'Импорт' >/dev/null 2>&1; then
    echo "FAIL ($name): the import window showed after a failed start" >&2
    failures=$((failures + 1))
  fi
  timeout 5 xdotool windowfocus --sync "$box" 2>/dev/null || true
  xdotool key --clearmodifiers Return
  code=0
  wait "$programPid" || code=$?
  programPid=
  if [ "$code" -ne 1 ]; then
    echo "FAIL ($name): exit code $code, expected 1" >&2
    cat "$work/stdout" "$work/stderr" >&2
    failures=$((failures + 1))
  fi
  wineserver --wait
done

# The window remembers its size in the registry: none to start with.
"$wine" reg delete 'HKCU\Software\paytrans' /f >/dev/null 2>&1 || true
# mode | whether the error box shows | the exit code
windowCases=(
  "done|no|0"
  "failed|yes|1"
)
caption='^Импорт,версия 2\.0$'
for row in "${windowCases[@]}"; do
  IFS='|' read -r mode box code <<<"$row"
  echo "== the window, a run that is $mode"
  (cd "$work" && exec "$wine" "$probe" "$mode") >"$work/stdout" 2>"$work/stderr" &
  programPid=$!
  if ! form=$(waitForWindow "$caption"); then
    echo "FAIL ($mode): no import window" >&2
    cat "$work/stdout" "$work/stderr" >&2
    failures=$((failures + 1))
    kill "$programPid" 2>/dev/null || true
    ended=0
    wait "$programPid" 2>/dev/null || ended=$?
    echo "  (the probe ended with exit code $ended before its window was seen)" >&2
    programPid=
    continue
  fi
  if [ "$mode" = done ]; then
    # The rows in the run's order, then by amount up and down: 99.99 comes
    # first as a number, where as text 100.5 would.
    heading=$(waitForLine '^amount heading ') || fail "$mode" "the rejected documents were not listed"
    read -r _ _ x y <<<"$heading"
    looks=$(waitForLine '^topmost ') || fail "$mode" "the window's look was not told"
    [ "$looks" = "topmost 0 minimisable 1 columns fill 1 amounts right 1" ] || fail "$mode" "the large form: $looks"
    for first in 12 9 13; do
      # Clicks further apart than a double click.
      [ "$first" = 12 ] || { sleep 0.6 && xdotool mousemove "$x" "$y" click 1; }
      waitForLine "^first row $first\$" >/dev/null || fail "$mode" "the first row is not $first"
      # Ctrl+C copies every row, none selected, in the order shown.
      if [ "$first" = 13 ]; then
        timeout 5 xdotool windowfocus --sync "$form" 2>/dev/null || true
        xdotool key --clearmodifiers ctrl+c
        sleep 0.5
        copied=$("$wine" "$probe" clipboard 2>/dev/null | tr -d '\r' || true)
        [ "$copied" = "13 12 9" ] || fail "$mode" "Ctrl+C copied the rows $copied, not 13 12 9"
      fi
    done
    xdotool windowsize "$form" 900 600 2>/dev/null || true
    sleep 0.5
  fi
  if [ "$box" = yes ]; then
    if errorBox=$(waitForWindow '^paytrans$'); then
      timeout 5 xdotool windowfocus --sync "$errorBox" 2>/dev/null || true
      xdotool key --clearmodifiers Return
    else
      echo "FAIL ($mode): no error box" >&2
      failures=$((failures + 1))
    fi
  fi
  # Enter ends the program once the run has ended, and does nothing before:
  # pressed until the program ends (at most 60 s).
  for _ in $(seq 300); do
    kill -0 "$programPid" 2>/dev/null || break
    timeout 5 xdotool windowfocus --sync "$form" 2>/dev/null || true
    xdotool key --clearmodifiers Return 2>/dev/null || true
    sleep 0.2
  done
  exitCode=0
  if kill -0 "$programPid" 2>/dev/null; then
    echo "FAIL ($mode): Enter did not end the program" >&2
    kill "$programPid" 2>/dev/null || true
    exitCode=-1
  fi
  wait "$programPid" || exitCode=$?
  programPid=
  if [ "$exitCode" -ne "$code" ]; then
    echo "FAIL ($mode): exit code $exitCode, expected $code" >&2
    cat "$work/stdout" "$work/stderr" >&2
    failures=$((failures + 1))
  fi
  wineserver --wait
done

echo "== the window remembers its size"
(cd "$work" && exec "$wine" "$probe" done) >"$work/stdout" 2>"$work/stderr" &
programPid=$!
if form=$(waitForWindow "$caption") && waitForLine '^amount heading ' >/dev/null; then
  sleep 0.5
  size=$(xdotool getwindowgeometry "$form" | sed -n 's/.*Geometry: //p')
  [ "$size" = 900x600 ] || fail "remembered size" "the window started at $size, not 900x600"
  timeout 5 xdotool windowfocus --sync "$form" 2>/dev/null || true
  xdotool key --clearmodifiers Return
else
  fail "remembered size" "no window with rejected documents"
fi
waitForEnd
wineserver --wait

echo "== the close box during a run"
(cd "$work" && exec "$wine" "$probe" waits) >"$work/stdout" 2>"$work/stderr" &
programPid=$!
if form=$(waitForWindow "$caption"); then
  sleep 1
  timeout 5 xdotool windowfocus --sync "$form" 2>/dev/null || true
  xdotool key --clearmodifiers alt+F4
  waitForEnd
  [ "$ended" -eq 1 ] || fail "close box" "exit code $ended, expected 1"
  output | grep -q '^run stopped 15$' || fail "close box" "the run was not asked to stop"
else
  fail "close box" "no import window"
  waitForEnd
fi
wineserver --wait

[ "$failures" -eq 0 ] || exit 1
echo "all cases passed"
