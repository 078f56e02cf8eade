#!/usr/bin/python3
"""Reads a mail file with Python's email package and writes what a test checks:
  summary.txt  its headers as a mail program reads them (decoded), and a line a part: its
               depth, type, transfer encoding, disposition, file name and Content-ID
  N.bin        the decoded content of part N (N as in the summary)
  lines.txt    the longest line in bytes, and whether every line ends in CR LF
usage: mail_summary.py MAIL.eml OUTDIR"""

import email
import email.policy
import os
import sys


def main():
    mail_file, out = sys.argv[1], sys.argv[2]
    os.makedirs(out, exist_ok=True)
    raw = open(mail_file, "rb").read()
    lines = raw.split(b"\n")
    longest = max(len(l) for l in lines)
    crlf = all(l.endswith(b"\r") for l in lines[:-1]) and lines[-1] == b""
    with open(os.path.join(out, "lines.txt"), "w") as f:
        f.write("%d %s\n" % (longest, "crlf" if crlf else "bare-lf"))
    msg = email.message_from_bytes(raw, policy=email.policy.default)
    summary = []
    for name in ["From", "To", "Subject", "Date", "Message-ID", "MIME-Version"]:
        summary.append("%s: %s" % (name, msg.get(name, "(none)")))
    summary.append("defects: %d" % len(msg.defects))
    n = 0

    def walk(part, depth):
        nonlocal n
        index = n
        n += 1
        summary.append("%d %s%s cte=%s disposition=%s file=%s cid=%s" % (
            index, "  " * depth, part.get_content_type(),
            part.get("Content-Transfer-Encoding", "(none)"),
            part.get_content_disposition(), part.get_filename(), part.get("Content-ID")))
        if part.is_multipart():
            for p in part.iter_parts():
                walk(p, depth + 1)
        else:
            data = part.get_content()
            if isinstance(data, str):
                data = data.encode("utf-8")
            open(os.path.join(out, "%d.bin" % index), "wb").write(data)

    walk(msg, 0)
    with open(os.path.join(out, "summary.txt"), "w") as f:
        f.write("\n".join(summary) + "\n")


if __name__ == "__main__":
    main()
