#!/usr/bin/env bash
# Times rilo's packet import against MultiMail opening the same packet, side by side.
#
#   bench/run-vs-multimail.sh [N] [BUILDDIR]
#
# N messages (default 100000) over 50 areas, as one QWK and one OMEN packet from rilo-packetgen.
# For each packet the runs alternate: `rilo-cli import PACKET --as X.dks` with a fresh private
# RILO_HOME and HOME, then MultiMail (`mm PACKET`) in a detached tmux session under a fresh
# private HOME, timed from its start until its area list is on the screen, as a person would see
# it. Before any timing the script checks that MultiMail's area list adds up to all N messages.
# RILO_BENCH_RUNS sets the runs per program (default 5); the medians and their ratio are printed.
#
# BUILDDIR (default $RILO_BUILD_DIR, else "build"; relative to the repository) must already hold
# rilo-packetgen and rilo-cli: this script builds and installs nothing. MultiMail comes from the
# Debian package "multimail"; tmux and unzip are needed to drive it. Work files live in a
# temporary folder removed at the end.
set -euo pipefail

readonly areas=50
readonly poll_seconds=0.01
readonly wait_limit_seconds=300

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
messages=${1:-100000}
build=${2:-${RILO_BUILD_DIR:-build}}
runs=${RILO_BENCH_RUNS:-5}
case $build in
/*) ;;
*) build=$root/$build ;;
esac
gen=$build/bench/rilo-packetgen
cli=$build/tools/rilo-cli/rilo-cli

if ! [[ $messages =~ ^[0-9]+$ ]] || ((messages < 1)) || ! [[ $runs =~ ^[0-9]+$ ]] ||
    ((runs < 1)); then
    echo "usage: $0 [N] [BUILDDIR]   (RILO_BENCH_RUNS=R for R runs per program)" >&2
    exit 2
fi
missing=0
for tool in mm:multimail tmux:tmux unzip:unzip; do
    if ! command -v "${tool%%:*}" >/dev/null; then
        echo "${tool%%:*} is missing; install it with: sudo apt-get install ${tool#*:}" >&2
        missing=1
    fi
done
for program in "$gen" "$cli"; do
    if [[ ! -x $program ]]; then
        echo "$program is missing; build it first:" >&2
        echo "  cmake -S $root -B $build -DRILO_BUILD_BENCH=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo" >&2
        echo "  cmake --build $build --target rilo-packetgen rilo-cli" >&2
        missing=1
    fi
done
((missing == 0)) || exit 1

work=$(mktemp -d "${TMPDIR:-/tmp}/rilo-vs-mm.XXXXXX")
# A tmux server of its own, so that no other session is ever touched.
tmux_socket=rilo-vs-mm-$$
tmx() { tmux -L "$tmux_socket" "$@"; }
cleanup() {
    tmx kill-server 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
export TMPDIR=$work

now_ns() { date +%s%N; }
seconds_between() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", (b - a) / 1e9 }'; }
median() { sort -n "$1" | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

echo "Generating $messages messages in $areas areas..."
"$gen" qwk "$work/BENCH.QWK" --messages "$messages" --areas "$areas" >/dev/null
"$gen" omen "$work/OMEN12.ZIP" --messages "$messages" --areas "$areas" >/dev/null

# --- rilo ---------------------------------------------------------------------------------------

# Imports the packet with empty program and home folders, as on a first start; prints seconds.
time_rilo() {
    local packet=$1 home=$work/rilo-home session=$work/bench.dks start end
    rm -rf "$home" "$session"
    mkdir -p "$home/rilo" "$home/home"
    start=$(now_ns)
    if ! RILO_HOME=$home/rilo HOME=$home/home "$cli" import "$packet" --as "$session" \
        >"$work/rilo.out" 2>&1; then
        echo "rilo-cli import $packet failed:" >&2
        cat "$work/rilo.out" >&2
        exit 1
    fi
    end=$(now_ns)
    if command -v sqlite3 >/dev/null; then
        local stored
        stored=$(sqlite3 "$session" 'SELECT count(*) FROM Messages')
        if [[ $stored != "$messages" ]]; then
            echo "rilo-cli stored $stored of $messages messages from $packet" >&2
            exit 1
        fi
    fi
    rm -rf "$home" "$session"
    seconds_between "$start" "$end"
}

# --- MultiMail ----------------------------------------------------------------------------------

mm_home=$work/mm-home
mm_template=$work/mm-template
pane_rows=$((areas + 30))

# Writes the folders of MultiMail's configuration into the private home; MultiMail adds the rest
# of its keywords itself on the first start.
write_mm_config() {
    mkdir -p "$mm_home/mmail/down" "$mm_home/mmail/up" "$mm_home/mmail/save" "$mm_home/tmp"
    cat >"$mm_home/.mmailrc" <<EOF
mmHomeDir: $mm_home/mmail
TempDir: $mm_home/tmp
PacketDir: $mm_home/mmail/down
ReplyDir: $mm_home/mmail/up
SaveDir: $mm_home/mmail/save
AutoSaveReplies: No
EOF
}

# Starts mm on the packet in a detached pane that waits for Enter; the pane writes the start time
# itself right before it runs mm.
start_mm_session() {
    local packet=$1
    tmx kill-server 2>/dev/null || true
    tmx new-session -d -s mm -x 200 -y "$pane_rows" \
        "read -r _; date +%s%N >'$work/mm.start'; HOME='$mm_home' exec mm '$packet'"
}

screen() { tmx capture-pane -p -t mm 2>/dev/null || true; }

# Waits until the area list's column titles are on the screen; answers the question of the very
# first start when answer_setup is set. Prints the time the list was seen.
wait_for_area_list() {
    local answer_setup=${1:-} deadline shot
    deadline=$(($(date +%s) + wait_limit_seconds))
    while :; do
        shot=$(screen)
        if [[ $shot == *"Area#"*"Description"*"Total"* ]]; then
            now_ns
            return 0
        fi
        if [[ -n $answer_setup && $shot == *"(y/n)"* ]]; then
            tmx send-keys -t mm n Enter
            answer_setup=
        fi
        if (($(date +%s) > deadline)) || ! tmx has-session -t mm 2>/dev/null; then
            echo "MultiMail did not show its area list; last screen:" >&2
            printf '%s\n' "$shot" >&2
            exit 1
        fi
        sleep "$poll_seconds"
    done
}

quit_mm() {
    tmx send-keys -t mm C-x 2>/dev/null || true
    for _ in $(seq 50); do
        tmx has-session -t mm 2>/dev/null || break
        sleep 0.1
    done
    tmx kill-server 2>/dev/null || true
}

# The sum of the Total column over the numbered areas of the list on the screen (the personal and
# reply collections have no number and repeat messages counted elsewhere).
listed_messages() {
    screen | awk '
        /Area#/ { inside = 1; next }
        inside && /Name:/ { inside = 0 }
        inside {
            gsub(/[^ -~]/, " ")
            n = 0
            for (i = 1; i <= NF; ++i)
                if ($i ~ /^([0-9]+|\.)$/) value[++n] = $i
            if (n >= 3 && value[1] ~ /^[0-9]+$/ && value[n - 1] != ".") sum += value[n - 1]
        }
        END { print sum + 0 }'
}

# First start: lets MultiMail complete its configuration, checks that its area list holds every
# message of the packet, and keeps the home folder as the template of the timed runs.
check_mm() {
    local packet=$1 listed
    rm -rf "$mm_home"
    write_mm_config
    start_mm_session "$packet"
    tmx send-keys -t mm Enter
    wait_for_area_list answer >/dev/null
    sleep 0.5
    listed=$(listed_messages)
    if [[ $listed != "$messages" ]]; then
        echo "MultiMail lists $listed of the $messages messages of $(basename "$packet");" \
            "timing it would mean nothing. Its screen:" >&2
        screen >&2
        exit 1
    fi
    quit_mm
    rm -rf "$mm_home/tmp"/* "$mm_template"
    cp -a "$mm_home" "$mm_template"
    echo "MultiMail lists all $listed messages of $(basename "$packet")"
}

# Opens the packet in MultiMail from a fresh copy of the configured home; prints seconds.
time_mm() {
    local packet=$1 end
    rm -rf "$mm_home"
    cp -a "$mm_template" "$mm_home"
    start_mm_session "$packet"
    tmx send-keys -t mm Enter
    end=$(wait_for_area_list)
    quit_mm
    seconds_between "$(cat "$work/mm.start")" "$end"
}

# --- runs ---------------------------------------------------------------------------------------

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
for format in QWK OMEN; do
    packet=$work/BENCH.QWK
    [[ $format == OMEN ]] && packet=$work/OMEN12.ZIP
    check_mm "$packet"
    : >"$work/$format.rilo"
    : >"$work/$format.mm"
    for ((i = 1; i <= runs; ++i)); do
        r=$(time_rilo "$packet")
        m=$(time_mm "$packet")
        echo "$r" >>"$work/$format.rilo"
        echo "$m" >>"$work/$format.mm"
        echo "$format run $i of $runs: rilo-cli import $r s, MultiMail area list $m s"
    done
done
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

echo
echo "$messages messages, $areas areas; median of $runs alternating runs each"
echo "load average before: $load_before, after: $load_after"
printf '%-6s %18s %22s %8s %8s\n' "" "rilo-cli import s" "MultiMail area list s" "ratio" "target"
for format in QWK OMEN; do
    r=$(median "$work/$format.rilo")
    m=$(median "$work/$format.mm")
    awk -v f="$format" -v r="$r" -v m="$m" 'BEGIN {
        ratio = r / m
        printf "%-6s %18.3f %22.3f %8.2f %8s  %s\n", f, r, m, ratio, "<= 1.0",
            ratio <= 1.0 ? "within target" : "OVER TARGET"
    }'
done
echo "(ratio = rilo-cli import / MultiMail; raw times per run are listed above)"
