#!/usr/bin/env python3
"""Writes the seed inputs of the fuzz targets into fuzz/seeds/<target>/: files of each kind made
from the test fixtures (the sample packets, the damaged ZIP packets, the hostile begin lines) and
from hand-made bytes. Run it again after changing a fixture; the output is the same every time."""

import base64
import binascii
import io
import os
import shutil
import struct
import zipfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DATA = os.path.join(ROOT, "tests", "data")
SEEDS = os.path.join(ROOT, "fuzz", "seeds")


def put(target, name, data):
    folder = os.path.join(SEEDS, target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def packets():
    folder = os.path.join(DATA, "packets")
    for name in sorted(os.listdir(folder)):
        if name.upper().endswith(".QWK"):
            with open(os.path.join(folder, name), "rb") as f:
                yield name, f.read()


def members(packet):
    with zipfile.ZipFile(io.BytesIO(packet)) as z:
        return {n.upper(): z.read(n) for n in z.namelist()}


def qwk_header(number=1, conference=7, blocks=2, to=b"KAIKKI", sender=b"MATTI", subject=b"Testi"):
    block = bytearray(b" " * 128)
    block[0:1] = b" "
    block[1:8] = str(number).ljust(7).encode()
    block[8:16] = b"03-05-99"
    block[16:21] = b"14:07"
    block[21:46] = to.ljust(25)[:25]
    block[46:71] = sender.ljust(25)[:25]
    block[71:96] = subject.ljust(25)[:25]
    block[108:116] = b"0".ljust(8)
    block[116:122] = str(blocks).ljust(6).encode()
    block[122] = 0xE1
    block[123:125] = struct.pack("<H", conference)
    return bytes(block)


def text_blocks(text):
    text = text.replace(b"\r\n", b"\xe3")
    return text + b" " * (-len(text) % 128)


def qwk_reader():
    for name, packet in packets():
        files = members(packet)
        control = files.get("CONTROL.DAT", b"")[:65535]
        messages = files.get("MESSAGES.DAT", b"")[:65536]
        put("qwk_reader", name, struct.pack("<H", len(control)) + control + messages)


def omen_reader():
    info = b"ORIGIN: PCB-OMEN\r\nC_SET: IBM\r\nSELECT: ON\r\n"
    system = bytes([4]) + b"Test".ljust(40, b"\0") + bytes([7, 0x4F, 0, 7]) + b"Yleinen".ljust(16, b"\0")
    names = b"7: Yleinen keskustelu\r\n"
    messages = (b"#12  7: Yleinen  05-Mar-99  14:07  (0/0)  (PR)\r\nMatti => Kaikki\r\nAihe: Testi"
                b"\x02Hei\r\n\xffTO     :Pitka Nimi" + b" " * 50 + b"N\r\nrivi\r\n\x03")
    put("omen_reader", "basic",
        bytes([3]) + struct.pack("<HHH", len(info), len(system), len(names)) + info + system + names + messages)


def zip_reader():
    for name, packet in packets():
        put("zip_reader", name, packet)
    folder = os.path.join(DATA, "zip")
    for name in sorted(os.listdir(folder)):
        if name.upper().endswith(".QWK"):
            shutil.copyfile(os.path.join(folder, name), os.path.join(SEEDS, "zip_reader", name))


def qwk_headers():
    def seed(name, options, headers, header, text):
        put("qwk_headers", name, bytes([options]) + struct.pack("<H", len(headers)) + headers + header + text)

    long_name = b"Maija Meik\xc3\xa4l\xc3\xa4inen-Virtanen-Korhonen"
    headers = (b"[80]\r\nUtf8: true\r\nTo: " + long_name + b"\r\nFrom = Matti\r\n"
               b"Subject: Pitk\xc3\xa4 aihe joka ei mahdu otsikkoon\r\nMessage-ID: <1@bbs>\r\n"
               b"In-Reply-To: <0@bbs>\r\nWhenWritten: 20260102030405+0200 41E0\r\n"
               b"X-FTN-CHRS: CP437 2\r\n\r\n[100]\r\nTo: muu\r\n")
    seed("headers-utf8", 7, headers, qwk_header(), text_blocks(b"Hei \xc3\xa4iti\r\n"))
    qwke = (b"To: Maija Meikalainen-Virtanen-Korhonen\r\nFrom: Matti Meikalainen-Pitkanen\r\n"
            b"Subject: Pitka aihe joka ei mahdu QWK-otsikkoon\r\n\r\nTeksti\r\n")
    seed("qwke-lines", 2, b"", qwk_header(to=b"Maija Meikalainen-Virtan"), text_blocks(qwke))
    pcb = (b"\xff@FROM   :" + b"Matti Meikalainen".ljust(60) + b"N\r\n"
           b"\xff@SUBJECT:" + b"Pitka aihe".ljust(60) + b"N\r\n"
           b"\xff@UMSGID :" + b"<12@bbs>".ljust(60) + b"N\r\n"
           b"\xff@REQRR  :" + b"".ljust(60) + b"N\r\nTeksti\r\n")
    seed("pcboard-lines", 1, b"", qwk_header(subject=b"Re: Pitka aihe"), text_blocks(pcb))
    kludges = (b"@MSGID: 2:222/1 12345678\r\n@REPLY: 2:222/2 87654321\r\n@TZ: 41E0\r\n"
               b"@VIA: 2:222/1\r\n@REPLYTO: matti@example.invalid\r\nTeksti\r\n@MSGID: ei\r\n")
    seed("kludge-lines", 4, b"", qwk_header(), text_blocks(kludges))
    for name, packet in packets():
        files = members(packet)
        if "HEADERS.DAT" in files:
            messages = files.get("MESSAGES.DAT", b"")
            first = messages[128:256]
            blocks = max(1, int(first[116:122].strip() or b"1"))
            body = messages[256:128 * (1 + blocks)]
            seed("packet-" + name, 0, files["HEADERS.DAT"][:65535], first, body)


def ansi_text():
    put("ansi_text", "colours", b"\x1b[0;1;33;44mKeltainen\x1b[0m tavallinen \x1b[7mkaanteinen\x1b[27m\r\n"
        b"\x1b[38;5;200mlaaja\x1b[48;2;1;2;3m rgb\x1b[39;49m \x1b[91mkirkas\x1b[22m\r\n")
    put("ansi_text", "cursor", b"a\x1b[5Cb\x1b[3Xc\x1b[2J\x1b[1;1H\x1b[?25l\x1b[s\x1b[u\x1bM\x1b[")
    put("ansi_text", "line-end-inside", b"\x1b[1;\r\n31mpunainen\x1b[0\r\nm\x1b[99999999C\x1b")
    for name, packet in packets():
        if "ANSI" in name:
            messages = members(packet).get("MESSAGES.DAT", b"")
            put("ansi_text", "packet-" + name, messages[128:128 * 24].replace(b"\xe3", b"\r\n"))


def uu_decoder():
    data = bytes(range(256)) * 3
    uu = b"begin 644 kuva.gif\n" + b"".join(binascii.b2a_uu(data[i:i + 45]) for i in range(0, len(data), 45))
    put("uu_decoder", "uu", uu + b"`\nend\n")
    xx_alphabet = b"+-0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
    table = bytes.maketrans(bytes(range(0x20, 0x60)) + b"`", xx_alphabet + b"+")
    xx = b"".join(binascii.b2a_uu(data[i:i + 45]).translate(table) for i in range(0, 90, 45))
    put("uu_decoder", "xx", b"begin 644 C:\\DOS\\OHJELMA.EXE\n" + xx + b"+\nend\n")
    b64 = base64.encodebytes(data).replace(b"\n", b"\r\n")
    put("uu_decoder", "base64", b"begin-base64 600 ../kuva ..png\r\n" + b64 + b"====\r\n")
    lines = uu.split(b"\n")[1:]
    put("uu_decoder", "multipart",
        b"From: Matti\r\nSubj: kuva.gif [1/2]\r\n\r\nsection 1 of 2\r\nbegin 644 kuva.gif\r\n" +
        b"\r\n".join(lines[:8]) + b"\r\n--- rilo\r\nFrom: Matti\r\nSubj: kuva.gif [2/2]\r\n\r\n" +
        b"section 2 of 2\r\n" + b"\r\n".join(lines[8:]) + b"`\r\nend\r\n")
    put("uu_decoder", "unfinished", b"begin 755 \xa0.\x85.bashrc\n" + binascii.b2a_uu(b"echo"))
    folder = os.path.join(DATA, "uu")
    for name in sorted(os.listdir(folder)):
        if name.endswith(".uue"):
            shutil.copyfile(os.path.join(folder, name), os.path.join(SEEDS, "uu_decoder", name))


def terminal_config():
    put("terminal_config", "telix", b"\x00baud=\"2400\"\r\ndowndir=\"C:\\TELIX\\DOWN\\\"\r\nupdir=\"C:\\UP\\\"")
    put("terminal_config", "tm", b"\x01% General\r\nDirDownload = \"C:\\OLD\\\"\r\n% Directory\r\n"
        b"DirDownload=\"C:\\TM\\DL\\\"\rDirUpload=\"C:\\P\xe4iv\xe4\\\"\n% Terminal\r\n")
    put("terminal_config", "terminat", b"\x02\x01\x02*PROTOCOL\x00x*ARCHIVE\tzip\tarj\tC:\\UP\x00\x05\x0b"
        b"C:\\DOWN\x00\x00")


def reply_merge():
    title = b"TESTBBS".ljust(128)
    header = bytearray(qwk_header(number=7, blocks=2))
    header[0:1] = b"+"
    msg = title + bytes(header) + text_blocks(b"Aiempi vastaus\r\n")
    record = b"\x01" + b"Sysop".ljust(35, b"\0") + b"Aihe".ljust(72, b"\0") + struct.pack("<HH", 7, 0)
    record = record.ljust(150, b"\0")
    put("reply_merge", "both", bytes([0]) + struct.pack("<H", len(msg)) + msg + record)
    put("reply_merge", "qwke-utf8-capitals", bytes([11]) + struct.pack("<H", len(msg)) + msg + record * 2)
    put("reply_merge", "other-bbs", bytes([4]) + struct.pack("<H", 256) + b"MUU".ljust(128) + bytes(header))


def packet_texts():
    def entries(options, files):
        out = bytes([options])
        for name, data in files:
            out += bytes([len(name)]) + name + struct.pack("<H", len(data)) + data
        return out

    def folder_files(name):
        folder = os.path.join(DATA, "packettexts", name)
        for file in sorted(os.listdir(folder)):
            if file.upper() != "MESSAGES.DAT":
                with open(os.path.join(folder, file), "rb") as f:
                    yield file.encode(), f.read()[:65535]

    put("packet_texts", "qwk", entries(0, folder_files("QwkWithTexts")))
    put("packet_texts", "qwk-latin1", entries(1, folder_files("QwkWithTexts")))
    put("packet_texts", "omen", entries(4, folder_files("OmenWithTexts")))
    put("packet_texts", "toreader", entries(0, [
        (b"TOREADER.EXT", b"ALIAS Matti\r\nAREA 7 aXA\r\nAREA 12 H\r\narea 3 w\r\n"),
        (b"C:\\PCB\\BLT-12.3", b"\x1b[1;33mTiedote\x1b[0m\r\x1a")]))
    # A finding: a bulletin whose name ends in a drive mark was kept without a file name.
    put("packet_texts", "omen-bulletin-name-ends-in-colon", entries(4, [(b"bullete:", b":")]))
    for name, packet in packets():
        files = [(n.encode(), d[:65535]) for n, d in sorted(members(packet).items())
                 if n != "MESSAGES.DAT"]
        put("packet_texts", name, entries(0, files))


def main():
    shutil.rmtree(SEEDS, ignore_errors=True)
    for make in (qwk_reader, omen_reader, zip_reader, qwk_headers, ansi_text, uu_decoder,
                 terminal_config, reply_merge, packet_texts):
        make()


if __name__ == "__main__":
    main()
