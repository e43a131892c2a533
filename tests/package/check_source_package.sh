#!/usr/bin/env bash
# Builds the Debian package from the source tarball as a distribution's
# maintainer does, and checks it: unpacked in an empty folder,
# `dpkg-buildpackage -us -uc -b` as an ordinary user (as root: the user
# nobody, in a network namespace of its own, so without network) builds it
# and runs the tests in its check step, every one passing; the package
# holds debian/'s copyright file and changelog, not the project's own; it
# is then checked as the CPack package is (check_package.sh: the
# program, the manual page, the copyright file and changelog as debhelper
# installs them, the sample table, lintian with no error and no warning),
# its C++ runtime loaded from the system. The build uses every core, as
# dpkg-buildpackage does by default (-j auto).
#
#   check_source_package.sh varneli-<version>.tar.gz
set -uo pipefail
tarball=$(realpath "${1:?usage: check_source_package.sh varneli-<version>.tar.gz}")
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/package/checks.sh
. "$here/checks.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
mkdir "$work/home"
cp "$tarball" "$work/"
as_user=()
if [ "$(id -u)" -eq 0 ]; then
  chown -R nobody:nogroup "$work"
  as_user=(setpriv --reuid=nobody --regid=nogroup --clear-groups --reset-env)
  if unshare --net true 2>/dev/null; then
    as_user=(unshare --net "${as_user[@]}")
  else
    echo "note: no network namespace here; the build runs with the machine's network"
  fi
fi
name=$(basename "$tarball" .tar.gz)

build() {
  "${as_user[@]}" env -i PATH=/usr/bin:/bin HOME="$work/home" LC_ALL=C.UTF-8 bash -c '
      set -e
      cd "$1" && tar -xzf "$2.tar.gz" && cd "$2"
      [ "$(id -u)" -ne 0 ] || { echo "dpkg-buildpackage would run as root"; exit 1; }
      dpkg-buildpackage -us -uc -b' _ "$work" "$name" >"$work/build.log" 2>&1 ||
    { tail -n 60 "$work/build.log"; return 1; }
}
start=$SECONDS
check "dpkg-buildpackage -us -uc -b builds the package from the tarball as an ordinary user, without network" build
echo "        ($((SECONDS - start)) s on $(nproc) cores)"
check "its check step ran the tests and every one passed" \
  bash -c 'grep -E "^[0-9]+% tests passed, 0 tests failed out of [1-9]" "$1"' _ "$work/build.log"
deb=$(ls "$work"/varneli_*_amd64.deb 2>/dev/null | head -n 1)
check "the copyright file and the changelog are debian/'s, as debhelper installs them" \
  bash -c 'dpkg-deb --fsys-tarfile "$1" | tar -xO ./usr/share/doc/varneli/copyright | cmp - "$2/debian/copyright" &&
           dpkg-deb --fsys-tarfile "$1" | tar -xO ./usr/share/doc/varneli/changelog.gz | zcat | cmp - "$2/debian/changelog"' \
  _ "${deb:-$work/no-package.deb}" "$work/$name"
"$here/check_package.sh" --cxx-runtime shared "${deb:-$work/no-package.deb}"
package=$?
checks_summary source-package && [ "$package" -eq 0 ]
