#!/usr/bin/env python3
"""Fails on an #include from one folder of game/ to a folder above it.

The order of the folders, bottom to top, is the numbered list of game/README.md
(lines such as "3. `widgets`: ..."). Every include of a file of game/ must
name a file of its own folder or of a folder below it; a folder missing from
the list is an error too, so that a new folder is placed before it is used.
Prints one line per fault (file:line) and exits 1; silent with exit 0 when
every include points down.
"""
import os
import re
import sys

root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
game = os.path.join(root, "game")
include = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
layer_line = re.compile(r"^\s*\d+\.\s+`([a-z_]+)`")


def read_order():
    readme = os.path.join(game, "README.md")
    with open(readme, encoding="utf-8") as f:
        order = [m.group(1) for m in map(layer_line.match, f) if m]
    if not order:
        sys.exit(f"{readme}: no numbered list of folders (lines like '1. `base`: ...')")
    return order


def main():
    order = read_order()
    rank = {name: i for i, name in enumerate(order)}
    folders = sorted(d for d in os.listdir(game) if os.path.isdir(os.path.join(game, d)))
    faults = [f"game/{d}: folder not in the layer order of game/README.md" for d in folders if d not in rank]
    for d in folders:
        if d not in rank:
            continue
        for dirpath, _, names in os.walk(os.path.join(game, d)):
            for name in sorted(names):
                if not name.endswith((".h", ".hpp", ".cpp", ".cc")):
                    continue
                path = os.path.join(dirpath, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, text in enumerate(f, 1):
                        m = include.match(text)
                        if not m:
                            continue
                        target = m.group(1).split("/")[0]
                        if target in rank and rank[target] > rank[d]:
                            rel = os.path.relpath(path, root)
                            faults.append(f"{rel}:{number}: includes {m.group(1)}, but {target} is above {d}")
    for line in faults:
        print(line)
    if faults:
        print(f"{len(faults)} include(s) against the layer order " + " < ".join(order), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
