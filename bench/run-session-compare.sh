#!/usr/bin/env bash
# Imports the same packets with two rilo-cli programs and compares the sessions field by field.
#
#   bench/run-session-compare.sh REF_CLI NEW_CLI [BUILDDIR]
#
# The packets: every sample packet under tests/data/packets, and rilo-packetgen's QWK packet (plain
# and with --qwke) and OMEN packet of N messages (RILO_COMPARE_MESSAGES, default 20000) in 50 areas
# with a fixed seed. Each import runs with its own empty RILO_HOME and HOME, in UTC. Prints one
# OK or DIFF line per packet (DIFF followed by the first differences from compare-sessions.sh)
# and exits non-zero when any pair differs or only one program accepts a packet.
#
# An OMEN session records the time of its import. When the faketime program (Debian package
# "faketime") is installed, both imports run on the same fake clock and that field is compared
# too; without it the field is left out of the comparison with a note. BUILDDIR (default
# $RILO_BUILD_DIR, else "build") must hold rilo-packetgen. Work files live in a temporary folder
# removed at the end.
set -euo pipefail

readonly areas=50
readonly seed=17
readonly fake_start='2024-01-02 03:04:05'

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
if (($# < 2 || $# > 3)); then
    echo "usage: $0 REF_CLI NEW_CLI [BUILDDIR]   (RILO_COMPARE_MESSAGES=N, default 20000)" >&2
    exit 2
fi
absolute() { [[ $1 == /* ]] && echo "$1" || echo "$PWD/$1"; }
ref_cli=$(absolute "$1")
new_cli=$(absolute "$2")
build=${3:-${RILO_BUILD_DIR:-build}}
case $build in
/*) ;;
*) build=$root/$build ;;
esac
gen=$build/bench/rilo-packetgen
messages=${RILO_COMPARE_MESSAGES:-20000}
for program in "$ref_cli" "$new_cli" "$gen"; do
    if [[ ! -x $program ]]; then
        echo "$program is missing or not a program" >&2
        exit 2
    fi
done
if ! [[ $messages =~ ^[0-9]+$ ]] || ((messages < 1)); then
    echo "RILO_COMPARE_MESSAGES wants a positive number" >&2
    exit 2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/rilo-session-compare.XXXXXX")
trap 'rm -rf "$work"' EXIT
export TMPDIR=$work TZ=UTC

clock=()
compare_options=()
if command -v faketime >/dev/null; then
    # The fake clock starts at the same moment for both imports and then runs; sessions keep the
    # time to the minute.
    clock=(faketime -f "@$fake_start")
    echo "note: both imports run under faketime from $fake_start, so the import time is compared"
else
    compare_options=(--ignore Session.Created)
    echo "note: faketime is not installed (sudo apt-get install faketime), so Session.Created," \
        "the time of an OMEN import, is not compared"
fi

packets=()
for packet in "$root"/tests/data/packets/*; do
    name=$(basename "$packet")
    shopt -s nocasematch
    [[ $name == *.qw? || $name == omen??.* ]] && packets+=("$packet")
    shopt -u nocasematch
done
mkdir -p "$work/packets"
echo "Generating $messages-message packets..."
"$gen" qwk "$work/packets/BENCH.QWK" --messages "$messages" --areas "$areas" --seed "$seed" \
    >/dev/null
"$gen" qwk "$work/packets/BENCHE.QWK" --messages "$messages" --areas "$areas" --seed "$seed" \
    --qwke >/dev/null
"$gen" omen "$work/packets/OMEN12.ZIP" --messages "$messages" --areas "$areas" --seed "$seed" \
    >/dev/null
packets+=("$work/packets/BENCH.QWK" "$work/packets/BENCHE.QWK" "$work/packets/OMEN12.ZIP")

# Imports a copy of the packet with empty program and home folders; the session goes to $3.
import_with() {
    local cli=$1 packet=$2 session=$3 home=$work/home
    rm -rf "$home"
    mkdir -p "$home/rilo" "$home/home" "$home/in"
    cp "$packet" "$home/in/"
    RILO_HOME=$home/rilo HOME=$home/home "${clock[@]+"${clock[@]}"}" \
        "$cli" import "$home/in/$(basename "$packet")" --as "$session" >"$session.out" 2>&1
}

failures=0
for packet in "${packets[@]}"; do
    name=$(basename "$packet")
    ref_ok=0
    new_ok=0
    import_with "$ref_cli" "$packet" "$work/ref.dks" || ref_ok=$?
    import_with "$new_cli" "$packet" "$work/new.dks" || new_ok=$?
    if ((ref_ok != 0 || new_ok != 0)); then
        if ((ref_ok != 0 && new_ok != 0)) && cmp -s "$work/ref.dks.out" "$work/new.dks.out"; then
            echo "OK    $name (both refuse it with the same message)"
        else
            echo "DIFF  $name: reference exit $ref_ok, new exit $new_ok"
            sed 's/^/      ref: /' "$work/ref.dks.out"
            sed 's/^/      new: /' "$work/new.dks.out"
            failures=$((failures + 1))
        fi
    elif result=$("$here/compare-sessions.sh" "${compare_options[@]+"${compare_options[@]}"}" \
        "$work/ref.dks" "$work/new.dks"); then
        echo "OK    $name ($(grep -o '[0-9]* fields' <<<"$result"))"
    else
        echo "DIFF  $name"
        grep -v '^note:' <<<"$result" | sed 's/^/      /'
        failures=$((failures + 1))
    fi
    rm -f "$work"/ref.dks* "$work"/new.dks*
done

if ((failures > 0)); then
    echo "$failures of ${#packets[@]} packets differ"
    exit 1
fi
echo "all ${#packets[@]} packets give the same sessions"
