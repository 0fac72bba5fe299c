#!/usr/bin/env python3
"""Runs the documentation's examples as a reader would type them.

Every ```sh block that follows a line `<!-- example: runs -->` in the given Markdown files
runs in a fresh empty folder with bash -e, with the built programs first on PATH. A
command line ending in `# prints: TEXT` must print TEXT as the last line of its standard
output. With --node TOOL.js, a command that starts with `zedividud-replay` (or with
`node --no-experimental-fetch zedividud-replay.js`, as the Node zip's README has it) runs
that Node build of the tool.

  run_examples.py --bin DIR [--bin DIR...] [--node TOOL.js] FILE.md...
"""
import argparse
import os
import re
import shlex
import subprocess
import sys
import tempfile

MARKER = "<!-- example: runs -->"


def examples(path):
    """(line number, lines) of each marked sh block of a Markdown file."""
    lines = open(path, encoding="utf-8").read().split("\n")
    found, i = [], 0
    while i < len(lines):
        if lines[i].strip() == MARKER:
            j = i + 1
            while j < len(lines) and not lines[j].strip():
                j += 1
            if j >= len(lines) or lines[j].strip() != "```sh":
                sys.exit(f"{path}:{i + 1}: the example marker is not followed by a ```sh block")
            k = j + 1
            while k < len(lines) and lines[k].strip() != "```":
                k += 1
            found.append((j + 1, lines[j + 1:k]))
            i = k
        i += 1
    return found


def as_script(lines, node_tool):
    """The block as a bash script that checks every `# prints:` line."""
    out, heredoc_end = [], None
    for line in lines:
        if heredoc_end is not None:
            out.append(line)
            if line == heredoc_end:
                heredoc_end = None
            continue
        heredoc = re.search(r"<<-?\s*'?\"?(\w+)'?\"?", line)
        if heredoc:
            heredoc_end = heredoc.group(1)
        for command in ("zedividud-replay ", "node --no-experimental-fetch zedividud-replay.js "):
            if node_tool and line.startswith(command):
                line = "node --no-experimental-fetch " + shlex.quote(node_tool) + " " + line[len(command):]
        expected = re.search(r"\s+#\s*prints:\s*(.*)$", line)
        if expected:
            command = line[: expected.start()]
            text = expected.group(1).strip()
            out.append(f"out=$({command})")
            out.append(f"want={shlex.quote(text)}")
            out.append('last=$(tail -n 1 <<<"$out"); [ "$last" = "$want" ] || '
                       '{ echo "expected: $want; got: $last" >&2; exit 1; }')
        else:
            out.append(line)
    return "\n".join(out) + "\n"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bin", action="append", default=[])
    parser.add_argument("--node")
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()
    env = dict(os.environ, PATH=os.pathsep.join([os.path.abspath(b) for b in args.bin] + [os.environ.get("PATH", "")]))
    failures = ran = 0
    for path in args.files:
        for line, block in examples(path):
            ran += 1
            with tempfile.TemporaryDirectory() as folder:
                run = subprocess.run(["bash", "-e", "-c", as_script(block, args.node)], cwd=folder, env=env,
                                     capture_output=True, text=True, timeout=300)
            if run.returncode != 0:
                failures += 1
                print(f"{path}:{line}: the example failed (status {run.returncode}):\n{run.stderr}{run.stdout}")
            else:
                print(f"{path}:{line}: ran as written")
    if ran == 0:
        sys.exit("no marked example found")
    sys.exit(1 if failures else 0)


main()
