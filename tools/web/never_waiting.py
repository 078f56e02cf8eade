#!/usr/bin/env python3
"""Names the functions of the page's program that are never on the stack while it waits.

usage: never_waiting.py PROGRAM.wat LIST WAIT_IMPORT...

The page's program waits (for the tap, for the wall clock, for a file's sync) by unwinding
its stack and winding it up again; every function that may be on the stack then pays for it
in size. Left alone, the build counts every function with a call through a pointer as one:
most of the libraries. Here the program's text (its functions, before that instrumenting,
as wasm-dis prints them) is walked from the imports that wait back to their callers, with
these rules, each of which only ever counts a function in:

- a call through a pointer (or through the JavaScript that catches exceptions, invoke_SIG)
  may reach any function of the table with that call's type;
- a function of the C and C++ libraries never calls the program's own code, save the ones
  whose name shows it (a template over one of the program's types, std::function's
  calls), so its own calls through pointers lead nowhere that waits.

The list is every function the plain rule would have instrumented that these rules leave
out. A name with a character the list cannot hold as such ('.', '#', '?', '*') is given
with '*' in its place, and only if that pattern matches no function that may wait.
"""

import os
import re
import sys

NAME = r"\$([^\s)]+)"
VALUE_TYPES = {"i": "i32", "j": "i64", "f": "f32", "d": "f64"}


def matches(name, pattern):
    """As the list's patterns match: '*' stands for any run of characters, nothing else."""
    return re.fullmatch(".*".join(map(re.escape, pattern.split("*"))), name, re.S) is not None


def unescaped(name):
    return re.sub(r"\\([0-9a-f]{2})", lambda m: chr(int(m.group(1), 16)), name)


def signature(text):
    params, results = [], []
    for p in re.findall(r"\(param ([^)]*)\)", text):
        words = p.split()
        params += words[1:] if words[0].startswith("$") else words
    for r in re.findall(r"\(result ([^)]*)\)", text):
        results += r.split()
    return tuple(params), tuple(results)


class Program:
    def __init__(self, lines):
        self.types = {}  # type name -> signature
        self.sig = {}  # function -> signature
        self.imports = set()
        self.direct = {}  # function -> functions it calls
        self.through = {}  # function -> signatures it calls through a pointer
        self.indirect = {}  # function -> whether it calls through a pointer at all
        self.table = set()
        current = None
        for line in lines:
            m = re.match(r" \(type " + NAME + r" \(func(.*)\)\)$", line)
            if m:
                self.types[m.group(1)] = signature(m.group(2))
                continue
            m = re.match(r' \(import "[^"]*" "[^"]*" \(func ' + NAME + "(.*)$", line)
            if m:
                self.imports.add(m.group(1))
                self.sig[m.group(1)] = signature(m.group(2))
                continue
            m = re.match(r" \(func " + NAME + "(.*)$", line)
            if m:
                current = m.group(1)
                self.sig[current] = signature(m.group(2))
                self.direct[current] = set()
                self.through[current] = set()
                self.indirect[current] = False
                continue
            m = re.match(r" \(elem .*?\(i32\.const \d+\) (.*)\)$", line)
            if m:
                self.table.update(re.findall(NAME, m.group(1)))
                continue
            if current is None:
                continue
            for callee in re.findall(r"\(call " + NAME, line):
                if callee.startswith("invoke_"):
                    code = callee[len("invoke_"):]
                    result = () if code[0] == "v" else (VALUE_TYPES[code[0]],)
                    self.through[current].add((tuple(VALUE_TYPES[c] for c in code[1:]), result))
                    self.indirect[current] = True
                else:
                    self.direct[current].add(callee)
            for t in re.findall(r"\(call_indirect (?:\$\S+ )?\(type " + NAME + r"\)", line):
                self.through[current].add(self.types[t])
                self.indirect[current] = True
        if not self.direct:
            sys.exit("never_waiting.py: no functions in the program's text")

    def callers(self, edges):
        back = {}
        for f, callees in edges.items():
            for g in callees:
                back.setdefault(g, set()).add(f)
        return back


def reached(back, seeds):
    found, todo = set(seeds), list(seeds)
    while todo:
        for f in back.get(todo.pop(), ()):
            if f not in found:
                found.add(f)
                todo.append(f)
    return found


def library(name):
    n = unescaped(name)
    if "yulora" in n or "main" in n or "__function::" in n:
        return False
    # The JavaScript's way into the table, and functions merged from several.
    return not n.startswith(("legalstub$", "dynCall", "byn$"))


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    program = Program(open(sys.argv[1], encoding="utf-8"))
    wait_imports = sys.argv[3:]
    waits = {i for i in program.imports if any(matches(i, w) for w in wait_imports)}
    if not waits:
        sys.exit("never_waiting.py: the program imports none of " + " ".join(wait_imports))

    by_signature = {}
    for f in program.table:
        by_signature.setdefault(program.sig[f], set()).add(f)
    edges = {}
    for f in program.direct:
        if library(f):
            continue
        edges[f] = set(program.direct[f])
        for s in program.through[f]:
            edges[f] |= by_signature.get(s, set())
    may_wait = reached(program.callers(edges), waits) - program.imports

    # What the plain rule instruments: a call through a pointer or to an import that waits
    # (invoke_SIG among them), and every direct caller of one.
    plain_seeds = {f for f in program.direct if program.indirect[f]}
    plain_seeds |= waits | {i for i in program.imports if i.startswith("invoke_")}
    plain = reached(program.callers(program.direct), plain_seeds) - program.imports

    names = {f: unescaped(f) for f in program.direct}
    waiting_names = [names[f] for f in may_wait]
    listed = []
    for f in sorted(plain - may_wait, key=lambda f: names[f]):
        name = names[f]
        if re.search(r"[.#?*]", name):
            pattern = re.sub(r"[.#?*]", "*", name)
            if any(matches(w, pattern) for w in waiting_names):
                continue
            name = pattern
        listed.append(name + "\n")
    with open(sys.argv[2] + ".new", "w", encoding="utf-8") as out:
        out.writelines(listed)
    os.replace(sys.argv[2] + ".new", sys.argv[2])


if __name__ == "__main__":
    main()
