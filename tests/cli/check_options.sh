#!/bin/sh
# SPDX-License-Identifier: MIT
# The command line's answers: --help and --version print to standard output and exit 0
# wherever they stand; bad arguments exit 2 with a usage line on standard error and print
# nothing on standard output.
# Usage: check_options.sh NUMBERS_BINARY VERSION
bin="$1"
version="$2"
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
fail() { echo "FAIL: numbers $*" >&2; status=1; }
status=0

for args in "--help" "--headless --help" "--window 800x480 --help"; do
    # shellcheck disable=SC2086
    "$bin" $args >"$out" 2>"$err"; rc=$?
    [ "$rc" -eq 0 ] || fail "$args: exit $rc, not 0"
    [ -s "$err" ] && fail "$args: wrote to standard error"
    grep -q '^usage: numbers' "$out" || fail "$args: no usage line"
    for option in --window --fullscreen --ads --prefs --headless --frames --seed --scene --script \
                  --trace --screenshot --help --version; do
        [ "$(grep -c -- "^  $option[ |]" "$out")" -eq 1 ] || fail "$args: not one help line for $option"
    done
done

for args in "--version" "--fullscreen --version"; do
    # shellcheck disable=SC2086
    "$bin" $args >"$out" 2>"$err"; rc=$?
    [ "$rc" -eq 0 ] || fail "$args: exit $rc, not 0"
    [ "$(cat "$out")" = "numbers $version" ] || fail "$args: printed \"$(cat "$out")\", not \"numbers $version\""
done

for args in "--bogus" "-h" "--frames" "--headless" "--window 10" "--ads loud" "--headless --frames x" \
            "--trace -" "--frames x --help"; do
    # shellcheck disable=SC2086
    "$bin" $args >"$out" 2>"$err"; rc=$?
    [ "$rc" -eq 2 ] || fail "$args: exit $rc, not 2"
    [ -s "$out" ] && fail "$args: wrote to standard output"
    grep -q '^usage: numbers' "$err" || fail "$args: no usage line on standard error"
done
exit $status
