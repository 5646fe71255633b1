#!/usr/bin/env python3
"""Runs the catalogue-start bench against buckets already served (see catalogue-start.sh)."""
import argparse
import datetime
import os
import re
import shutil
import statistics
import subprocess
import sys
import time

AUTOMATION = ('wait ToAddonsButton 600\ntap ToAddonsButton\n'
              'wait-text "Bench Item" 600\nquit\n')
CONSENT = 'tap-if AcceptButton 30\nwait ToAddonsButton 600\nquit\n'


def label(size):
    return "%dk" % (size // 1000) if size % 1000 == 0 else str(size)


def log_time(line):
    """The wall-clock time of a log line: "2027-01-01 02:46:43.123 info ..."."""
    stamp = datetime.datetime.strptime(line[:23], "%Y-%m-%d %H:%M:%S.%f")
    return stamp.timestamp()


def run_app(args, url, cache, data, script_text, tag):
    script = os.path.join(args.work, "run.automation")
    with open(script, "w") as out:
        out.write(script_text)
    log = os.path.join(args.work, "app-%s.log" % tag)
    if os.path.exists(log):
        os.remove(log)
    command = [args.app, "--headless", "--frame-stats", "--bucket-url", url, "--cache-dir", cache,
               "--data-dir", data, "--log-file", log, "--automation", script]
    with open(os.path.join(args.work, "app-%s.out" % tag), "w") as out:
        launched = time.time()
        process = subprocess.Popen(command, stdout=out, stderr=subprocess.STDOUT)
        _, status, usage = os.wait4(process.pid, 0)
        ended = time.time()
    process.returncode = os.waitstatus_to_exitcode(status)
    with open(log, encoding="utf-8", errors="replace") as inp:
        lines = inp.read().splitlines()
    if process.returncode != 0:
        sys.stderr.write("\n".join(lines[-30:]) + "\n")
        raise SystemExit("the app ended with %d (%s)" % (process.returncode, tag))
    quit_at = next(log_time(l) for l in lines if l.endswith("automation: quit"))
    stats = next(l for l in lines if "frame stats:" in l)
    longest = float(re.search(r"longest_ms=([0-9.]+)", stats).group(1))
    first = float(re.search(r"first_ms=([0-9.]+)", stats).group(1))
    cpu = float(re.search(r"longest_cpu_ms=([0-9.]+)", stats).group(1))
    return {
        "start_s": quit_at - launched,
        "exit_ms": max(0.0, (ended - quit_at) * 1000),
        "rss_mb": usage.ru_maxrss / 1024,
        "longest_ms": longest,
        "first_ms": first,
        "cpu_ms": cpu,
    }


def run_floor(args, url):
    target = os.path.join(args.work, "floor.json")
    started = time.monotonic()
    subprocess.run(["curl", "-sf", "-o", target, url], check=True)
    subprocess.run([args.floor, target], check=True, stdout=subprocess.DEVNULL)
    seconds = time.monotonic() - started
    os.remove(target)
    return seconds


def main():
    parser = argparse.ArgumentParser()
    for name in ("url", "www", "work", "app", "floor", "sizes"):
        parser.add_argument("--" + name, required=True)
    parser.add_argument("--runs", type=int, default=5)
    args = parser.parse_args()
    sizes = [int(s) for s in args.sizes.split()]
    data = os.path.join(args.work, "data")
    # Once: the consent choice, stored in the data folder, so the measured runs go straight on.
    run_app(args, "%s/b%d" % (args.url, sizes[0]), os.path.join(args.work, "cache-consent"), data,
            CONSENT, "consent")
    figures = []
    for size in sizes:
        url = "%s/b%d" % (args.url, size)
        index_url = url + "/v12/objectsList.json"
        cache = os.path.join(args.work, "cache-%d" % size)
        floors, cold, warm = [], [], []
        for run in range(args.runs):
            shutil.rmtree(cache, ignore_errors=True)
            floors.append(run_floor(args, index_url))
            cold.append(run_app(args, url, cache, data, AUTOMATION, "cold"))
            floors.append(run_floor(args, index_url))
            warm.append(run_app(args, url, cache, data, AUTOMATION, "warm"))
            sys.stderr.write(
                "%s run %d: floor %.3f/%.3f s, cold %.3f s (%.0f MB, frame %.1f ms, exit %.0f ms),"
                " warm %.3f s (%.0f MB, frame %.1f ms, exit %.0f ms)\n" %
                (label(size), run + 1, floors[-2], floors[-1], cold[-1]["start_s"],
                 cold[-1]["rss_mb"], cold[-1]["longest_ms"], cold[-1]["exit_ms"],
                 warm[-1]["start_s"], warm[-1]["rss_mb"], warm[-1]["longest_ms"],
                 warm[-1]["exit_ms"]))
        runs = cold + warm
        floor = statistics.median(floors)
        cold_s = statistics.median(r["start_s"] for r in cold)
        warm_s = statistics.median(r["start_s"] for r in warm)
        name = label(size)
        figures.append((name, [
            ("catalogue_start_%s_floor_s" % name, "%.3f" % floor, "s"),
            ("catalogue_start_%s_cold_s" % name, "%.3f" % cold_s, "s"),
            ("catalogue_start_%s_warm_s" % name, "%.3f" % warm_s, "s"),
            ("catalogue_start_%s_cold_vs_floor" % name, "%.2f" % (cold_s / floor), "ratio"),
            ("catalogue_start_%s_warm_vs_floor" % name, "%.2f" % (warm_s / floor), "ratio"),
            ("catalogue_start_%s_first_frame_ms" % name,
             "%.1f" % statistics.median(r["first_ms"] for r in runs), "ms"),
            ("catalogue_start_%s_longest_frame_cpu_ms" % name,
             "%.1f" % max(r["cpu_ms"] for r in runs), "ms"),
            ("catalogue_start_%s_longest_frame_ms" % name,
             "%.1f" % max(r["longest_ms"] for r in runs), "ms"),
            ("catalogue_start_%s_peak_rss_mb" % name, "%.0f" % max(r["rss_mb"] for r in runs),
             "MB"),
            ("catalogue_exit_%s_ms" % name,
             "%.0f" % statistics.median(r["exit_ms"] for r in runs), "ms"),
            ("catalogue_start_%s_vs_floor" % name, "%.2f" % (max(cold_s, warm_s) / floor),
             "ratio"),
        ]))
    # The largest catalogue last, its ratio (the worse of cold and warm) the headline.
    for _, lines in figures:
        for name, value, unit in lines:
            print("figure %s %s %s" % (name, value, unit))


if __name__ == "__main__":
    main()
