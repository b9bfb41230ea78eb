#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What the next contributor meets: a fresh Debian 12 root (debootstrap, minbase, nothing added
# but git), a clone of this tree's last commit in it, and there, on two cores, either the
# README's first commands (./test.sh, then ./play.sh on Xvfb) or CI (.ci/run twice in a row).
# Each step's time goes to standard output and to DIR/timings.txt; /tmp in the root is a
# tmpfs of its own, which must be empty after every step.
#
#   sudo scripts/fresh_root.sh DIR [readme|ci|all]    # all (the default) does readme, then ci
#
# Needs root and debootstrap, and downloads some gigabytes of packages (not run by CI).
# The base root is made once in DIR/base and copied for each part, so DIR needs room for
# three roots (about 10 GB). NUMBERS_FRESH_CPUS picks the cores (default 0,1); the mirror is
# the one apt uses here. Everything is mounted in a mount namespace of its own, so nothing is
# left mounted on the host, whatever way the script ends.
set -euo pipefail
[ $# -ge 1 ] || { sed -n '3,15p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2; }
dir="$(realpath -m "$1")"
what="${2:-all}"
case "$what" in readme|ci|all) ;; *) echo "fresh_root: no part \"$what\" (readme, ci or all)" >&2; exit 2;; esac
[ "$(id -u)" -eq 0 ] || { echo "fresh_root: needs root (debootstrap, chroot, mounts)" >&2; exit 1; }
command -v debootstrap >/dev/null || { echo "fresh_root: needs debootstrap (apt-get install debootstrap)" >&2; exit 1; }
tree="$(cd "$(dirname "$0")/.." && pwd)"
cpus="${NUMBERS_FRESH_CPUS:-0,1}"

if [ -z "${NUMBERS_FRESH_ROOT_NS:-}" ]; then
    exec unshare --mount --propagation private env NUMBERS_FRESH_ROOT_NS=1 bash "$0" "$@"
fi

# The Debian mirror apt is set up with here (one-line or deb822 sources), else Debian's own.
mirror="$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources 2>/dev/null |
    sed -n -e 's|^deb \(\[[^]]*\] \)\{0,1\}\(https\{0,1\}://[^ ]*/debian\)/\{0,1\} .*|\2|p' \
           -e 's|^URIs: *\(https\{0,1\}://[^ ]*/debian\)/\{0,1\}$|\1|p' | sed -n 1p || true)"
mirror="${mirror:-http://deb.debian.org/debian}"
security="${mirror%/debian}/debian-security"

mkdir -p "$dir"
stamp() { date -u +%s; }
log() { echo "fresh_root: $*" | tee -a "$dir/timings.txt"; }

if [ ! -f "$dir/base/.complete" ]; then
    rm -rf "$dir/base"
    t=$(stamp)
    debootstrap --variant=minbase --include=git,ca-certificates bookworm "$dir/base" "$mirror" >"$dir/debootstrap.log" 2>&1 ||
        { tail -n 30 "$dir/debootstrap.log" >&2; exit 1; }
    cat >"$dir/base/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb $security bookworm-security main
EOF
    # Packages install but start no service in the root.
    printf '#!/bin/sh\nexit 101\n' >"$dir/base/usr/sbin/policy-rc.d"
    chmod 755 "$dir/base/usr/sbin/policy-rc.d"
    touch "$dir/base/.complete"
    log "debootstrap: $(( $(stamp) - t )) s"
fi

# A copy of the base with the tree's last commit cloned in /root/numbers, /proc, /sys, /dev
# and an empty tmpfs /tmp and /dev/shm mounted (in this namespace only).
make_root() {  # NAME
    local root="$dir/$1"
    rm -rf "$root"
    cp -a "$dir/base" "$root"
    cp /etc/resolv.conf "$root/etc/resolv.conf"
    git clone -q --no-local "$tree" "$root/root/numbers"
    mount -t proc proc "$root/proc"
    mount --rbind /sys "$root/sys"
    mount --rbind /dev "$root/dev"
    mount -t tmpfs -o mode=1777 tmpfs "$root/dev/shm"
    mount -t tmpfs -o mode=1777 tmpfs "$root/tmp"
}

processes_in() {  # ROOT: the commands of the processes whose root is ROOT
    local p
    for p in /proc/[0-9]*; do
        [ "$(readlink "$p/root" 2>/dev/null)" = "$1" ] && tr '\0' ' ' <"$p/cmdline" && echo
    done
    return 0
}

# Runs a command in the root's clone on the chosen cores, as root with a clean environment,
# and fails when it leaves anything in /tmp.
step() {  # ROOT NAME COMMAND
    local root="$dir/$1" name="$2" cmd="$3" t rc=0 left
    log "$1: $name ..."
    t=$(stamp)
    taskset -c "$cpus" chroot "$root" env -i HOME=/root TERM=dumb LANG=C.UTF-8 \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        bash -c "cd /root/numbers && $cmd" >"$dir/$1-$name.log" 2>&1 || rc=$?
    log "$1: $name: exit $rc after $(( $(stamp) - t )) s (log: $dir/$1-$name.log)"
    # What the step started must end too (xvfb-run, for one, does not wait for its server to
    # exit and remove its lock): ten seconds' grace, then what still runs is a leftover.
    local i running
    for i in $(seq 50); do
        running="$(processes_in "$root")"
        [ -z "$running" ] && break
        sleep 0.2
    done
    if [ -n "$running" ]; then
        log "$1: $name left running: $running"
        rc=1
    fi
    # X servers' socket folders are the system's (a booted Debian makes them at start-up).
    left="$(ls -A "$root/tmp" | grep -vx -e .X11-unix -e .ICE-unix -e .font-unix -e .XIM-unix || true)"
    if [ -n "$left" ]; then
        log "$1: $name left in /tmp: $(echo $left)"
        rc=1
    fi
    [ "$rc" -eq 0 ] || { tail -n 40 "$dir/$1-$name.log" >&2; return 1; }
}

log "$(date -u '+%F %T') tree $(git -C "$tree" rev-parse --short HEAD), cores $cpus, part $what"
if [ "$what" = readme ] || [ "$what" = all ]; then
    make_root readme
    step readme test.sh './test.sh'
    # Without a desktop, as the README says: Xvfb's display, for a few seconds of play.
    step readme play.sh 'apt-get install -y -qq --no-install-recommends xvfb xauth >/dev/null &&
        SDL_AUDIODRIVER=dummy xvfb-run -a ./play.sh --frames 300'
fi
if [ "$what" = ci ] || [ "$what" = all ]; then
    make_root ci
    step ci ci-1 '.ci/run'
    step ci ci-2 '.ci/run'
fi
log "passed"
