"""Window start-up against a bare Qt window under one Xvfb: each started
alternately, timed from just before it is spawned to its first complete
paint; prints medians, interquartile ranges and the ratio of medians."""
import os
import statistics
import subprocess
import sys
import time

build = sys.argv[1] if len(sys.argv) > 1 else "build/bench-startup"
runs = int(os.environ.get("RUNS", "30"))
display_read, display_write = os.pipe()
xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(display_write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                         "-noreset"],
                        pass_fds=(display_write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
os.close(display_write)
display = ":" + os.read(display_read, 16).decode().strip()
env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", LANG="C.UTF-8")


def timed(program):
    for attempt in range(3):  # Xvfb now and then refuses a first connection
        start = time.monotonic_ns()
        run = subprocess.run([os.path.join(build, "bench", program)], env=env, capture_output=True, text=True)
        if run.returncode == 0 and run.stdout.strip():
            return (int(run.stdout.strip().splitlines()[-1]) - start) / 1e6
        time.sleep(0.2)
    raise SystemExit("%s did not paint: %s" % (program, run.stderr[-500:]))


times = {"timed_window": [], "bare_window": []}
try:
    for _ in range(runs):
        for program in times:
            times[program].append(timed(program))
            time.sleep(0.05)
finally:
    xvfb.terminate()
for program, values in times.items():
    q = statistics.quantiles(values, n=4)
    print("%-12s median %.1f ms, interquartile range %.1f-%.1f ms over %d starts"
          % (program, statistics.median(values), q[0], q[2], len(values)))
print("ratio of medians (window / bare): %.3f"
      % (statistics.median(times["timed_window"]) / statistics.median(times["bare_window"])))
