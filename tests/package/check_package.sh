#!/usr/bin/env bash
# Checks a built Debian package as an operator's machine meets it: unpacked
# into a scratch root, the installed binary answers --version with the
# package's version and exit code 0, the manual page is in share/man/man1 and
# renders without a warning, and the package's dependencies were computed
# (the C library and the system's terminal library that the binary loads,
# nothing of the C++ runtime that is linked in).
# With --install (as root) it is also installed with apt-get and removed.
#
#   check_package.sh [--install] build-release/varneli_<version>_amd64.deb
set -uo pipefail
install=false
[ "${1:-}" = "--install" ] && { install=true; shift; }
deb=${1:?usage: check_package.sh [--install] PACKAGE.deb}
passed=0 failed=0
check() {  # check "what" command...
  local what=$1; shift
  if out=$("$@" 2>&1); then
    passed=$((passed + 1)); echo "ok      $what"
  else
    failed=$((failed + 1)); echo "FAILED  $what"; printf '%s\n' "$out" | sed 's/^/        /'
  fi
}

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
depends=$(dpkg-deb -f "$deb" Depends)
check "the dependencies are computed: $depends" \
  bash -c '[[ "$1" == *"libc6 (>= "* && "$1" == *libtinfo6* && "$1" != *libstdc++* && "$1" != *libncurses* ]]' _ "$depends"

if $install; then
  export DEBIAN_FRONTEND=noninteractive
  check "apt-get installs the package" apt-get install -y -qq "$(realpath "$deb")"
  check "the installed program answers --version" bash -c '[ "$(varneli --version)" = "varneli $1" ]' _ "$version"
  check "man finds the page" bash -c 'man -w varneli | grep -q varneli.1'
  check "apt-get removes the package" apt-get remove -y -qq varneli
  check "nothing of it is left" bash -c '! dpkg -L varneli 2>/dev/null | grep -q bin/varneli && [ ! -e /usr/bin/varneli ]'
fi
echo "package: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
