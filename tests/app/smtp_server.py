#!/usr/bin/python3
"""A mail server for the tests, on loopback: STARTTLS required (with --cert and --key) and a
login required before a mail (--user and --password-file), AUTH PLAIN and LOGIN. Each mail it
takes is saved as OUT/N.eml (N from 1) with its recipients in OUT/N.rcpt; OUT/connections
counts the connections opened. Once listening it
writes "ready PORT" to --ready FILE (whole, by a rename) and to standard output.
Faults on request:
  --tempfail N      answer the first N mails' data with 451 (try again later)
  --reject ADDR     answer RCPT TO:<ADDR> with 550
  --hang-at N       take the data of mail N and never answer (the file OUT/hanging-N tells)
--implicit-tls: TLS from the connection's start (smtps://) instead of STARTTLS.
usage: smtp_server.py OUT --ready FILE [--cert C --key K] [--user U --password-file F] ..."""

import argparse
import asyncio
import os
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword


class Handler:
    def __init__(self, args):
        self.args = args
        self.mails = 0
        self.data_seen = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if self.args.reject and address.lower() == self.args.reject.lower():
            return "550 5.1.1 <%s>: no such mailbox here" % address
        envelope.rcpt_tos.append(address)
        return "250 2.1.5 OK"

    async def handle_DATA(self, server, session, envelope):
        self.data_seen += 1
        if self.data_seen <= self.args.tempfail:
            return "451 4.3.0 busy, try again later"
        if self.args.hang_at and self.data_seen == self.args.hang_at:
            open(os.path.join(self.args.out, "hanging-%d" % self.data_seen), "w").close()
            await asyncio.sleep(3600)
        self.mails += 1
        base = os.path.join(self.args.out, "%d" % self.mails)
        with open(base + ".rcpt", "w") as f:
            f.write("\n".join(envelope.rcpt_tos) + "\n")
        with open(base + ".tmp", "wb") as f:
            f.write(envelope.original_content)
        os.rename(base + ".tmp", base + ".eml")
        return "250 2.0.0 OK queued as test-%d" % self.mails


def main():
    p = argparse.ArgumentParser()
    p.add_argument("out")
    p.add_argument("--ready", required=True)
    p.add_argument("--cert")
    p.add_argument("--key")
    p.add_argument("--user")
    p.add_argument("--password-file")
    p.add_argument("--tempfail", type=int, default=0)
    p.add_argument("--reject")
    p.add_argument("--hang-at", type=int, default=0)
    p.add_argument("--implicit-tls", action="store_true")
    args = p.parse_args()
    os.makedirs(args.out, exist_ok=True)

    tls = None
    if args.cert:
        tls = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        tls.load_cert_chain(args.cert, args.key)
    password = None
    if args.password_file:
        password = open(args.password_file, "rb").read().splitlines()[0]

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword) and args.user is not None and
              auth_data.login == args.user.encode() and auth_data.password == password)
        return AuthResult(success=ok, handled=False)

    handler = Handler(args)

    starttls = tls is not None and not args.implicit_tls

    connections = [0]

    def factory():
        # OUT/connections: how many connections clients opened so far (one server each).
        connections[0] += 1
        with open(os.path.join(args.out, "connections"), "w") as f:
            f.write("%d\n" % connections[0])
        return SMTP(handler, hostname="localhost", tls_context=tls if starttls else None,
                    require_starttls=starttls, auth_required=args.user is not None,
                    auth_require_tls=starttls, authenticator=authenticator if args.user else None)

    async def serve():
        server = await asyncio.get_running_loop().create_server(
            factory, "127.0.0.1", 0, ssl=tls if args.implicit_tls else None)
        port = server.sockets[0].getsockname()[1]
        with open(args.ready + ".tmp", "w") as f:
            f.write("ready %d\n" % port)
        os.rename(args.ready + ".tmp", args.ready)
        print("ready %d" % port, flush=True)
        async with server:
            await server.serve_forever()

    asyncio.run(serve())


if __name__ == "__main__":
    sys.exit(main())
