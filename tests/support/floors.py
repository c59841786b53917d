#!/usr/bin/env python3
"""Checks that every folder of src/ includes only the floors below it, and
that no header includes itself round a circle. Prints each offence; exits 1
when there is one."""
import os
import re
import sys

# From the bottom up.
FLOORS = ["core", "lang", "day", "prep", "state", "interp", "parser", "driver", "reading",
          "fit", "check", "days", "lsp", "app"]
INCLUDE = re.compile(r'\s*#\s*include\s+"([^"]+)"')


def includes_of(source_root):
    graph = {}
    for folder, _, files in os.walk(source_root):
        for name in files:
            path = os.path.join(folder, name)
            relative = os.path.relpath(path, source_root)
            with open(path, encoding="utf-8", errors="replace") as text:
                graph[relative] = [(number, match.group(1))
                                   for number, line in enumerate(text, 1)
                                   for match in [INCLUDE.match(line)] if match]
    return graph


def offences(source_root):
    rank = {floor: index for index, floor in enumerate(FLOORS)}
    graph = includes_of(source_root)
    found = []
    for path, included in sorted(graph.items()):
        floor = path.split("/")[0]
        if floor not in rank:
            found.append(f"src/{path}: {floor}/ is no floor of the list")
            continue
        for number, target in included:
            target_floor = target.split("/")[0]
            if target_floor in rank and rank[target_floor] > rank[floor]:
                found.append(f"src/{path}:{number}: {floor}/ includes {target}, a floor above")
    # A circle among the files themselves, folders aside.
    state = {}

    def visit(path, trail):
        state[path] = "open"
        for _, target in graph.get(path, []):
            if target not in graph:
                continue
            if state.get(target) == "open":
                found.append("include circle: " + " -> ".join(trail[trail.index(target):] + [target]))
            elif target not in state:
                visit(target, trail + [target])
        state[path] = "done"

    for path in sorted(graph):
        if path not in state:
            visit(path, [path])
    return found


if __name__ == "__main__":
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "src")
    problems = offences(root)
    for problem in problems:
        print(problem)
    sys.exit(1 if problems else 0)
