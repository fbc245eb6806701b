#!/usr/bin/env bash
# The installer's round trip under wine, in the wine prefix of the
# environment (scripts/cross-windows makes one in the build folder): a silent
# install into a folder of the administrator's choosing, the files (the
# example settings the Windows one), the Start menu entries and the entry in
# the list of installed programs; a second silent install that finds that
# folder and keeps the fbclient.dll put beside the program; the installed
# program's --version and a batch run that stops for want of the Firebird
# client, naming where it looked; then a silent uninstall that leaves
# neither the program nor the entry, but the administrator's fbclient.dll and
# the user's own settings.
#
#   tests/windows/installer_round_trip.sh SETUP_EXE VERSION
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
setup=$1
version=$2
: "${WINEPREFIX:?set WINEPREFIX to a wine prefix made for the tests}"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml=" DISPLAY=
# wine reads the arguments and writes the output in the locale's character set.
export LC_ALL=C.UTF-8
wine=$(command -v wine64 || command -v wine)

# A folder of the administrator's choosing, which a later installer finds.
folder="$WINEPREFIX/drive_c/Программы/paytrans"
windows_folder='C:\Программы\paytrans'
default_folder="$WINEPREFIX/drive_c/Program Files/paytrans"
entry='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\paytrans'
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/paytrans"
menu_entry="$menu/Импорт платежей.lnk"

fail() { echo "FAILED: $*" >&2; exit 1; }
registry_entry() { "$wine" reg query "$entry" /v "$1" 2>/dev/null | tr -d '\r'; }

# Leftovers of an earlier run that stopped half-way go first.
for place in "$folder" "$default_folder"; do
  if [ -x "$place/uninstall.exe" ]; then "$wine" "$place/uninstall.exe" /S; wineserver --wait; fi
  rm -rf "$place"
done

echo "Installing $(basename "$setup") silently into $windows_folder"
"$wine" "$setup" /S "/D=$windows_folder"
wineserver --wait
for file in paytrans.exe paytrans.ini paytrans.txt uninstall.exe; do
  [ -f "$folder/$file" ] || fail "the installer did not put $file into $folder"
done
# The example settings are the Windows one, which says where the file goes,
# with CRLF line ends.
grep -qF '%APPDATA%\paytrans\paytrans.ini' "$folder/paytrans.ini" || fail "the installed paytrans.ini is not the Windows example"
if grep -qv $'\r$' "$folder/paytrans.ini"; then fail "the installed paytrans.ini has lines without CRLF"; fi
[ -f "$menu_entry" ] || fail "no Start menu entry $menu_entry"
[ -f "$menu/Настройки paytrans.lnk" ] || fail "no Start menu entry for the settings window"
for value in DisplayName DisplayVersion Publisher UninstallString QuietUninstallString InstallLocation EstimatedSize; do
  registry_entry "$value" | grep -q "$value" || fail "$entry has no $value"
done
registry_entry DisplayVersion | grep -qF "$version" || fail "$entry names another version"
# reg.exe writes what its console's code page lacks as "?": the folder's
# Cyrillic name is matched by its length.
in_folder() { registry_entry InstallLocation | grep -qE 'C:\\.{9}\\paytrans'; }
in_folder || fail "$entry names another folder: $(registry_entry InstallLocation)"
registry_entry Publisher | grep -qF "paytrans" || fail "the Publisher does not name the project"

# An upgrade: the next installer, without /D, installs over the first in its
# folder and leaves the administrator's fbclient.dll beside the program.
echo "stand-in client" >"$folder/fbclient.dll"
echo "Installing again, silently, over the first"
"$wine" "$setup" /S
wineserver --wait
[ ! -e "$default_folder" ] || fail "the upgrade installed a second copy into $default_folder"
[ -f "$folder/fbclient.dll" ] || fail "the upgrade removed the fbclient.dll beside the program"
in_folder || fail "after the upgrade $entry names another folder"

echo "Running the installed program"
out=$("$wine" "$folder/paytrans.exe" --version | tr -d '\r')
grep -qF "paytrans $version" <<<"$out" || fail "--version printed: $out"

# A batch run over the demo's exchange tables gets as far as the database
# and stops there: no Firebird client is installed, and the message names
# where it was looked for.
work="$WINEPREFIX/drive_c/paytrans round trip"
rm -rf "$work"
mkdir -p "$work/exchange"
for table in caption detail; do
  cp "$root/fuzz/corpus/dbf_table/demo-1251-$table.DBF" "$work/exchange/$table.DBF"
done
printf '[1c]\r\npath = exchange\r\n[tolm]\r\nserver = localhost:C:\\data\\tolmbase.fdb\r\nuser = sysdba\r\npassword = masterkey\r\n' \
  >"$work/paytrans.ini"
# Wine gives a file an access control list from its POSIX mode: readable by
# all (Everyone may read), the password in it is refused; the user's alone,
# it is taken.
chmod 644 "$work/paytrans.ini"
refused=$("$wine" "$folder/paytrans.exe" --batch --config 'C:\paytrans round trip\paytrans.ini' 2>&1 | tr -d '\r' || true)
if [[ "$refused" != *'paytrans.ini holds a password but other users can read it'*icacls* ]]; then
  echo "FAILED: a password that Everyone can read was not refused: $refused" >&2
  exit 1
fi
chmod 600 "$work/paytrans.ini"
set +e
out=$("$wine" "$folder/paytrans.exe" --batch --config 'C:\paytrans round trip\paytrans.ini' 2>&1 | tr -d '\r')
status=${PIPESTATUS[0]}
set -e
rm -rf "$work"
[ "$status" -eq 1 ] || fail "the batch run ended with $status, not 1: $out"
for place in "$windows_folder\\fbclient.dll" "fbclient.dll"; do
  grep -qF "$place" <<<"$out" || fail "the batch run's message does not name $place: $out"
done
echo "$out"

# The user's own settings, which a silent uninstall keeps.
own_settings=$("$wine" cmd /c echo %APPDATA% | tr -d '\r')\\paytrans
own_settings=$(winepath -u "$own_settings")
mkdir -p "$own_settings"
echo "; mine" >"$own_settings/paytrans.ini"

echo "Uninstalling silently"
"$wine" "$folder/uninstall.exe" /S
# The uninstaller copies itself to a temporary folder and returns at once:
# wait for the copy to finish.
wineserver --wait
for file in paytrans.exe paytrans.ini paytrans.txt uninstall.exe; do
  [ ! -e "$folder/$file" ] || fail "$file is still in $folder"
done
[ -f "$folder/fbclient.dll" ] || fail "the uninstaller removed the administrator's fbclient.dll"
[ -f "$own_settings/paytrans.ini" ] || fail "the silent uninstall removed the user's settings"
rm -rf "$folder" "$own_settings"
[ ! -e "$menu_entry" ] || fail "the Start menu entry is still there"
[ ! -e "$menu" ] || fail "the Start menu folder is still there"
if "$wine" reg query "$entry" >/dev/null 2>&1; then fail "$entry is still there"; fi
echo "The installer's round trip passed"
