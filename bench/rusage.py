#!/usr/bin/env python3
"""rusage.py STATS LOG COMMAND...: runs COMMAND with its output in LOG and writes
"WALL USER SYS MAXRSS_KB" for it to STATS (getrusage of the child, to the
microsecond). Exits with the command's status."""
import resource
import subprocess
import sys
import time

stats, log_path, command = sys.argv[1], sys.argv[2], sys.argv[3:]
with open(log_path, "wb") as log:
    start = time.monotonic()
    status = subprocess.call(command, stdout=log, stderr=subprocess.STDOUT)
    wall = time.monotonic() - start
usage = resource.getrusage(resource.RUSAGE_CHILDREN)
with open(stats, "w") as out:
    out.write(f"{wall:.6f} {usage.ru_utime:.6f} {usage.ru_stime:.6f} {usage.ru_maxrss}\n")
sys.exit(status)
