# The checks of the package scripts, sourced by each: `check "what"
# command...` runs the command, counts it as passed or failed, and shows its
# output when it fails; `checks_summary NAME` prints the closing count and
# gives the status.
passed=0 failed=0
check() {
  local what=$1; shift
  if out=$("$@" 2>&1); then
    passed=$((passed + 1)); echo "ok      $what"
  else
    failed=$((failed + 1)); echo "FAILED  $what"; printf '%s\n' "$out" | sed 's/^/        /'
  fi
}
checks_summary() {
  echo "$1: $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}
