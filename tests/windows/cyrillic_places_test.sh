#!/usr/bin/env bash
# Cyrillic names on the way into paytrans.exe, under wine: a --config FILE
# argument and the PAYTRANS_CONFIG variable that name a missing file come
# back whole in the message (UTF-8 on the console), and a batch run whose
# settings file and exchange folder have Cyrillic names reads both and gets
# as far as the database (wine has no Firebird client, so it stops there,
# saying so).
#
#   tests/windows/cyrillic_places_test.sh WINE PAYTRANS.EXE WINEPREFIX
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
wine=$1
program=$(realpath "$2")
export WINEPREFIX=$3
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml=" DISPLAY=
# wine reads the arguments and the environment in the locale's character set.
export LC_ALL=C.UTF-8
unset PAYTRANS_CONFIG

fail() { echo "FAILED: $*" >&2; exit 1; }

# Runs paytrans.exe with the arguments; sets `out` (standard output and error)
# and `status`.
run() {
  set +e
  out=$("$wine" "$program" "$@" 2>&1 | tr -d '\r')
  status=${PIPESTATUS[0]}
  set -e
}

# A missing settings file, named on the command line and in the environment.
missing='C:\Пользователи\бух\paytrans.ini'
run --batch --config "$missing"
[ "$status" -eq 1 ] || fail "--config $missing ended with $status, not 1: $out"
grep -qF "$missing" <<<"$out" || fail "the message does not name $missing: $out"
missing='C:\Пользователи\бух\общие настройки.ini'
PAYTRANS_CONFIG=$missing run --batch
[ "$status" -eq 1 ] || fail "PAYTRANS_CONFIG=$missing ended with $status, not 1: $out"
grep -qF "$missing" <<<"$out" || fail "the message does not name $missing: $out"

# Settings and exchange tables in Cyrillic folders.
work="$WINEPREFIX/drive_c/Бухгалтерия paytrans"
trap 'rm -rf "$work"' EXIT
rm -rf "$work"
mkdir -p "$work/Обмен с банком" "$work/Настройки"
for table in caption detail; do
  cp "$root/fuzz/corpus/dbf_table/demo-1251-$table.DBF" "$work/Обмен с банком/$table.DBF"
done
printf '[1c]\r\npath = C:\\Бухгалтерия paytrans\\Обмен с банком\r\n[tolm]\r\nserver = localhost:C:\\База\\tolmbase.fdb\r\nuser = sysdba\r\npassword = masterkey\r\n' \
  >"$work/Настройки/paytrans.ini"
# A file that keeps a password must be the user's alone; wine makes a file's
# access list from its mode.
chmod 600 "$work/Настройки/paytrans.ini"
run --batch --config 'C:\Бухгалтерия paytrans\Настройки\paytrans.ini'
[ "$status" -eq 1 ] || fail "the batch run ended with $status, not 1: $out"
grep -qF "fbclient.dll" <<<"$out" || fail "the batch run did not get as far as the database: $out"
echo "$out"

# A missing exchange folder: the message, in Russian, names the folder and
# the settings file that names it.
rm -r "$work/Обмен с банком"
LC_ALL=ru_RU.UTF-8 run --batch --config 'C:\Бухгалтерия paytrans\Настройки\paytrans.ini'
[ "$status" -eq 1 ] || fail "the run without its exchange folder ended with $status, not 1: $out"
grep -qF 'Папка обмена C:\Бухгалтерия paytrans\Обмен с банком не найдена. Она указана в файле настроек C:\Бухгалтерия paytrans\Настройки\paytrans.ini' <<<"$out" ||
  fail "the message does not name the folder and the settings file: $out"
echo "Cyrillic names reached paytrans.exe whole"
