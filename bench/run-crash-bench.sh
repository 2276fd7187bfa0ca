#!/usr/bin/env bash
# Kills rilo-cli with SIGKILL at random moments, many times, and checks what is left: a reply
# goes out exactly once, an import never takes another packet's content, parallel imports do
# not mix. Runs the robustness test program long; its own short run is part of the tests.
#
#   bench/run-crash-bench.sh [KILLS_PER_KIND] [BUILDDIR]
#
# KILLS_PER_KIND (default 100) rounds of reply and of import each (200 kills by default).
# RILO_CLI may name another rilo-cli to measure; RILO_CRASH_SEED changes the kill moments.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
rounds=${1:-100}
build=${2:-${RILO_BUILD_DIR:-build}}
case $build in
/*) ;;
*) build=$root/$build ;;
esac
program=$build/tests/tst_CliRobustness
if [[ ! -x $program ]]; then
    echo "$program is missing; build it first: cmake --build $build --target tst_CliRobustness" >&2
    exit 1
fi
if ! [[ $rounds =~ ^[0-9]+$ ]] || ((rounds < 1)); then
    echo "usage: $0 [KILLS_PER_KIND] [BUILDDIR]" >&2
    exit 2
fi

home=$(mktemp -d "${TMPDIR:-/tmp}/rilo-crash.XXXXXX")
trap 'rm -rf "$home"' EXIT
export RILO_CRASH_ROUNDS=$rounds RILO_PARALLEL_ROUNDS=${RILO_PARALLEL_ROUNDS:-20}
export QT_QPA_PLATFORM=offscreen HOME=$home RILO_HOME=$home/rilo
# Long runs outlast the test library's own limit per test function.
export QTEST_FUNCTION_TIMEOUT=${QTEST_FUNCTION_TIMEOUT:-86400000}
status=0
"$program" -maxwarnings 0 >"$home/log" 2>&1 || status=$?
grep -E 'QINFO|FAIL|round ' "$home/log" || true
exit "$status"
