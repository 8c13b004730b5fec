"""What the scene generators (make-game-scene.py, make-work-scene.py) share: the repository's
root, whatever folder they run from, and their one way out:

    python3 scripts/make-X-scene.py [OUTPUT]     writes the scene (to scenes/X.json by default)
    python3 scripts/make-X-scene.py --check      exits 1, naming what differs, unless the
                                                 checked-in scenes/X.json is what it would write
"""
import json
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))


def in_root(relative):
    return os.path.join(ROOT, relative)


def differences(made, kept, path="", out=None, limit=10):
    """Up to `limit` lines "PATH: DESCRIPTION" where the two JSON values differ."""
    out = [] if out is None else out
    if len(out) >= limit:
        return out
    if isinstance(made, dict) and isinstance(kept, dict):
        for key in list(made) + [k for k in kept if k not in made]:
            where = f"{path}.{key}" if path else key
            if key not in kept:
                out.append(f"{where}: generated, not in the file")
            elif key not in made:
                out.append(f"{where}: in the file, not generated")
            else:
                differences(made[key], kept[key], where, out, limit)
            if len(out) >= limit:
                break
    elif isinstance(made, list) and isinstance(kept, list):
        for i, (a, b) in enumerate(zip(made, kept)):
            label = a.get("name") if isinstance(a, dict) and isinstance(a.get("name"), str) else None
            differences(a, b, f"{path}[{i}]" + (f" ({label})" if label else ""), out, limit)
            if len(out) >= limit:
                break
        if len(made) != len(kept) and len(out) < limit:
            out.append(f"{path}: {len(made)} entries generated, {len(kept)} in the file")
    elif made != kept or type(made) is not type(kept):
        out.append(f"{path}: generated {json.dumps(made)[:80]}, the file has {json.dumps(kept)[:80]}")
    return out


def write_or_check(scene, relative_path, argv):
    """Writes the scene as the game keeps it (JSON, one space an indent, a final newline), or with
    --check compares it with the checked-in file and exits 1 if they differ."""
    text = json.dumps(scene, indent=1) + "\n"
    args = argv[1:]
    if args == ["--check"]:
        path = in_root(relative_path)
        with open(path) as f:
            kept_text = f.read()
        if kept_text == text:
            print(f"{relative_path}: as generated")
            return
        print(f"{relative_path} is not what {os.path.basename(argv[0])} writes:", file=sys.stderr)
        found = differences(scene, json.loads(kept_text))
        for line in found or ["the same values, written differently (spacing, order or number format)"]:
            print("  " + line, file=sys.stderr)
        print(f"run python3 scripts/{os.path.basename(argv[0])} to write it again", file=sys.stderr)
        sys.exit(1)
    if len(args) > 1 or (args and args[0].startswith("-")):
        sys.exit(f"usage: python3 scripts/{os.path.basename(argv[0])} [--check | OUTPUT]")
    path = args[0] if args else in_root(relative_path)
    with open(path, "w") as f:
        f.write(text)
    print(path)
