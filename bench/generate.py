#!/usr/bin/env python3
"""Writes the generated benchmark inputs into one folder.

    generate.py FOLDER [--small]

--small writes the same programs at sizes that run in a moment, for checking
that they load and answer correctly. Every program names the date whose
rules it is written for in its first line.
"""

import os
import sys

GOTO_DAY = "2024-02-22"  # GOTO, IF-THEN, WHILE-DO; no identifier rules

# An environment variable that is never set: conditions on it keep or drop
# whole sections of the prep source.
UNSET = "GLOMMERAX_BENCH_NEVER_SET"


def write(folder, name, lines):
    with open(os.path.join(folder, name), "w") as out:
        out.write("\n".join(lines) + "\n")


def jump_program(total_lines, jumps):
    """A loop of `jumps` GOTOs at the end of a program of `total_lines` lines.

    Line 2 jumps over the filler to the loop; each pass of the loop adds 1 to
    cell 1 and jumps back to the last filler line, after which the loop goes
    on. The filler is never run."""
    last_filler = total_lines - 3
    lines = [
        f"// jump: {jumps} GOTO jumps in a program of {total_lines} lines. Runs on {GOTO_DAY}.",
        f"GOTO {last_filler}",
    ]
    lines += ["ADD 1 TO CELL 2"] * (last_filler - 2)
    lines += [
        "ADD 1 TO CELL 1",
        f"IF CELL 1 < {jumps} THEN GOTO {last_filler}",
        "WRITE INTEGER CELL 1",
    ]
    assert len(lines) == total_lines
    return lines


def other_names(count):
    return [f"DECLARE {i} AS other{i}" for i in range(count)]


def names_cell_program(others, limit):
    return (
        [f"// names-cell: count through a name for a cell, {others} other names. Runs on {GOTO_DAY}."]
        + other_names(others)
        + [
            "DECLARE CELL 1 AS counter",
            f"WHILE counter < {limit} DO ADD 1 TO counter",
            "WRITE INTEGER counter",
        ]
    )


def names_chain_program(others, limit):
    return (
        [f"// names-chain: count through a chain of three names, {others} other names. Runs on {GOTO_DAY}."]
        + other_names(others)
        + [
            "DECLARE CELL 1 AS third",
            "DECLARE third AS second",
            "DECLARE second AS first",
            f"WHILE first < {limit} DO ADD 1 TO first",
            "WRITE INTEGER first",
        ]
    )


# The same three function-like macros for both preprocessors. Nested calls
# are expanded by rescanning in GLOMMERAX and by argument expansion in cpp.
MACROS = [
    ("sq", ["a"], "((a)*(a))"),
    ("sum", ["a", "b"], "(a+b)"),
    ("mx", ["a", "b"], "((a)>(b)?(a):(b))"),
]


def glx_body(params, body):
    for index, param in enumerate(params):
        body = body.replace(param, f"#{index}")
    return body


def prep_call(i):
    """One call with two levels of nested calls inside it."""
    return f"sum(sq({i % 97}),mx(sq({i % 89}),{i % 83}))"


