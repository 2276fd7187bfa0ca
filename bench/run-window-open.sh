#!/usr/bin/env bash
# Times opening a packet in the window against importing it with rilo-cli.
#
#   bench/run-window-open.sh [N] [BUILDDIR]
#
# N messages (default 100000) over 50 areas, as one QWK packet from rilo-packetgen. The runs
# alternate: `rilo-cli import PACKET --as X.dks`, then `rilo PACKET` on an X display, each with a
# fresh private RILO_HOME and HOME, so every run is a first open. The window run is timed from
# the program's start until the main window's title names the mail system: the window sets it
# while it fills the folder tree, and the title reaches the X server when the filled tree is
# painted (rilo-bench-titlewatch follows the windows' titles as the X server reports them). The
# process is then ended. RILO_BENCH_RUNS sets the runs (default 3); the medians and their ratio are printed.
#
# The display is $RILO_BENCH_DISPLAY (default :58): an Xvfb server is started on it for the run
# unless one already answers there. Like a desktop, the run has a session bus: one is started
# for it unless DBUS_SESSION_BUS_ADDRESS names one (without any, Qt's accessibility support has
# D-Bus try to start a bus of its own at every start of the program). Needs xdpyinfo, Xvfb and
# dbus-daemon (Debian packages "x11-utils", "xvfb" and "dbus-daemon").
# BUILDDIR (default $RILO_BUILD_DIR, else "build") must hold rilo, rilo-cli, rilo-packetgen and
# rilo-bench-titlewatch: this script builds nothing. Work files live in a temporary folder removed at the end.
set -euo pipefail

