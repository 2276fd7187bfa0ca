#!/usr/bin/python3
"""A small FTP server for the transfer tests, on 127.0.0.1 and a free port.

Reads "USER<TAB>PASSWORD" from its standard input (never from its arguments, so that the
password stays out of the process list), prints "PORT <n>" once it listens, and serves --root
until it is killed. Every command received is written to --log by name, without arguments.

Modes (--mode):
  normal         a plain server
  drop-download  ends the process halfway through sending a file
  drop-upload    ends the process halfway through receiving a file
  slow           sends and receives 64 KiB a second, so that a test can cancel midway
--tls CERTFILE serves with TLS required on the control connection (data in the clear).
"""

import argparse
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--mode", default="normal")
    parser.add_argument("--tls")
    args = parser.parse_args()

    user, password = sys.stdin.readline().rstrip("\n").split("\t", 1)
    log = open(args.log, "a", buffering=1)

    def password_in_process_list():
        # Any process's command line holding the password is a leak.
        needle = password.encode()
        for pid in os.listdir("/proc"):
            if not pid.isdigit():
                continue
            try:
                with open(f"/proc/{pid}/cmdline", "rb") as cmdline:
                    if needle in cmdline.read():
                        return True
            except OSError:
                pass
        return False

    class Authorizer(DummyAuthorizer):
        def validate_authentication(self, username, given, handler):
            if password_in_process_list():
                log.write("PASSWORD-IN-PROCESS-LIST\n")
            super().validate_authentication(username, given, handler)

    class Cutoff:
        """A file that ends the whole server once half of it has passed."""

        def __init__(self, inner, limit):
            self.inner = inner
            self.limit = limit
            self.passed = 0
            self.name = inner.name
            self.closed = False

        def _drop(self):
            log.write("DROPPED\n")
            log.flush()
            os._exit(0)

        def read(self, size=-1):
            # The half already read has gone out; the next read ends the server.
            if self.passed >= self.limit:
                self._drop()
            want = self.limit - self.passed
            data = self.inner.read(min(size, want) if size > 0 else want)
            self.passed += len(data)
            return data

        def write(self, data):
            written = self.inner.write(data)
            self.passed += len(data)
            if self.passed >= self.limit:
                self._drop()
            return written

        def close(self):
            self.closed = True
            self.inner.close()

        def __getattr__(self, name):
            return getattr(self.inner, name)

    class FileSystem(AbstractedFS):
        def open(self, filename, mode):
            inner = super().open(filename, mode)
            if args.mode == "drop-download" and "r" in mode:
                return Cutoff(inner, os.path.getsize(filename) // 2)
            if args.mode == "drop-upload" and "w" in mode:
                return Cutoff(inner, 64 * 1024)
            return inner

    authorizer = Authorizer()
    authorizer.add_user(user, password, args.root, perm="elradfmwMT")

    base = FTPHandler
    if args.tls:
        from pyftpdlib.handlers import TLS_FTPHandler

        base = TLS_FTPHandler

    class Handler(base):
        def pre_process_command(self, line, cmd, arg):
            log.write(cmd + "\n")
            super().pre_process_command(line, cmd, arg)

        def ftp_PROT(self, line):
            self.respond("536 Data channel protection is not offered.")

    Handler.authorizer = authorizer
    Handler.abstracted_fs = FileSystem
    Handler.use_sendfile = False
    Handler.passive_ports = None
    Handler.masquerade_address = None
    if args.tls:
        Handler.certfile = args.tls
        Handler.tls_control_required = True
        # pyftpdlib's encrypted data channel does not work with libcurl here, so the data
        # goes in the clear (PROT P refused); the certificate check is the control connection's.
        Handler.tls_data_required = False
    if args.mode == "slow":
        dtp = ThrottledDTPHandler
        dtp.read_limit = 64 * 1024
        dtp.write_limit = 64 * 1024
        Handler.dtp_handler = dtp

    server = FTPServer(("127.0.0.1", 0), Handler)
    print("PORT %d" % server.socket.getsockname()[1], flush=True)
    server.serve_forever(handle_exit=True)


if __name__ == "__main__":
    main()
