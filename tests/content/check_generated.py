#!/usr/bin/env python3
"""Regenerates content with a generator into a temporary folder and fails when any file it writes
differs from the committed copy under data/, so a level file, a layout or a generator changed
without its regenerated output is caught.

    python3 tests/content/check_generated.py tools/levels/make_gameplay.py data
"""
import difflib
import os
import subprocess
import sys
import tempfile


def main(generator, committed):
    with tempfile.TemporaryDirectory(prefix="axestorm-content-") as fresh:
        run = subprocess.run([sys.executable, generator, "--data", fresh], capture_output=True, text=True)
        if run.returncode != 0:
            sys.stderr.write("%s failed (exit %d):\n%s%s" % (generator, run.returncode, run.stdout, run.stderr))
            return 1
        written = sorted(os.path.relpath(os.path.join(d, f), fresh) for d, _, files in os.walk(fresh) for f in files)
        if not written:
            sys.stderr.write("%s wrote nothing into --data %s\n" % (generator, fresh))
            return 1
        stale = []
        for relative in written:
            ours = os.path.join(committed, relative)
            with open(os.path.join(fresh, relative)) as f:
                expected = f.readlines()
            if not os.path.exists(ours):
                stale.append("%s: not committed" % relative)
                continue
            with open(ours) as f:
                actual = f.readlines()
            if actual != expected:
                diff = list(difflib.unified_diff(actual, expected, "committed/" + relative, "generated/" + relative, n=2))
                stale.append("%s differs from what the generator writes:\n%s" % (relative, "".join(diff[:40])))
        for line in stale:
            sys.stderr.write(line + "\n")
        if stale:
            sys.stderr.write("run: python3 %s   and commit the files it writes\n" % os.path.relpath(generator))
            return 1
        print("%d files match %s" % (len(written), os.path.relpath(generator)))
        return 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.stderr.write("usage: check_generated.py GENERATOR DATA_DIR\n")
        sys.exit(2)
    sys.exit(main(sys.argv[1], sys.argv[2]))
