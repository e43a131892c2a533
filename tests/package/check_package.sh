#!/usr/bin/env bash
# Checks a built Debian package as an operator's machine and the
# distribution meet it: unpacked into a scratch root, the installed binary
# answers --version with the package's version and exit code 0, the manual
# page is in share/man/man1 and renders without a warning from man or
# mandoc, the copyright file (machine-readable) and the changelog are there,
# the package's dependencies were computed (the C library and the system's
# terminal library that the binary loads, nothing of the C++ runtime that is
# linked in; with --cxx-runtime shared, as a distribution builds it, the C++
# runtime too), the sample table is there and opens in the program
# (check_sample.sh), and lintian finds no error and no
# warning. With --build, the release build folder it came from, the program
# is also checked for the distribution's hardening; with --same-as, a second
# build of the same commit is byte for byte the same package. With --install
# (as root) it is also installed with apt-get and removed.
#
#   check_package.sh [--install] [--build DIR] [--same-as OTHER.deb] [--cxx-runtime static|shared]
#                    varneli_<version>_amd64.deb
set -uo pipefail
usage="usage: check_package.sh [--install] [--build DIR] [--same-as OTHER.deb] [--cxx-runtime static|shared] PACKAGE.deb"
install=false build="" other="" cxx_runtime=static
while [ $# -gt 1 ]; do
  case "$1" in
    --install) install=true; shift ;;
    --cxx-runtime) cxx_runtime=$2; shift 2 ;;
    --build) build=$2; shift 2 ;;
    --same-as) other=$2; shift 2 ;;
    *) echo "$usage" >&2; exit 2 ;;
  esac
done
deb=${1:?$usage}
# shellcheck source=tests/package/checks.sh
. "$(dirname "$0")/checks.sh"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
version=$(dpkg-deb -f "$deb" Version)
check "the package unpacks" dpkg-deb -x "$deb" "$root"
check "the binary answers --version" \
  bash -c '[ "$("$1/usr/bin/varneli" --version)" = "varneli $2" ]' _ "$root" "$version"
page="$root/usr/share/man/man1/varneli.1.gz"
check "the manual page is installed" test -f "$page"
check "the manual page renders without warnings" \
  bash -c 'w=$(MANWIDTH=80 man --warnings -l "$1" 2>&1 >/dev/null) && [ -z "$w" ] || { echo "$w"; false; }' _ "$page"
check "the manual page carries the version" bash -c 'zcat "$1" | grep -q "varneli $2"' _ "$page" "$version"
check "the manual page has a whatis entry" bash -c 'lexgrog "$1" | grep -q "varneli - "' _ "$page"
check "mandoc finds nothing to say about the manual page" \
  bash -c 'w=$(zcat "$1" | mandoc -Tlint -W all 2>&1) && [ -z "$w" ] || { echo "$w"; false; }' _ "$page"
check "the manual page has its sections" bash -c 'have=$(zcat "$1" | sed -n "s/^\.SH //p" | tr -d "\"" | paste -sd,) &&
  [ "$have" = "NAME,SYNOPSIS,DESCRIPTION,OPTIONS,KEYS,EXIT STATUS,ENVIRONMENT,FILES,NOTES,BUGS,EXAMPLES,AUTHORS,SEE ALSO" ] ||
  { echo "$have"; false; }' _ "$page"
doc="$root/usr/share/doc/varneli"
check "the copyright file is machine-readable and names the licence" \
  bash -c 'head -n 1 "$1" | grep -qx "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" &&
           grep -qx "License: Expat" "$1"' _ "$doc/copyright"
check "the changelog's first entry is this version" \
  bash -c 'zcat "$1" | head -n 1 | grep -qx "varneli ($2) unstable; urgency=medium"' _ "$doc/changelog.gz" "$version"
check "lintian finds no error and no warning" \
  bash -c 'out=$(lintian --pedantic -EvIL +pedantic "$1" 2>&1 | grep -v "^running with root") || true
           printf "%s\n" "$out"; ! printf "%s\n" "$out" | grep -q "^[EW]: "' _ "$deb"
