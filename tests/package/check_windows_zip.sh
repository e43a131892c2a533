#!/usr/bin/env bash
# Checks the Windows download as an operator gets it: the zip unpacks into
# a folder with varneli.exe, README.txt and LICENSE.txt and nothing else;
# varneli.exe --version under wine prints what the Linux build prints; the
# version resource read back names the version, the product, a description
# and the copyright, and the manifest asks for no elevation and takes long
# paths; the program imports only system DLLs and is under 4 MB; the texts
# have CR LF line endings and the licence carries the notices. With
# --same-as, a second build of the same commit (in another folder, at
# another time) is byte for byte the same zip.
#
#   check_windows_zip.sh [--same-as OTHER.zip] ZIP LINUX_VARNELI
# (wine runs in WINEPREFIX as the caller sets it.)
set -uo pipefail
usage="usage: check_windows_zip.sh [--same-as OTHER.zip] ZIP LINUX_VARNELI"
other=""
[ "${1:-}" = "--same-as" ] && { other=${2:?$usage}; shift 2; }
zip=${1:?$usage} linux=${2:?$usage}
# shellcheck source=tests/package/checks.sh
. "$(dirname "$0")/checks.sh"
# Wine's console output in the character set of a UTF-8 locale, whatever
# the caller's locale is.
unset LANGUAGE $(compgen -e | grep '^LC_' || true)
export LANG=C.UTF-8
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
exe="$dir/varneli.exe"

check "the zip unpacks into varneli.exe, README.txt and LICENSE.txt" \
  bash -c 'unzip -q "$1" -d "$2" && [ "$(ls -A "$2" | sort | paste -sd" ")" = "LICENSE.txt README.txt varneli.exe" ] ||
           { ls -A "$2"; false; }' _ "$zip" "$dir"
check "varneli.exe --version under wine prints what the Linux build prints" \
  bash -c 'w=$(wine "$1" --version | tr -d "\r") && l=$("$2" --version) && echo "$w / $l" && [ -n "$l" ] && [ "$w" = "$l" ]' \
  _ "$exe" "$linux"
top=$(cd "$(dirname "$0")/../.." && pwd)
check "the README and the building notes give varneli.exe's size" \
  python3 "$top/tests/docs/claims_hold.py" exe-size "$exe" "$top/README.md" "$top/doc/building.md"
check "the version resource and the manifest" /usr/bin/python3 - "$exe" "$("$linux" --version)" <<'PY'
import sys, pefile
exe, version_line = sys.argv[1], sys.argv[2]
version = version_line.split()[-1]
pe = pefile.PE(exe)
strings = {}
for info in pe.FileInfo[0]:
    if info.Key == b"StringFileInfo":
        for table in info.StringTable:
            strings.update({k.decode(): v.decode() for k, v in table.entries.items()})
print(strings)
fixed = pe.VS_FIXEDFILEINFO[0]
numbers = [fixed.FileVersionMS >> 16, fixed.FileVersionMS & 0xFFFF, fixed.FileVersionLS >> 16]
ok = (strings.get("FileVersion") == version and strings.get("ProductVersion") == version
      and strings.get("ProductName") == "Varneli" and strings.get("FileDescription")
      and "the Varneli developers" in strings.get("LegalCopyright", "")
      and ".".join(map(str, numbers)) == version)
manifest = None
for kind in pe.DIRECTORY_ENTRY_RESOURCE.entries:
    if kind.id == 24:  # RT_MANIFEST
        data = kind.directory.entries[0].directory.entries[0].data.struct
        manifest = pe.get_data(data.OffsetToData, data.Size).decode()
print(manifest)
ok = ok and manifest is not None and 'level="asInvoker"' in manifest and "supportedOS" in manifest \
    and "<ws2:longPathAware>true</ws2:longPathAware>" in manifest
sys.exit(0 if ok else 1)
PY
check "varneli.exe imports only system DLLs" \
  bash -c 'dlls=$(x86_64-w64-mingw32-objdump -p "$1" | sed -n "s/^\tDLL Name: //p" | sort | paste -sd" "); echo "$dlls"
           [ "$dlls" = "KERNEL32.dll msvcrt.dll" ]' _ "$exe"
check "varneli.exe is stripped and under 4 MB" \
  bash -c 'size=$(stat -c %s "$1"); echo "$size bytes"; [ "$size" -lt 4194304 ] &&
           ! x86_64-w64-mingw32-objdump -h "$1" | grep -q "\.debug_"' _ "$exe"
check "README.txt and LICENSE.txt end every line with CR LF" \
  bash -c 'for f in "$1/README.txt" "$1/LICENSE.txt"; do
             [ -s "$f" ] && ! grep -q $'"'"'[^\r]$\|^$'"'"' "$f" || { echo "$f"; exit 1; }
           done' _ "$dir"
check "README.txt names the version, the keys, the exit codes and the DOS error codes" \
  bash -c 'v=$("$2" --version | cut -d" " -f2); t=$(tr -d "\r" <"$1/README.txt")
           for want in "Varneli $v for Windows" "ITENS.dbf" "Ctrl+PgUp" "Exit codes" "(DOS Error n)" "32   the file is in use"; do
             [[ "$t" == *"$want"* ]] || { echo "no $want"; exit 1; }
           done' _ "$dir" "$linux"
check "LICENSE.txt holds the MIT licence and the notices of what the exe links in" \
  bash -c 't=$(tr -d "\r" <"$1/LICENSE.txt")
           for want in "MIT License" "the Varneli developers" "mingw-w64 runtime" "winpthreads" "GCC Runtime Library Exception"; do
             [[ "$t" == *"$want"* ]] || { echo "no $want"; exit 1; }
           done' _ "$dir"
if [ -n "$other" ]; then
  check "a second build of the same commit is the same zip, byte for byte" \
    bash -c 'cmp "$1" "$2" || { diff <(unzip -Z -v "$1") <(unzip -Z -v "$2"); false; }' _ "$zip" "$other"
fi
checks_summary windows-zip