readonly areas=50
readonly wait_limit_seconds=300

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
messages=${1:-100000}
build=${2:-${RILO_BUILD_DIR:-build}}
runs=${RILO_BENCH_RUNS:-3}
display=${RILO_BENCH_DISPLAY:-:58}
case $build in
/*) ;;
*) build=$root/$build ;;
esac
gen=$build/bench/rilo-packetgen
watch=$build/bench/rilo-bench-titlewatch
cli=$build/tools/rilo-cli/rilo-cli
app=$build/src/rilo

if ! [[ $messages =~ ^[0-9]+$ ]] || ((messages < 1)) || ! [[ $runs =~ ^[0-9]+$ ]] ||
    ((runs < 1)); then
    echo "usage: $0 [N] [BUILDDIR]   (RILO_BENCH_RUNS=R, RILO_BENCH_DISPLAY=:D)" >&2
    exit 2
fi
missing=0
for tool in xdpyinfo:x11-utils Xvfb:xvfb dbus-daemon:dbus-daemon; do
    if ! command -v "${tool%%:*}" >/dev/null; then
        echo "${tool%%:*} is missing; install it with: sudo apt-get install ${tool#*:}" >&2
        missing=1
    fi
done
for program in "$gen" "$watch" "$cli" "$app"; do
    if [[ ! -x $program ]]; then
        echo "$program is missing; build it first:" >&2
        echo "  cmake --build $build --target rilo rilo-cli rilo-packetgen rilo-bench-titlewatch" >&2
        missing=1
    fi
done
((missing == 0)) || exit 1

work=$(mktemp -d "${TMPDIR:-/tmp}/rilo-window-open.XXXXXX")
xvfb_pid=
bus_pid=
app_pid=
watch_pid=
cleanup() {
    stop_watch
    [[ -n $app_pid ]] && kill "$app_pid" 2>/dev/null || true
    [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null || true
    [[ -n $bus_pid ]] && kill "$bus_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
export TMPDIR=$work DISPLAY=$display
unset QT_QPA_PLATFORM

if ! xdpyinfo >/dev/null 2>&1; then
    Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do
        xdpyinfo >/dev/null 2>&1 && break
        sleep 0.05
    done
    if ! xdpyinfo >/dev/null 2>&1; then
        echo "Xvfb did not start on $display:" >&2
        cat "$work/xvfb.log" >&2
        exit 1
    fi
fi

if [[ -z ${DBUS_SESSION_BUS_ADDRESS:-} ]]; then
    dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$work/bus.address" \
        4>"$work/bus.pid"
    bus_pid=$(cat "$work/bus.pid")
    DBUS_SESSION_BUS_ADDRESS=$(cat "$work/bus.address")
    export DBUS_SESSION_BUS_ADDRESS
fi

now_ns() { date +%s%N; }
seconds_between() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", (b - a) / 1e9 }'; }
median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

echo "Generating $messages messages in $areas areas..."
"$gen" qwk "$work/BENCH.QWK" --messages "$messages" --areas "$areas" >"$work/gen.out"
bbs_name=$(sed -n '1s/^[^:]*: \(.*\), [0-9]* messages in .*$/\1/p' "$work/gen.out")

fresh_home() {
    rm -rf "${work:?}/home"
    mkdir -p "$work/home/rilo" "$work/home/home"
}

time_cli() {
    local start end
    fresh_home
    start=$(now_ns)
    if ! RILO_HOME=$work/home/rilo HOME=$work/home/home "$cli" import "$work/BENCH.QWK" \
        --as "$work/home/cli.dks" >"$work/cli.out" 2>&1; then
        echo "rilo-cli import failed:" >&2
        cat "$work/cli.out" >&2
        exit 1
    fi
    end=$(now_ns)
    seconds_between "$start" "$end"
}

give_up() {
    stop_watch
    echo "the window did not show the session of $bbs_name ($1); its output:" >&2
    cat "$work/app.out" >&2
    kill "$app_pid" 2>/dev/null || true
    exit 1
}

# Waits for the main window's title with rilo-bench-titlewatch: one process, ready before the
# clock starts, that only waits for the X server's events (it follows every new top-level window
# and reads its title when it changes), so measuring takes no processor time from the program.
start_watch() {
    rm -f "$work/watch"
    mkfifo "$work/watch"
    # Read and write, so that opening it waits for nobody.
    exec 3<>"$work/watch"
    "$watch" "$bbs_name - rilo" >&3 2>"$work/watch.err" &
    watch_pid=$!
    local line
    if ! IFS= read -r -t 10 line <&3 || [[ $line != ready ]]; then
        echo "rilo-bench-titlewatch did not start:" >&2
        cat "$work/watch.err" >&2
        exit 1
    fi
}

stop_watch() {
    [[ -n $watch_pid ]] || return 0
    kill "$watch_pid" 2>/dev/null || true
    wait "$watch_pid" 2>/dev/null || true
    exec 3>&-
    watch_pid=
}

time_window() {
    local start end line found=0
    fresh_home
    start_watch
    start=$(now_ns)
    RILO_HOME=$work/home/rilo HOME=$work/home/home "$app" "$work/BENCH.QWK" \
        >"$work/app.out" 2>&1 &
    app_pid=$!
    local deadline=$(($(date +%s) + wait_limit_seconds))
    while ((found == 0)); do
        if IFS= read -r -t 1 line <&3; then
            [[ $line == found ]] && found=1
            continue
        fi
        kill -0 "$app_pid" 2>/dev/null || give_up "the program ended"
        (($(date +%s) <= deadline)) || give_up "its title never named it"
    done
    end=$(now_ns)
    stop_watch
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
    app_pid=
    if [[ -z $(find "$work/home" -name '*.dks' -print -quit) ]]; then
        echo "the window showed its title but saved no session" >&2
        exit 1
    fi
    seconds_between "$start" "$end"
}

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
: >"$work/cli.times"
: >"$work/window.times"
for ((i = 1; i <= runs; ++i)); do
    c=$(time_cli)
    w=$(time_window)
    echo "$c" >>"$work/cli.times"
    echo "$w" >>"$work/window.times"
    echo "run $i of $runs: rilo-cli import $c s, window to the filled tree $w s"
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

c=$(median "$work/cli.times")
w=$(median "$work/window.times")
echo
echo "$messages messages, $areas areas (QWK); median of $runs alternating runs each"
echo "load average before: $load_before, after: $load_after"
awk -v c="$c" -v w="$w" 'BEGIN {
    ratio = w / c
    printf "%-28s %8.3f s\n%-28s %8.3f s\n%-28s %8.2f   (target <= 1.2: %s)\n",
        "rilo-cli import", c, "window to the filled tree", w, "ratio window / rilo-cli", ratio,
        ratio <= 1.2 ? "within target" : "OVER TARGET"
}'
