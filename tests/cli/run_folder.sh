#!/bin/sh
# SPDX-License-Identifier: MIT
# A run's temporary folder goes with it: a headless run or a screenshot stopped by SIGTERM or
# SIGINT removes its "numbers-run-*" folder and exits 128 + the signal, and a stopped
# screenshot writes no picture. A run killed outright cannot clean up: the next run removes
# the folders of runs whose process is gone, and leaves those of live ones.
# Usage: run_folder.sh NUMBERS
set -u
numbers=$1
tmp=$(mktemp -d "${TMPDIR:-/tmp}/numbers-runs-XXXXXX")
trap 'rm -rf "$tmp"' EXIT
status=0
fail() { echo "FAIL: $1" >&2; status=1; }
export TMPDIR="$tmp" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software

runFolders() { find "$tmp" -maxdepth 1 -name 'numbers-run-*' | wc -l; }

for signal in TERM INT; do
    if [ $signal = TERM ]; then number=15; else number=2; fi
    for mode in headless screenshot; do
        rm -f "$tmp/shot.png"
        if [ $mode = headless ]; then
            "$numbers" --headless --frames 100000000 &
        else
            "$numbers" --screenshot "$tmp/shot.png" --frames 100000000 &
        fi
        pid=$!
        # Until the run has made its folder and is well into its frames.
        n=0
        while [ "$(runFolders)" -eq 0 ] && [ $n -lt 100 ]; do sleep 0.1; n=$((n + 1)); done
        [ "$(runFolders)" -eq 1 ] || fail "$mode: no run folder"
        sleep 1
        kill -s $signal $pid
        # A run that does not stop within 10 s fails the test rather than hanging it.
        n=0
        while kill -0 $pid 2>/dev/null && [ $n -lt 100 ]; do sleep 0.1; n=$((n + 1)); done
        kill -0 $pid 2>/dev/null && { fail "$mode, SIG$signal: still running"; kill -s KILL $pid; }
        wait $pid
        code=$?
        want=$((128 + number))
        [ $code -eq $want ] || fail "$mode, SIG$signal: exit $code, not $want"
        [ "$(runFolders)" -eq 0 ] || fail "$mode, SIG$signal: the run folder is left"
        [ ! -e "$tmp/shot.png" ] || fail "$mode, SIG$signal: a picture of the unfinished run"
    done
done

# Folders of runs that are gone, of a live one (this shell), and of the older unnamed kind.
dead=$(sh -c 'echo $$')
mkdir -p "$tmp/numbers-run-$dead-AbC123/sub" "$tmp/numbers-run-$$-XyZ789" "$tmp/numbers-run-OlD456" "$tmp/numbers-run-NeW456"
echo x >"$tmp/numbers-run-$dead-AbC123/sub/prefs.txt"
touch -d '2 days ago' "$tmp/numbers-run-OlD456"
ln -s "$tmp/numbers-run-$$-XyZ789" "$tmp/numbers-run-$dead-link"
"$numbers" --headless --frames 2 || fail "the sweeping run failed"
[ ! -e "$tmp/numbers-run-$dead-AbC123" ] || fail "a dead run's folder is left"
[ ! -e "$tmp/numbers-run-OlD456" ] || fail "an old unnamed run folder is left"
[ -d "$tmp/numbers-run-$$-XyZ789" ] || fail "a live run's folder was removed"
[ -d "$tmp/numbers-run-NeW456" ] || fail "a recent unnamed run folder was removed"
[ -L "$tmp/numbers-run-$dead-link" ] || fail "a link of a run's name was removed"
exit $status
