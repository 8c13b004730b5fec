#!/usr/bin/env python3
"""Compares the reports of the web build's headless runs (under node) with the native build's.

    python3 scripts/compare-web-reports.py NATIVE_DIR WEB_DIR [TOLERANCE] [--drifts NAME...]

Both folders as scripts/compare-reports.sh writes them. Every report must have the same keys,
texts and whole numbers; fractional numbers may differ by TOLERANCE (default 0.01: a hundredth
of a metre, a degree, a unit of money) at most. glibc's sinf and cosf (which gcc calls as one
sincosf) and musl's, in the wasm build, round the last bit differently for about one angle in
eighty; Bullet's rotation steps and the engine's and the wheels' quaternions take them every
step, and a long play carries the difference along. Nothing else differs: with musl's sincosf in
place of glibc's for the native build's Bullet and game, every report is the same. Prints each
report's largest difference; exits 1 when one is over the tolerance or differs in anything else.
A report named after --drifts may go over it (a long drive: the car's path carries the last-bit
differences along and grows them); it is printed, and must still have the same objects, texts
and whole numbers.
"""
import json
import pathlib
import sys


def walk(a, b, where, found):
    if isinstance(a, dict) and isinstance(b, dict):
        if a.keys() != b.keys():
            found.append((float("inf"), f"{where}: keys {sorted(set(a) ^ set(b))}"))
            return
        for k in a:
            if k != "profile":
                walk(a[k], b[k], f"{where}.{k}", found)
    elif isinstance(a, list) and isinstance(b, list):
        if len(a) != len(b):
            found.append((float("inf"), f"{where}: {len(a)} against {len(b)} items"))
            return
        for i, (x, y) in enumerate(zip(a, b)):
            walk(x, y, f"{where}[{i}]", found)
    elif isinstance(a, float) or isinstance(b, float):
        if isinstance(a, (int, float)) and isinstance(b, (int, float)) and not isinstance(a, bool):
            found.append((abs(a - b), where))
        else:
            found.append((float("inf"), f"{where}: {a!r} against {b!r}"))
    elif a != b:
        found.append((float("inf"), f"{where}: {a!r} against {b!r}"))


def main():
    args = sys.argv[1:]
    drifts = set(args[args.index("--drifts") + 1:]) if "--drifts" in args else set()
    args = args[:args.index("--drifts")] if "--drifts" in args else args
    native, web = pathlib.Path(args[0]), pathlib.Path(args[1])
    tolerance = float(args[2]) if len(args) > 2 else 1e-2
    status = 0
    for path in sorted(native.glob("*.json")):
        found = []
        try:
            walk(json.loads(path.read_text()), json.loads((web / path.name).read_text()), "", found)
        except (ValueError, FileNotFoundError) as e:
            found.append((float("inf"), str(e)))
        worst = max(found, default=(0.0, ""))
        ok = worst[0] <= tolerance or (path.stem in drifts and worst[0] != float("inf"))
        status |= not ok
        word = "same" if worst[0] == 0 else "near" if worst[0] <= tolerance else "drifts" if ok else "DIFFERS"
        print(f"{word} {path.stem}: largest difference "
              f"{worst[0]:.3g}{' at ' + worst[1] if worst[0] else ''}")
    sys.exit(status)


if __name__ == "__main__":
    main()