depends=$(dpkg-deb -f "$deb" Depends)
check "the dependencies are computed ($cxx_runtime C++ runtime): $depends" \
  bash -c '[[ "$1" == *"libc6 (>= "* && "$1" == *libtinfo6* && "$1" != *libncurses* ]] &&
           if [ "$2" = shared ]; then [[ "$1" == *libstdc++6* ]]; else [[ "$1" != *libstdc++* ]]; fi' _ "$depends" "$cxx_runtime"
# What the README and the building notes say is the CPack package's.
if [ "$cxx_runtime" = static ]; then
  top=$(cd "$(dirname "$0")/../.." && pwd)
  check "the README and the building notes say what it depends on" \
    python3 "$top/tests/docs/claims_hold.py" package-depends "$deb" "$top/README.md" "$top/doc/building.md"
fi
check "the sample table is in the package and opens in the program" \
  "$(dirname "$0")/check_sample.sh" "$root/usr/bin/varneli" "$doc/examples/ITENS.dbf"

if [ -n "$build" ]; then
  bin="$build/src/varneli"
  check "hardening-check: PIE, stack protector, fortified functions, RELRO, immediate binding" \
    bash -c 'out=$(hardening-check "$1"); echo "$out"
      for line in "Position Independent Executable" "Stack protected" "Fortify Source functions" \
                  "Read-only relocations" "Immediate binding"; do
        grep -q "^ $line: yes" <<<"$out" || exit 1
      done' _ "$bin"
  # The protector and the checked functions must be in the project's own
  # code, not only in the library code linked in.
  check "the project's own functions carry the stack protector and checked calls" \
    bash -c 'dis=$(objdump -d --no-show-raw-insn -C "$1") || exit 1
      callers() { awk -v pat="$1" "/^[0-9a-f]+ <.*>:\$/{fn=\$0} \$0 ~ pat {print fn}" <<<"$dis" | sort -u; }
      callers "call.*<__stack_chk_fail" | grep -q "<rt::" &&
      callers "call.*<__[a-z]*_chk@plt>" | grep -q "<main>\|<rt::\|<varneli::"' _ "$bin"
  # Stack clash probes are emitted only where a frame passes a page, which
  # none of the program's does (hardening-check then says "unknown"), and the
  # control-flow marks need every object linked: so the flags are checked
  # on every compile of the program, and the marks on every object but the
  # C library's start files, which Debian 12 builds without them.
  check "every compile has the hardening flags" \
    python3 - "$build/compile_commands.json" <<'PY'
import json, sys
need = ["-fstack-protector-strong", "-fstack-clash-protection", "-fcf-protection", "-D_FORTIFY_SOURCE=2"]
bad = [e["file"] for e in json.load(open(sys.argv[1]))
       if not all(flag in e["command"].split() for flag in need)]
print("\n".join(bad))
sys.exit(1 if bad else 0)
PY
  check "only the C library's start files lack the control-flow marks" \
    bash -c 'cd "$1" && link=$(ninja -t commands src/varneli | tail -n 1) || exit 1
      out=$(eval "${link/ -o src\/varneli / -Wl,-z,cet-report=warning -o $2/relinked }" 2>&1) || { echo "$out"; exit 1; }
      lacking=$(grep -o "[^ ]*: warning: missing IBT and SHSTK" <<<"$out" | sed "s/: warning.*//;s/(.*//" | sort -u)
      echo "$lacking"
      ! grep -v "/S\?crt1\.o\$\|/crt[in]\.o\$" <<<"$lacking" | grep -q .' _ "$build" "$root"
fi
if [ -n "$other" ]; then
  check "a second build of the same commit is the same package, byte for byte" \
    bash -c 'cmp "$1" "$2" || { diff <(dpkg-deb -c "$1") <(dpkg-deb -c "$2"); false; }' _ "$deb" "$other"
fi

if $install; then
  export DEBIAN_FRONTEND=noninteractive
  check "apt-get installs the package" apt-get install -y -qq "$(realpath "$deb")"
  check "the installed program answers --version" bash -c '[ "$(varneli --version)" = "varneli $1" ]' _ "$version"
  check "man finds the page" bash -c 'man -w varneli | grep -q varneli.1'
  check "apt-get removes the package" apt-get remove -y -qq varneli
  check "nothing of it is left" bash -c '! dpkg -L varneli 2>/dev/null | grep -q bin/varneli && [ ! -e /usr/bin/varneli ]'
fi
checks_summary package
