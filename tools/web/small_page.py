#!/usr/bin/env python3
"""The page template as the page is sent: its scripts minified, its notes left out.

usage: small_page.py IN.html OUT.html TERSER...

Every page carries the template's own scripts, style and markup as they are, so what is
written there for a reader (notes, indentation, long names) is left out here: the scripts
go through terser (TERSER... is its command), the style and the markup lose their comments
and the indentation of their lines; all stays plain ASCII. The places the page builder fills
in (@NAME@) must come out as they went in, so that no place is made or lost in a script.
"""

import collections
import os
import re
import subprocess
import sys

# The page's scripts: the one that runs as the page opens, and its own, which it holds as data.
SCRIPT = re.compile(
    r'(<script(?: type="application/octet-stream" id="yulora-page")?>)\n(.*?)</script>', re.S)
STYLE = re.compile(r"<style>\n(.*?)</style>", re.S)
PLACE = re.compile(r"@[A-Z]+@")


def minified_script(text, terser):
    run = subprocess.run(terser + ["--compress", "--mangle", "--format", "ascii_only=true"],
                         input=text, capture_output=True, text=True, check=False)
    if run.returncode != 0:
        sys.exit("small_page.py: terser failed:\n" + run.stderr)
    return run.stdout.strip() + "\n"


def plain_style(text):
    text = re.sub(r"/\*.*?\*/", "", text, flags=re.S)
    return "".join(line.strip() + "\n" for line in text.splitlines() if line.strip())


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    page = open(sys.argv[1], encoding="utf-8").read()
    scripts, styles = SCRIPT.findall(page), STYLE.findall(page)
    if len(scripts) != 2 or not styles:
        sys.exit("small_page.py: the template should hold the page's two scripts and a style")

    out = SCRIPT.sub(lambda m: m.group(1) + "\n" + minified_script(m.group(2), sys.argv[3:]) +
                     "</script>", page)
    out = STYLE.sub(lambda m: "<style>\n" + plain_style(m.group(1)) + "</style>", out)
    out = re.sub(r"<!--.*?-->\n?", "", out, flags=re.S)
    if collections.Counter(PLACE.findall(out)) != collections.Counter(PLACE.findall(page)):
        sys.exit("small_page.py: minifying changed the template's places")
    # Plain ASCII, as the template is: a page read in another character set, or mailed as
    # ASCII text, is the same page.
    if not out.isascii():
        sys.exit("small_page.py: the minified page is not plain ASCII")

    with open(sys.argv[2] + ".new", "w", encoding="utf-8") as f:
        f.write(out)
    os.replace(sys.argv[2] + ".new", sys.argv[2])


if __name__ == "__main__":
    main()