def prep_sources(target_bytes, calls_per_line, section_every):
    """The GLOMMERAX source and the equivalent cpp source.

    Each text line is STOP followed by macro calls: the loader builds one STOP
    and ignores the rest, and the run ends at the first line. Every
    `section_every` lines the text alternates between a section whose
    condition holds and one whose condition fails and is dropped."""
    glx = [f"// prep: macro calls, nested calls and conditions. Runs on {GOTO_DAY}."]
    cpp = []
    for name, params, body in MACROS:
        glx.append(f"##:{name} {glx_body(params, body)}")
        cpp.append(f"#define {name}({','.join(params)}) {body}")
    size = 0
    line = 0
    while size < target_bytes:
        kept = (line // section_every) % 2 == 0
        glx.append(f"##~{UNSET}.~" if kept else f"##~(~{UNSET}.~).~")
        cpp.append(f"#ifndef {UNSET}" if kept else f"#ifdef {UNSET}")
        for _ in range(section_every):
            text = "STOP " + " ".join(prep_call(line * calls_per_line + k) for k in range(calls_per_line))
            glx.append(text)
            cpp.append(text)
            size += len(text) + 1
            line += 1
        glx.append("##.")
        cpp.append("#endif")
    return glx, cpp


def load_program(target_bytes):
    """STOP, then short instruction lines up to the size: the run ends at once."""
    lines = [f"// load: short lines up to {target_bytes} bytes. Runs on {GOTO_DAY}.", "STOP"]
    size = sum(len(text) + 1 for text in lines)
    i = 0
    while size < target_bytes:
        text = f"ADD {i % 10} TO CELL {i % 100}"
        lines.append(text)
        size += len(text) + 1
        i += 1
    return lines


FIT_DAY = "2027-01-10"  # no lower case, neither IF-THEN nor WHILE-DO


def fit_program(total_lines, distinct=False):
    """Names and forms that the fit day rejects, on every line after a STOP:
    loading it on its own day costs the loading alone, and fitting it to the
    fit day renames every name and rewrites every conditional and loop. The
    four kinds of line repeat, as lines of a real program do; with
    `distinct`, every line spells a number of its own, so that no line is
    spelled like another and every one is fitted and read back on its own."""
    lines = [f"// fit: {total_lines} lines to fit to {FIT_DAY}. Runs on {GOTO_DAY}.", "STOP",
             "DECLARE CELL 1 AS counter", "DECLARE CELL 2 AS total"]
    i = 0
    while len(lines) < total_lines:
        n = i // 4 + 5 if distinct else 5
        body = [f"ADD {n - 4} TO counter", f"IF counter > {n} THEN SUB 1 FROM counter",
                f"WHILE counter > {n + 95} DO SUB 1 FROM counter",
                f"COPY counter TO CELL {n - 3}" if distinct else "COPY counter TO total"]
        lines.append(body[i % len(body)])
        i += 1
    return lines


def days_program(total_lines):
    """Names and forms on every line after a STOP, for glommerax-days over a
    year: most days reject some of the names or forms, and a fit mends
    many of them."""
    names = ["counter", "total", "depth", "Row", "column", "acc"]
    lines = [f"// days: {total_lines} lines judged over 365 days. Runs on {GOTO_DAY}.", "STOP"]
    lines += [f"DECLARE CELL {i + 1} AS {name}" for i, name in enumerate(names)]
    forms = ["ADD {a} TO {n}", "IF {n} > {a} THEN SUB 1 FROM {m}",
             "WHILE {n} > {a} DO SUB 1 FROM {n}", "COPY {n} TO {m}",
             "DO ADD 1 TO {n} UNTIL {m} > {a}"]
    i = 0
    while len(lines) < total_lines:
        lines.append(forms[i % len(forms)].format(a=i % 97 + 1, n=names[i % len(names)],
                                                  m=names[(i // 5) % len(names)]))
        i += 1
    return lines


def million_programs(count):
    """`count` lines that add 1 to a cell, then one that writes it, and the
    same as Lua statements on a table: what loading a large program costs."""
    glx = [f"// million: {count} ADD lines. Runs on {GOTO_DAY}."]
    glx += ["ADD 1 TO CELL 1"] * count
    glx.append("WRITE INTEGER CELL 1")
    lua = [f"-- million: {count} statements that add 1 to a table entry", "local c = {0}"]
    lua += ["c[1] = c[1] + 1"] * count
    lua.append('io.write(c[1], " ")')
    return glx, lua


def main():
    # An option where the folder belongs is never taken for the name of a
    # folder to fill with a few hundred megabytes.
    if len(sys.argv) >= 2 and sys.argv[1] in ("-h", "--help"):
        print(__doc__)
        return
    if len(sys.argv) < 2 or sys.argv[1].startswith("-"):
        sys.exit(__doc__)
    folder = sys.argv[1]
    small = "--small" in sys.argv[2:]
    os.makedirs(folder, exist_ok=True)

    jumps = 1000 if small else 1000000
    write(folder, "jump-10.glx", jump_program(10, jumps))
    write(folder, "jump-10000.glx", jump_program(10000, jumps))

    limit = 1000 if small else 10000000
    write(folder, "names-cell.glx", names_cell_program(1000, limit))
    write(folder, "names-chain.glx", names_chain_program(1000, limit))

    glx, cpp = prep_sources(20000 if small else 10 << 20, calls_per_line=4, section_every=50)
    write(folder, "prep.glx", glx)
    write(folder, "prep.c", cpp)

    write(folder, "load-1mb.glx", load_program(20000 if small else 1 << 20))
    write(folder, "load-16mb.glx", load_program(320000 if small else 16 << 20))
    write(folder, "fit.glx", fit_program(20000 if small else 1000000))
    write(folder, "days.glx", days_program(2000 if small else 100000))
    write(folder, "fit-distinct.glx", fit_program(20000 if small else 1000000, distinct=True))

    glx, lua = million_programs(1000 if small else 1000000)
    write(folder, "million.glx", glx)
    write(folder, "million.lua", lua)


if __name__ == "__main__":
    main()
