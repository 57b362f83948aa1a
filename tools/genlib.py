"""Shared by the kernel generators: write the generated files, or with
--check regenerate them into a temporary folder and fail if any checked-in
file differs from what the generator writes today."""
import difflib
import os
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))


def emit(files):
    """files: {path relative to the repository root: text}."""
    if "--check" in sys.argv[1:]:
        sys.exit(check(files))
    for rel, text in files.items():
        path = os.path.join(ROOT, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)
        print("wrote", rel)


def check(files):
    stale = 0
    with tempfile.TemporaryDirectory() as tmp:
        for rel, text in files.items():
            fresh = os.path.join(tmp, rel)
            os.makedirs(os.path.dirname(fresh), exist_ok=True)
            with open(fresh, "w") as f:
                f.write(text)
            with open(fresh) as f:
                want = f.read()
            try:
                with open(os.path.join(ROOT, rel)) as f:
                    have = f.read()
            except FileNotFoundError:
                have = ""
            if have != want:
                stale += 1
                sys.stdout.writelines(difflib.unified_diff(
                    have.splitlines(True), want.splitlines(True), rel + " (checked in)", rel + " (generated)"))
    name = os.path.basename(sys.argv[0])
    print(f"{name}: {len(files) - stale} of {len(files)} generated files up to date")
    return 1 if stale else 0
