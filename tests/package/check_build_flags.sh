#!/usr/bin/env bash
# Checks what the compiler and the linker are asked for by configures of the
# source tree as a distribution and the project's own tests make them: a
# configure without a preset has no -Werror, the debug preset has it; the
# caller's fortify level, stack protector, stack clash and control-flow
# choices, PIE and RELRO/binding win over the project's hardening, which
# fills in only what the caller left out. Only configures: the words are
# read from compile_commands.json and the program's link command.
#
#   check_build_flags.sh SOURCE_DIR
set -uo pipefail
src=$(realpath "${1:?usage: check_build_flags.sh SOURCE_DIR}")
# shellcheck source=tests/package/checks.sh
. "$(dirname "$0")/checks.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# configure NAME [VAR=VALUE...] -- [CMAKE ARGUMENTS...]: a configure in a
# folder of its own, with only the caller's flags given.
configure() {
  local name=$1; shift
  local vars=()
  while [ "$1" != "--" ]; do vars+=("$1"); shift; done
  shift
  env -u CXXFLAGS -u CPPFLAGS -u LDFLAGS "${vars[@]}" \
    cmake -S "$src" -B "$work/$name" -G Ninja "$@" >"$work/$name.log" 2>&1 || { cat "$work/$name.log"; return 1; }
}

# asks NAME WORD...: every compile has each +WORD and no !WORD; link+WORD
# and link!WORD the same for the program's link command. A word is matched
# whole, or by its start when it ends in "*".
asks() {
  local name=$1; shift
  /usr/bin/python3 - "$work/$name" "$@" <<'PY'
import fnmatch, json, shlex, subprocess, sys
build, wants = sys.argv[1], sys.argv[2:]
compiles = [(e["file"], shlex.split(e["command"])) for e in json.load(open(build + "/compile_commands.json"))]
link = shlex.split(subprocess.run(["ninja", "-C", build, "-t", "commands", "src/varneli"],
                                  capture_output=True, text=True, check=True).stdout.splitlines()[-1])
bad = []
for want in wants:
    where, sign, word = ("link", want[4], want[5:]) if want.startswith("link") else ("compile", want[0], want[1:])
    for name, words in compiles if where == "compile" else [("the link of src/varneli", link)]:
        has = any(fnmatch.fnmatchcase(w, word) for w in words)
        if sign not in "+!" or has != (sign == "+"):
            bad.append(f"{name}: {'no' if sign == '+' else 'a'} {word}")
print("\n".join(bad[:20]))
sys.exit(1 if bad else 0)
PY
}

check "a configure without a preset" configure plain --
check "  asks for no -Werror" asks plain !-Werror
check "the debug preset" bash -c 'cd "$1" && cmake --preset debug -B "$2" >"$2.log" 2>&1 || cat "$2.log"' _ "$src" "$work/debug"
check "  asks for -Werror in every compile" asks debug +-Werror
check "a release configure without the caller's hardening" configure bare -- -DCMAKE_BUILD_TYPE=Release -DVARNELI_TESTS=OFF
check "  adds the project's hardening" asks bare +-fstack-protector-strong +-fstack-clash-protection +-fcf-protection \
  +-D_FORTIFY_SOURCE=2 link+-Wl,-z,relro link+-Wl,-z,now link+-pie
check "a release configure with CXXFLAGS=-D_FORTIFY_SOURCE=3" \
  configure level3 CXXFLAGS=-D_FORTIFY_SOURCE=3 -- -DCMAKE_BUILD_TYPE=Release -DVARNELI_TESTS=OFF
check "  keeps level 3 and adds no other" asks level3 +-D_FORTIFY_SOURCE=3 !-D_FORTIFY_SOURCE=2 !-U_FORTIFY_SOURCE
check "a release configure with the caller's own protector, clash, control-flow, PIE and binding choices" \
  configure own "CXXFLAGS=-fstack-protector-all -fno-stack-clash-protection -fcf-protection=return -fno-pie" \
  "LDFLAGS=-no-pie -Wl,-z,norelro,-z,lazy" -- -DCMAKE_BUILD_TYPE=Release -DVARNELI_TESTS=OFF
check "  keeps them and adds none of its own" asks own +-fstack-protector-all !-fstack-protector-strong \
  !-fstack-clash-protection !-fcf-protection !-fPIE !-fPIC link!-pie link!-Wl,-z,relro link!-Wl,-z,now \
  +-D_FORTIFY_SOURCE=2
checks_summary build-flags
