#!/usr/bin/env bash
# Measures rilo's packet import against a minimal importer on synthetic packets.
#
#   bench/run-import-bench.sh [N] [BUILDDIR]
#
# N messages (default 100000) over 50 areas, as one QWK and one OMEN packet. BUILDDIR (default
# $RILO_BUILD_DIR, else "build"; relative to the repository) must already hold rilo-packetgen and
# rilo-bench-import: this script builds nothing. Set RILO_BENCH_STORE=1 to pack the packets
# without compression, RILO_BENCH_QWKE=1 to give the QWK packet QWKE header lines and a
# HEADERS.DAT. Each program reports its own wall time and peak memory (VmHWM), so no
# outside timing tool is needed. Work files live in a temporary folder removed at the end.
set -euo pipefail

readonly runs=3
readonly areas=50

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
messages=${1:-100000}
build=${2:-${RILO_BUILD_DIR:-build}}
case $build in
/*) ;;
*) build=$root/$build ;;
esac
gen=$build/bench/rilo-packetgen
bench=$build/bench/rilo-bench-import

if ! [[ $messages =~ ^[0-9]+$ ]] || ((messages < 1)); then
    echo "usage: $0 [N] [BUILDDIR]" >&2
    exit 2
fi
for program in "$gen" "$bench"; do
    if [[ ! -x $program ]]; then
        echo "$program is missing; build it first:" >&2
        echo "  cmake -S $root -B $build -DRILO_BUILD_BENCH=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo" >&2
        echo "  cmake --build $build --target rilo-packetgen rilo-bench-import" >&2
        exit 1
    fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/rilo-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
# The import's temporary program folder goes under the work folder too.
export TMPDIR=$work

store=()
[[ ${RILO_BENCH_STORE:-0} == 1 ]] && store=(--store)
qwke=()
[[ ${RILO_BENCH_QWKE:-0} == 1 ]] && qwke=(--qwke)

echo "Generating $messages messages in $areas areas..."
"$gen" qwk "$work/BENCH.QWK" --messages "$messages" --areas "$areas" "${store[@]}" \
    "${qwke[@]}" --unpacked "$work/qwk" >/dev/null
"$gen" omen "$work/OMEN12.ZIP" --messages "$messages" --areas "$areas" "${store[@]}" \
    --unpacked "$work/omen" >/dev/null
messages_dat=$work/qwk/MESSAGES.DAT
newmsg=$work/omen/newmsg12.txt

size() { stat -c %s "$1"; }
mib() { awk -v b="$1" 'BEGIN { printf "%.1f", b / 1048576 }'; }

# Runs one measured process; appends "seconds kB" to the named file.
measure() {
    local into=$1
    shift
    local out stored
    if ! out=$("$bench" "$@"); then
        echo "rilo-bench-import $1 failed" >&2
        exit 1
    fi
    stored=$(awk '$2 == "messages" { print $1 }' <<<"$out")
    if [[ $stored != "$messages" ]]; then
        echo "warning: rilo-bench-import $1 $2 stored $stored of $messages messages" >&2
    fi
    awk '$1 == "elapsed" { print $2, $6 }' <<<"$out" >>"$into"
}

median_seconds() { sort -n -k1,1 "$1" | awk '{ s[NR] = $1 } END { print s[int((NR + 1) / 2)] }'; }
peak_kb() { sort -n -k2,2 "$1" | tail -n 1 | awk '{ print $2 }'; }

for ((i = 1; i <= runs; ++i)); do
    echo "Run $i of $runs..."
    measure "$work/baseline.txt" baseline "$messages_dat" "$work/baseline.dks"
    rm -f "$work/baseline.dks"
    measure "$work/qwk.txt" import "$work/BENCH.QWK" "$work/import.dks"
    rm -f "$work/import.dks"
    measure "$work/omen.txt" import "$work/OMEN12.ZIP" "$work/import.dks"
    rm -f "$work/import.dks"
done

base=$(median_seconds "$work/baseline.txt")
echo
echo "$messages messages, $areas areas; messages.dat $(mib "$(size "$messages_dat")") MiB," \
    "newmsg12.txt $(mib "$(size "$newmsg")") MiB; median of $runs runs"
printf '%-16s %10s %8s %8s %12s %12s\n' "" "seconds" "ratio" "target" "peak MiB" "limit MiB"
row() {
    local name=$1 results=$2 input=$3 is_import=$4
    local seconds peak limit
    seconds=$(median_seconds "$results")
    peak=$(peak_kb "$results")
    limit=$(awk -v b="$(size "$input")" 'BEGIN { printf "%.0f", 2 * b / 1024 + 65536 }')
    awk -v name="$name" -v s="$seconds" -v base="$base" -v peak="$peak" -v limit="$limit" \
        -v import="$is_import" 'BEGIN {
            ratio = s / base
            if (import) {
                printf "%-16s %10.2f %8.2f %8s %12.1f %12.1f  %s\n", name, s, ratio, "<= 1.5",
                    peak / 1024, limit / 1024,
                    (ratio <= 1.5 && peak <= limit) ? "within target" : "OVER TARGET"
            } else {
                printf "%-16s %10.2f %8.2f %8s %12.1f\n", name, s, ratio, "", peak / 1024
            }
        }'
}
row "baseline (QWK)" "$work/baseline.txt" "$messages_dat" 0
row "import QWK" "$work/qwk.txt" "$messages_dat" 1
row "import OMEN" "$work/omen.txt" "$newmsg" 1
echo "(limit = 2 x the message file + 64 MiB; the OMEN row uses newmsg12.txt; ratios against the baseline)"
