#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs each for a bounded time (seconds, default 600).
#   fuzz/run.sh [SECONDS] [TARGET...]      (targets: qwk_reader omen_reader zip_reader; all when
#                                           none is named)
# Crashes are written into fuzz/findings/; turn each into a regression test before fixing it.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-600}
shift || true
targets=()
for name in "${@:-qwk_reader omen_reader zip_reader}"; do
    for one in $name; do targets+=("fuzz_$one"); done
done
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DRILO_BUILD_FUZZ=ON -DRILO_BUILD_TESTS=OFF \
    -DRILO_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target "${targets[@]}"
mkdir -p fuzz/findings
# Seed inputs: the sample packets of the tests (QWK: their files; ZIP: the packets themselves)
# and a small hand-made OMEN packet.
python3 - "$PWD/tests/data/packets" <<'PY'
import io, os, struct, sys, zipfile
packets = sys.argv[1]
for corpus in ("qwk_reader", "omen_reader", "zip_reader"):
    os.makedirs(f"fuzz/corpus-{corpus}", exist_ok=True)
if os.path.isdir(packets):
    for name in sorted(os.listdir(packets)):
        if not name.upper().endswith(".QWK"):
            continue
        with open(os.path.join(packets, name), "rb") as f:
            packet = f.read()
        with open(f"fuzz/corpus-zip_reader/seed-{name}", "wb") as f:
            f.write(packet)
        with zipfile.ZipFile(io.BytesIO(packet)) as z:
            files = {n.upper(): z.read(n) for n in z.namelist()}
        control = files.get("CONTROL.DAT", b"")[:65535]
        messages = files.get("MESSAGES.DAT", b"")[:65536]
        with open(f"fuzz/corpus-qwk_reader/seed-{name}", "wb") as f:
            f.write(struct.pack("<H", len(control)) + control + messages)
info = b"ORIGIN: PCB-OMEN\r\nC_SET: IBM\r\nSELECT: ON\r\n"
system = bytes([4]) + b"Test".ljust(40, b"\0") + bytes([7, 0x4F, 0, 7]) + b"Yleinen".ljust(16, b"\0")
names = b"7: Yleinen keskustelu\r\n"
messages = (b"#12  7: Yleinen  05-Mar-99  14:07  (0/0)  (PR)\r\nMatti => Kaikki\r\nAihe: Testi"
            b"\x02Hei\r\n\xffTO     :Pitka Nimi" + b" " * 50 + b"N\r\nrivi\r\n\x03")
with open("fuzz/corpus-omen_reader/seed-basic", "wb") as f:
    f.write(bytes([3]) + struct.pack("<HHH", len(info), len(system), len(names)) + info + system + names + messages)
PY
for target in "${targets[@]}"; do
    corpus=fuzz/corpus-${target#fuzz_}
    mkdir -p "$corpus"
    seeds=fuzz/seeds/${target#fuzz_}
    # A hostile archive must not take more memory than a refused import may.
    limits=()
    [ "$target" = fuzz_zip_reader ] && limits=(-rss_limit_mb=1024)
    echo "== $target for ${seconds}s"
    ./build-fuzz/fuzz/$target -max_total_time="$seconds" -max_len=65536 -timeout=10 \
        "${limits[@]}" -artifact_prefix=fuzz/findings/${target}- "$corpus" \
        $( [ -d "$seeds" ] && echo "$seeds" )
done
