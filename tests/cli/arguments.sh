#!/bin/sh
# SPDX-License-Identifier: MIT
# The command line's edges: bad arguments and scripts exit 2 with the usage line; good ones
# at the limits run. Usage: arguments.sh NUMBERS
set -u
numbers=$1
dir=$(mktemp -d "${TMPDIR:-/tmp}/numbers-args-XXXXXX")
trap 'rm -rf "$dir"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
printf 'at nan tap 0,0\nat 1 tap 0,0\n' >"$dir/nan.txt"
printf 'at 0 drag 0,0 1,1 inf\n' >"$dir/inf.txt"
printf 'at 0 drag 0,0 1,1 5abc\n' >"$dir/5abc.txt"
printf 'at 0.5 tap @bad\377name\n' >"$dir/utf8.txt"
printf 'at 1e-50 tap 1e-50,-1e-40\nat 1 tap 2.5E0,0\n' >"$dir/tiny.txt"
printf 'at 0 tap 1e39,0\n' >"$dir/huge.txt"
printf 'at 1 tap 0,\0\033[2J\n' >"$dir/nul.txt"
status=0

# expect CODE ARGS...: the exit status, and for 2 the usage line on standard error.
expect() {
    want=$1
    shift
    "$numbers" "$@" >"$dir/out" 2>"$dir/err"
    got=$?
    if [ "$got" -ne "$want" ] || { [ "$want" -eq 2 ] && ! grep -q '^usage: numbers' "$dir/err"; }; then
        echo "numbers $*: exit $got (want $want)" >&2
        cat "$dir/err" >&2
        status=1
    fi
}

expect 2 --headless --frames x
expect 2 --headless --frames ' 5'
expect 2 --headless --frames +5
expect 2 --headless --frames 5x
expect 2 --headless --frames 99999999999999999999
expect 2 --headless --frames 1 --scene nope
expect 2 --headless --frames 1 --window 16384x16384
expect 2 --screenshot "$dir/big.png" --window 16384x16384
expect 2 --headless --frames 1 --window 7681x100
expect 2 --headless --frames 1 --window 7680x7680
expect 2 --headless --frames 1 --window ' 100x100'
expect 2 --headless --frames 1 --window +100x100
expect 2 --headless --frames 1 --window 100x100x
expect 2 --headless --frames 1 --window 15x100
expect 2 --headless --frames 1 --script "$dir"
expect 2 --headless --frames 1 --script "$dir/none.txt"
expect 2 --headless --frames 1 --script "$dir/nan.txt"
expect 2 --headless --frames 1 --script "$dir/inf.txt"
expect 2 --headless --frames 1 --script "$dir/5abc.txt"
expect 2 --headless --frames 1 --script "$dir/huge.txt"
expect 2 --headless --frames 1 --script /proc/self/status
expect 2 --headless --frames 1 --script ''
expect 2 --headless --frames 1 --scene ''
expect 2 --headless --frames 1 --trace ''
expect 2 --headless --frames 1 --prefs ''
expect 2 --screenshot ''
expect 2 --headless --frames 1 --seed 18446744073709551616
expect 2 --headless --frames 1 --seed -1
expect 0 --headless --frames 1 --seed 18446744073709551615
expect 0 --headless --frames 1 --seed 9223372036854775808
expect 0 --headless --frames 70 --script "$dir/tiny.txt"
expect 0 --headless --frames 1 --window 4320x7680
expect 0 --headless --frames 1 --window 16X16 --scene MapShadows

# A name that is not UTF-8 reaches the trace as U+FFFD.
expect 0 --headless --frames 60 --script "$dir/utf8.txt" --trace "$dir/trace.jsonl"
if ! grep -q 'no object named bad\\ufffdname' "$dir/trace.jsonl"; then
    echo "the script's name is not in the trace as U+FFFD:" >&2
    grep script "$dir/trace.jsonl" >&2
    status=1
fi

# A script line with control bytes is echoed with them escaped, never raw to the terminal.
expect 2 --headless --frames 1 --script "$dir/nul.txt"
if [ "$(tr -d '\000\033' <"$dir/err" | wc -c)" -ne "$(wc -c <"$dir/err")" ] || ! grep -q 'x00' "$dir/err"; then
    echo "a script line with a NUL byte is echoed raw:" >&2
    od -c "$dir/err" | head -5 >&2
    status=1
fi

# A screenshot that cannot be saved: exit 1, reported once.
expect 1 --screenshot "$dir/no/such/folder/shot.png" --frames 2
if [ "$(grep -c 'cannot save screenshot' "$dir/err")" -ne 1 ]; then
    echo "an unsaved screenshot is not reported exactly once:" >&2
    cat "$dir/err" >&2
    status=1
fi

# A screenshot that the disk cannot hold (a limit on the size of files stands in for a full
# disk; the signal it sends is ignored, so writes fail as on a full disk): exit 1, one line,
# and no file under the name asked for, whole or in part.
(trap '' XFSZ; ulimit -f 16; exec "$numbers" --screenshot "$dir/full.png" --frames 2) >"$dir/out" 2>"$dir/err"
got=$?
if [ "$got" -ne 1 ] || [ "$(grep -c 'cannot save screenshot' "$dir/err")" -ne 1 ] || [ -e "$dir/full.png" ] ||
    ls "$dir" | grep -q 'full.png.tmp'; then
    echo "a screenshot on a full disk: exit $got, left: $(ls "$dir" | grep full)" >&2
    cat "$dir/err" >&2
    status=1
fi

# A trace or a screenshot at a link another user planted in a shared folder (as /tmp is):
# the link is not followed, its target keeps every byte, and the run says so and exits 1.
if [ "$(id -u)" -eq 0 ]; then
    mkdir -m 1777 "$dir/shared"
    printf 'keep me\n' >"$dir/victim"
    for kind in "--headless --frames 2 --trace" "--frames 2 --screenshot"; do
        rm -f "$dir/shared/out"
        ln -s "$dir/victim" "$dir/shared/out"
        chown -h nobody "$dir/shared/out"
        # shellcheck disable=SC2086
        "$numbers" $kind "$dir/shared/out" >"$dir/out" 2>"$dir/err"
        got=$?
        if [ "$got" -ne 1 ] || [ "$(cat "$dir/victim")" != "keep me" ] || [ ! -L "$dir/shared/out" ] ||
            ! grep -q 'not followed' "$dir/err"; then
            echo "numbers $kind at a planted link: exit $got, the target now: $(head -c 60 "$dir/victim")" >&2
            cat "$dir/err" >&2
            status=1
        fi
    done
fi
exit $status
