#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time on its seeds and its
# working corpus.
#   fuzz/run.sh [SECONDS] [TARGET...]      SECONDS per target (default 600); all targets when
#                                           none is named
# Targets: qwk_reader omen_reader zip_reader qwk_headers ansi_text uu_decoder terminal_config
# reply_merge packet_texts. FUZZ_JOBS=N runs N targets at once (default 1). The fuzzers run at
# the lowest priority so that builds beside them are not starved.
#
# Seeds come from fuzz/seeds/TARGET (written by fuzz/make-seeds.py); what a run adds goes into
# fuzz/corpus-TARGET, which is not committed. A crash, leak, timeout or memory blow-up is written
# into fuzz/findings/ and makes the script fail; turn each into a regression test and fix it.
# Each run's output is in fuzz/logs/TARGET.log; its last lines give the runs and coverage.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
all="qwk_reader omen_reader zip_reader qwk_headers ansi_text uu_decoder terminal_config reply_merge
    packet_texts"
names=()
for name in ${@:-$all}; do names+=("$name"); done
targets=("${names[@]/#/fuzz_}")

export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
generator=()
[ -f build-fuzz/CMakeCache.txt ] || generator=(-G Ninja)
CC=clang CXX=clang++ cmake -S . -B build-fuzz "${generator[@]}" -DRILO_BUILD_FUZZ=ON \
    -DRILO_BUILD_TESTS=OFF -DRILO_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    "${launcher[@]}" >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target "${targets[@]}"
mkdir -p fuzz/findings fuzz/logs
# The targets write sessions and unpacked packets into temporary folders: in memory where the
# machine has a memory file system, so that waiting for the disk does not slow the fuzzers.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
    TMPDIR=$(mktemp -d /dev/shm/rilo-fuzz.XXXXXX)
    export TMPDIR
    trap 'rm -rf "$TMPDIR"' EXIT
fi

fuzz_one() { # NAME
    local name=$1
    local limits=(-rss_limit_mb=2048)
    # A hostile archive must not take more memory than a refused import may.
    [ "$name" = zip_reader ] && limits=(-rss_limit_mb=1024)
    mkdir -p "fuzz/corpus-$name"
    local seeds=()
    [ -d "fuzz/seeds/$name" ] && seeds=("fuzz/seeds/$name")
    # The processor time the fuzzer got goes to the end of its log: on a busy machine it is
    # much less than the time it ran.
    local TIMEFORMAT="processor time: %U s user, %S s system; %R s elapsed"
    if { time nice -n 19 "./build-fuzz/fuzz/fuzz_$name" -max_total_time="$seconds" \
        -max_len=65536 -timeout=10 "${limits[@]}" -print_final_stats=1 \
        -artifact_prefix="fuzz/findings/$name-" "fuzz/corpus-$name" "${seeds[@]}" \
        >"fuzz/logs/$name.log" 2>&1; } 2>>"fuzz/logs/$name.log"; then
        echo "== $name: $(grep -E '^#[0-9]+[[:space:]]+DONE' "fuzz/logs/$name.log" | tail -1)"
        echo "   $(tail -1 "fuzz/logs/$name.log")"
    else
        echo "== $name: FINDING (see fuzz/logs/$name.log and fuzz/findings/)"
        tail -40 "fuzz/logs/$name.log"
        return 1
    fi
}

jobs=${FUZZ_JOBS:-1}
failed=0
running=0
for name in "${names[@]}"; do
    echo "== $name for ${seconds}s"
    fuzz_one "$name" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
        wait -n || failed=1
        running=$((running - 1))
    fi
done
while [ "$running" -gt 0 ]; do
    wait -n || failed=1
    running=$((running - 1))
done
exit "$failed"
