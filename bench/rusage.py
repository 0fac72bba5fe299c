#!/usr/bin/env python3
"""rusage.py STATS LOG COMMAND...: runs COMMAND with its output in LOG and writes
"WALL USER SYS MAXRSS_KB" for it to STATS. Exits with the command's status.

CPU seconds come from wait4, to the microsecond. The peak RSS comes from GNU time
(%M): a child forked from this interpreter would report the interpreter's own pages
as its peak, while GNU time is small (about 1 MB, below any run of the game). The CPU
figure includes GNU time's own, well under a millisecond."""
import os
import subprocess
import sys
import tempfile
import time

stats, log_path, command = sys.argv[1], sys.argv[2], sys.argv[3:]
with tempfile.NamedTemporaryFile("r") as rss, open(log_path, "wb") as log:
    start = time.monotonic()
    process = subprocess.Popen(["/usr/bin/time", "-q", "-f", "%M", "-o", rss.name] + command,
                               stdout=log, stderr=subprocess.STDOUT)
    _, wait_status, usage = os.wait4(process.pid, 0)
    wall = time.monotonic() - start
    peak = rss.read().strip().splitlines()[-1] if os.path.getsize(rss.name) else "0"
status = os.waitstatus_to_exitcode(wait_status)
with open(stats, "w") as out:
    out.write(f"{wall:.6f} {usage.ru_utime:.6f} {usage.ru_stime:.6f} {peak}\n")
sys.exit(status)
