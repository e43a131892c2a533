#!/usr/bin/env bash
# The sample-table maker as an operator meets it, one case per run, each in
# a fresh folder: it never overwrites a table (exit 1, a message on the error
# stream, the bytes unchanged, in any letter case of the name), --force
# replaces one, no argument means ./sample, SOURCE_DATE_EPOCH dates the
# header (a bad one is refused), and --help is on standard output.
#
#   sample_maker_test.sh MAKER CASE
set -uo pipefail
maker=$(realpath "$1") case=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
fail() { echo "FAILED: $*"; exit 1; }

run() {  # run ARGS...: sets code, out, err
  "$maker" "$@" >"$work/out" 2>"$work/err"; code=$?
  out=$(cat "$work/out"); err=$(cat "$work/err")
}

case "$case" in
  refuses_an_existing_table)
    for name in ITENS.dbf itens.DBF; do
      rm -rf t && mkdir t && printf 'a table of the operator' >"t/$name"
      for args in "t" "--records 50 t"; do
        # shellcheck disable=SC2086
        run $args
        [ "$code" -eq 1 ] || fail "$name, $args: exit $code, expected 1"
        [[ "$err" == *"t/$name already exists"* ]] || fail "$name, $args: error stream: $err"
        [ -z "$out" ] || fail "$name, $args: standard output: $out"
        [ "$(cat "t/$name")" = "a table of the operator" ] || fail "$name, $args: the table was changed"
        [ "$(ls -A t)" = "$name" ] || fail "$name, $args: the folder holds $(ls -A t)"
      done
    done ;;
  force_replaces_a_table)
    mkdir t && printf 'an old table' >t/ITENS.dbf
    run --force t
    [ "$code" -eq 0 ] || fail "exit $code: $err"
    [ "$(head -c 1 t/ITENS.dbf | od -An -tx1 | tr -d ' ')" = "03" ] || fail "not a dBASE III table"
    [ "$(ls -A t)" = "ITENS.dbf" ] || fail "the folder holds $(ls -A t)" ;;
  writes_into_sample_by_default)
    run
    [ "$code" -eq 0 ] || fail "exit $code: $err"
    [ -f sample/ITENS.dbf ] || fail "no sample/ITENS.dbf"
    [ "$(ls -A)" = "$(printf 'err\nout\nsample')" ] || fail "the current folder holds $(ls -A)"
    before=$(cksum <sample/ITENS.dbf)
    run
    [ "$code" -eq 1 ] && [ "$(cksum <sample/ITENS.dbf)" = "$before" ] || fail "a second run: exit $code" ;;
  source_date_epoch_dates_the_header)
    # 1700000000 is 2023-11-14 22:13:20 UTC; the header's bytes 1 to 3 are
    # the year after 1900, the month and the day.
    export SOURCE_DATE_EPOCH=1700000000
    run a && [ "$code" -eq 0 ] || fail "exit $code: $err"
    [ "$(od -An -tu1 -j1 -N3 a/ITENS.dbf | tr -s ' ')" = " 123 11 14" ] || fail "header date $(od -An -tu1 -j1 -N3 a/ITENS.dbf)"
    sleep 1
    run b
    cmp a/ITENS.dbf b/ITENS.dbf || fail "two runs with the same SOURCE_DATE_EPOCH differ"
    export SOURCE_DATE_EPOCH=yesterday
    run c
    [ "$code" -eq 1 ] && [[ "$err" == *"SOURCE_DATE_EPOCH is not a count of seconds: yesterday"* ]] ||
      fail "a bad SOURCE_DATE_EPOCH: exit $code, err: $err"
    [ ! -e c/ITENS.dbf ] || fail "a table was written with a bad SOURCE_DATE_EPOCH" ;;
  help_on_standard_output)
    run --help
    [ "$code" -eq 0 ] && [[ "$out" == "usage: make-sample-table"* ]] && [ -z "$err" ] || fail "exit $code, out: $out, err: $err"
    run --no-such-option
    [ "$code" -eq 2 ] && [ -z "$out" ] && [[ "$err" == "usage: "* ]] || fail "a bad option: exit $code, out: $out" ;;
  *) fail "no case $case" ;;
esac
echo "ok: $case"
