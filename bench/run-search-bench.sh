#!/usr/bin/env bash
# Measures the search window's keyword search against grep on the same message bodies.
#
#   bench/run-search-bench.sh [N] [BUILDDIR]
#
# Makes an N-message QWK packet (default 100000, 50 areas) with rilo-packetgen, imports it with
# rilo-cli into a session under a temporary RILO_HOME, writes the session's bodies as UTF-8 to a
# file, and for each keyword runs rilo-bench-search: grep -c -i on the file and the search as
# the window runs it, side by side, five rounds each, medians of wall and CPU time; then the
# peak memory of one search above the open session. BUILDDIR (default $RILO_BUILD_DIR, else
# "build") must already hold rilo-packetgen, rilo-cli and rilo-bench-search: this script builds
# nothing. Work files live in a temporary folder removed at the end.
set -euo pipefail

readonly areas=50
readonly rounds=5
# A word of one sentence with ä in it, a word of another asked in capitals, a common word, and
# one that no message holds (the whole scan with no hit).
readonly keywords=(päijänteellä MODEEMIA kiitos xyzzy)

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
messages=${1:-100000}
build=${2:-${RILO_BUILD_DIR:-build}}
case $build in
/*) ;;
*) build=$root/$build ;;
esac
gen=$build/bench/rilo-packetgen
cli=$build/tools/rilo-cli/rilo-cli
bench=$build/bench/rilo-bench-search

if ! [[ $messages =~ ^[0-9]+$ ]] || ((messages < 1)); then
    echo "usage: $0 [N] [BUILDDIR]" >&2
    exit 2
fi
for program in "$gen" "$cli" "$bench"; do
    if [[ ! -x $program ]]; then
        echo "$program is missing; build it first:" >&2
        echo "  cmake --build $build --target rilo-packetgen rilo-cli rilo-bench-search" >&2
        exit 1
    fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/rilo-search-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
export TMPDIR=$work RILO_HOME=$work/home HOME=$work/home
mkdir -p "$RILO_HOME"

echo "Generating and importing $messages messages in $areas areas..."
"$gen" qwk "$work/BENCH.QWK" --messages "$messages" --areas "$areas" >/dev/null
"$cli" import "$work/BENCH.QWK" --as "$work/BENCH.dks" >/dev/null
"$bench" bodies "$work/BENCH.dks" "$work/bodies.txt"
echo "session file $(stat -c %s "$work/BENCH.dks") bytes"
echo

for keyword in "${keywords[@]}"; do
    "$bench" time "$work/BENCH.dks" "$work/bodies.txt" "$keyword" "$rounds"
done
echo
"$bench" memory "$work/BENCH.dks" kiitos
echo "(target: wall ratio <= 2, first hit <= 0.2 s, <= 64 MiB above the open session)"
