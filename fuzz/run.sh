#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time (seconds, default 600).
#   fuzz/run.sh [SECONDS]
# Crashes are written into fuzz/findings/; turn each into a regression test before fixing it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DRILO_BUILD_FUZZ=ON -DRILO_BUILD_TESTS=OFF \
    -DRILO_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target fuzz_qwk_reader fuzz_omen_reader
mkdir -p fuzz/findings
for target in fuzz_qwk_reader fuzz_omen_reader; do
    corpus=fuzz/corpus-${target#fuzz_}
    mkdir -p "$corpus"
    seeds=fuzz/seeds/${target#fuzz_}
    echo "== $target for ${seconds}s"
    ./build-fuzz/fuzz/$target -max_total_time="$seconds" -max_len=65536 -timeout=10 \
        -artifact_prefix=fuzz/findings/${target}- "$corpus" $( [ -d "$seeds" ] && echo "$seeds" )
done
