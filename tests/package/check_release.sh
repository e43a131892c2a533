#!/usr/bin/env bash
# Checks a release folder (scripts/release) as a release page and a
# downloader meet it: it holds the source tarball, the Debian package, the
# Windows zip and SHA256SUMS, nothing else; `sha256sum -c SHA256SUMS`
# passes on all three; the package and the zip are byte for byte the ones
# built from the same commit in other folders (OTHER.deb, OTHER.zip); the
# tarball holds the commit's files and debian/ under varneli-<version>/,
# nothing of the working tree, and made again from the commit it is the
# same, byte for byte.
#
#   check_release.sh SOURCE_DIR RELEASE_DIR OTHER.deb OTHER.zip
set -uo pipefail
usage="usage: check_release.sh SOURCE_DIR RELEASE_DIR OTHER.deb OTHER.zip"
src=$(realpath "${1:?$usage}") dir=$(realpath "${2:?$usage}") other_deb=${3:?$usage} other_zip=${4:?$usage}
# shellcheck source=tests/package/checks.sh
. "$(dirname "$0")/checks.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
version=$(dpkg-deb -f "$other_deb" Version)
tarball="varneli-$version.tar.gz" deb="varneli_${version}_amd64.deb" zip="varneli-$version-windows-x86_64.zip"

check "the folder holds the tarball, the package, the zip and SHA256SUMS" \
  bash -c 'have=$(ls -A "$1" | sort | paste -sd" "); want=$(printf "%s\n" "${@:2}" | sort | paste -sd" ")
           echo "$have"; [ "$have" = "$want" ]' _ "$dir" "$tarball" "$deb" "$zip" SHA256SUMS
check "sha256sum -c SHA256SUMS passes on each of the three" \
  bash -c 'cd "$1" && sha256sum --strict -c SHA256SUMS && [ "$(cut -d" " -f3 SHA256SUMS | sort | paste -sd" ")" = "$2" ]' \
  _ "$dir" "$(printf '%s\n' "$tarball" "$deb" "$zip" | sort | paste -sd' ')"
check "the package is the one built in another folder, byte for byte" cmp "$dir/$deb" "$other_deb"
check "the zip is the one built in another folder, byte for byte" cmp "$dir/$zip" "$other_zip"
check "the tarball holds the commit's files and debian/ under varneli-$version/, nothing else" \
  bash -c 'diff <(tar -tzf "$1" | grep -v "/\$" | sort) \
                <({ git -C "$2" ls-tree -r --name-only HEAD
                    printf "debian/%s\n" changelog control copyright rules source/format; } | sed "s|^|varneli-$3/|" | sort)' \
  _ "$dir/$tarball" "$src" "$version"
check "the tarball made again from the commit is the same, byte for byte" \
  bash -c 'again=$("$1/scripts/source-tarball" "$2" | tail -n 1) && cmp "$again" "$3"' _ "$src" "$work" "$dir/$tarball"
checks_summary release
