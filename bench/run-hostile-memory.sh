#!/usr/bin/env bash
# Peak memory of rilo-cli import on hostile ZIP packets, which must be refused before they take
# memory (the import holds a packet in memory whole).
#
#   bench/run-hostile-memory.sh [BUILDDIR]
#
# Writes, into a temporary folder: CLAIM.QWK, the 654-byte sample packet DEMO1.QWK with its
# directory saying that MESSAGES.DAT holds 4 GiB; ZEROS.QWK, a packet of about 8 MiB whose
# MESSAGES.DAT truly inflates to 8 GiB of zero bytes (ZIP64); and HONEST.QWK, a 200,000-message
# packet from rilo-packetgen. Imports each with rilo-cli under /usr/bin/time -v and prints the
# exit status, the first line of the message and the peak resident memory. BUILDDIR (default
# $RILO_BUILD_DIR, else "build") must already hold rilo-cli and rilo-packetgen.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
build=${1:-${RILO_BUILD_DIR:-build}}
case $build in
/*) ;;
*) build=$root/$build ;;
esac
cli=$build/tools/rilo-cli/rilo-cli
gen=$build/bench/rilo-packetgen
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$root/tests/data/packets/DEMO1.QWK" "$work" <<'PY'
import struct, sys, zipfile
sample, work = sys.argv[1], sys.argv[2]
data = bytearray(open(sample, "rb").read())
# Every header of MESSAGES.DAT claims 4 GiB - 2 bytes (0xFFFFFFFF would ask for ZIP64 fields).
name = b"MESSAGES.DAT"
for signature, size_at in ((b"PK\x03\x04", 22), (b"PK\x01\x02", 24)):
    at = data.find(signature)
    while at >= 0:
        name_at = at + (30 if signature == b"PK\x03\x04" else 46)
        if data[name_at:name_at + len(name)].upper() == name:
            data[at + size_at:at + size_at + 4] = struct.pack("<I", 0xFFFFFFFE)
        at = data.find(signature, at + 4)
open(f"{work}/CLAIM.QWK", "wb").write(data)
with zipfile.ZipFile(f"{work}/ZEROS.QWK", "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("CONTROL.DAT", b"Hostile BBS\r\n")
    zeros = bytes(1 << 20)
    with z.open("MESSAGES.DAT", "w", force_zip64=True) as f:
        for _ in range(8 << 10):
            f.write(zeros)
PY
"$gen" qwk "$work/HONEST.QWK" --messages 200000 --areas 50 >/dev/null

for packet in CLAIM.QWK ZEROS.QWK HONEST.QWK; do
    home=$work/home-$packet
    mkdir -p "$home"
    set +e
    RILO_HOME=$home HOME=$home /usr/bin/time -v "$cli" import "$work/$packet" \
        --as "$home/istunto.dks" >"$work/out" 2>"$work/err"
    status=$?
    set -e
    peak=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/err")
    message=$(grep -v -e '^\s' -e '^Command' "$work/err" | head -1 || true)
    printf '%-11s %6s kB  %s  exit %d  %s\n' "$packet" "$peak" "$(stat -c %s "$work/$packet")B" \
        "$status" "${message:-$(head -1 "$work/out")}"
done
