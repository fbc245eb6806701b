#!/usr/bin/env bash
# The Windows settings window, under wine on a private X display, filled
# and saved by its controls (native_window_probe settings drives them):
#
# - paytrans.exe --settings without a settings file: the window
#   «Настройки paytrans» says whether the exchange tables are in the folder
#   typed, "Проверить подключение" answers in the start-up's own words (here:
#   no Firebird client), Enter saves the settings typed, and the program ends
#   with exit code 0;
# - --settings again over those settings: the password field left empty
#   keeps the password; "Сохранить" with the password not kept writes a file
#   without it;
# - a first start (no settings file): the settings window comes instead of
#   an error box; Esc writes nothing and ends with exit code 1; saved, the
#   start goes on to the database and its error box (an embedded database:
#   no password, which wine could not keep private, see private below);
# - a start in a window station no one sees (as a task that runs whether or
#   not the user is logged on): it runs as with --batch and says so.
#
#   tests/windows/settings_window_test.sh WINE PAYTRANS.EXE PROBE.EXE WINEPREFIX
#
# Exits 77 (skipped) without wine, Xvfb or xdotool.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
wine=$1
program=$(realpath "$2")
probe=$(realpath "$3")
export WINEPREFIX=$4
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree=;mshtml="
export LC_ALL=ru_RU.UTF-8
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

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfbPid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb gave no display" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"

failures=0
fail() {
  echo "FAIL ($1): $2" >&2
  failures=$((failures + 1))
}

# The controls' ids (native_window/settings_form.h).
folder=201 files=203 database=204 user=206 password=207 keep=208 check=209 result=210 save=1

# Starts paytrans.exe with the arguments in the background.
start() {
  (cd "$work" && exec "$wine" "$program" "$@") >"$work/stdout" 2>"$work/stderr" &
  programPid=$!
}

# Waits, at most 60 s, for the program to end; its exit code is left in
# $ended (-1 when it did not end, and is then killed).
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
  wineserver --wait
}

drive() { "$wine" "$probe" settings "$@" 2>/dev/null | tr -d '\r' || true; }

# A file that keeps a password must be the user's alone. The program saves
# it so (an access list of the user's own), but wine makes a file's list
# from its POSIX mode, and keeps none given.
private() { chmod 600 "$1" 2>/dev/null || true; }

mkdir "$work/exchange" "$work/empty"
for table in caption detail; do
  cp "$root/fuzz/corpus/dbf_table/demo-1251-$table.DBF" "$work/exchange/$table.DBF"
done
exchange=$(winepath -w "$work/exchange")
empty=$(winepath -w "$work/empty")
settings=$(winepath -w "$work/settings/paytrans.ini")

echo "== paytrans --settings, a new settings file"
start --settings --config "$settings"
out=$(drive set $folder "$empty" get $files set $folder "$exchange" get $files \
  set $database 'localhost:C:\База\tolm.fdb' set $user buh set $password 's3cret word' click $check get $result)
grep -qF "$files: Ни caption.DBF, ни detail.DBF здесь пока нет." <<<"$out" || fail "--settings" "an empty folder: $out"
grep -qF "$files: caption.DBF и detail.DBF на месте." <<<"$out" || fail "--settings" "the exchange folder: $out"
grep -qF "$result: Клиент Firebird (fbclient.dll) не найден." <<<"$out" || fail "--settings" "the check said: $out"
window=$(xdotool search --onlyvisible --name '^Настройки paytrans$' | head -n1 || true)
[ -n "$window" ] || fail "--settings" "no window captioned «Настройки paytrans»"
timeout 5 xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key --clearmodifiers Return
waitForEnd
[ "$ended" -eq 0 ] || fail "--settings" "exit code $ended, expected 0: $(cat "$work/stderr")"
text=$(tr -d '\r' <"$work/settings/paytrans.ini" 2>/dev/null || true)
for line in "path = $exchange" 'server = localhost:C:\База\tolm.fdb' 'user = buh' 'password = s3cret word'; do
  grep -qxF "$line" <<<"$text" || fail "--settings" "the file lacks «$line»: $text"
done

echo "== paytrans --settings over them: the password kept, then dropped"
private "$work/settings/paytrans.ini"
start --settings --config "$settings"
out=$(drive get $folder get $password set $user buh2 click $save)
grep -qxF "$folder: $exchange" <<<"$out" || fail "again" "the folder shown: $out"
grep -qxF "$password: " <<<"$out" || fail "again" "the password was shown: $out"
waitForEnd
[ "$ended" -eq 0 ] || fail "again" "exit code $ended, expected 0"
text=$(tr -d '\r' <"$work/settings/paytrans.ini")
grep -qxF 'user = buh2' <<<"$text" || fail "again" "the user was not saved: $text"
grep -qxF 'password = s3cret word' <<<"$text" || fail "again" "the password was not kept: $text"
private "$work/settings/paytrans.ini"
start --settings --config "$settings"
drive uncheck $keep click $save >/dev/null
waitForEnd
grep -q '^password' "$work/settings/paytrans.ini" && fail "not kept" "the password is still in the file"

echo "== a first start, the settings window cancelled"
start --config 'first\paytrans.ini'
drive get $folder >/dev/null || fail "first start" "no settings window"
window=$(xdotool search --onlyvisible --name '^Настройки paytrans$' | head -n1 || true)
xdotool search --onlyvisible --name '^paytrans$' >/dev/null 2>&1 && fail "first start" "an error box came first"
timeout 5 xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key --clearmodifiers Escape
waitForEnd
[ "$ended" -eq 1 ] || fail "first start" "exit code $ended after Esc, expected 1"
[ ! -e "$work/first" ] || fail "first start" "Esc wrote $(ls -R "$work/first")"

echo "== a first start, the settings saved: the start goes on"
start --config 'first\paytrans.ini'
drive set $folder "$exchange" set $database 'C:\База\tolm.fdb' click $save >/dev/null
box=
for _ in $(seq 600); do
  box=$(xdotool search --onlyvisible --name '^paytrans$' 2>/dev/null | head -n1 || true)
  [ -n "$box" ] && break
  sleep 0.1
done
if [ -n "$box" ]; then
  text=$("$wine" "$probe" boxtext 2>/dev/null | tr -d '\r' || true)
  [[ "$text" == *fbclient.dll* ]] || fail "first start saved" "the box says: $text"
  timeout 5 xdotool windowfocus --sync "$box" 2>/dev/null || true
  xdotool key --clearmodifiers Return
else
  fail "first start saved" "no error box after the settings were saved"
fi
waitForEnd
[ "$ended" -eq 1 ] || fail "first start saved" "exit code $ended, expected 1"
grep -qxF "path = $exchange" <(tr -d '\r' <"$work/first/paytrans.ini" 2>/dev/null) ||
  fail "first start saved" "the settings were not saved"

echo "== a start no one can see: a window station of its own, as a scheduled task's"
set +e
unseen=$(cd "$work" && "$wine" "$probe" unseen "$program" --config "$settings" 2>&1 | tr -d '\r')
status=${PIPESTATUS[0]}
set -e
[ "$status" -eq 1 ] || fail "unseen" "exit code $status, expected 1: $unseen"
[[ "$unseen" == *"без окна"* ]] || fail "unseen" "it did not say it runs without its window: $unseen"

[ "$failures" -eq 0 ] || exit 1
echo "the settings window was filled and saved by its controls"
