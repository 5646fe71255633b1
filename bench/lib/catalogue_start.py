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
        "is_304": any(l.endswith("The catalogue index is unchanged (304)") for l in lines),
    }


def run_floor(args, url):
    target = os.path.join(args.work, "floor.json")
    started = time.monotonic()
    subprocess.run(["curl", "-sf", "-o", target, url], check=True)
    subprocess.run([args.floor, target], check=True, stdout=subprocess.DEVNULL)
    seconds = time.monotonic() - started
    os.remove(target)
    return seconds


def revalidate_floor_setup(args, url):
    """The index as a client that takes gzip has it (decoded) and the tag that came with it."""
    target = os.path.join(args.work, "revalidate.json")
    headers = subprocess.run(["curl", "-sf", "--compressed", "-D", "-", "-o", target, url],
                             check=True, capture_output=True, text=True).stdout
    tag = next((l.split(":", 1)[1].strip() for l in headers.splitlines()
                if l.lower().startswith("etag:")), "")
    if not tag:
        raise SystemExit("the bench's nginx sent no ETag for %s" % url)
    return target, tag


def run_revalidate_floor(args, url, cached, tag):
    """A conditional curl that gets a 304, plus the bare parse of the copy it confirms."""
    started = time.monotonic()
    code = subprocess.run(["curl", "-s", "--compressed", "-o", "/dev/null", "-w", "%{http_code}",
                           "-H", "If-None-Match: " + tag, url],
                          check=True, capture_output=True, text=True).stdout
    subprocess.run([args.floor, cached], check=True, stdout=subprocess.DEVNULL)
    seconds = time.monotonic() - started
    if code != "304":
        raise SystemExit("the conditional request got %s, not 304" % code)
    return seconds


def wire_bytes(args, since):
    """What the answers logged after offset `since` cost on the wire, and what the same answers
    would have cost without compression (each gzip body counted at its file's size)."""
    sent = identity = 0
    with open(args.access_log) as inp:
        inp.seek(since)
        for line in inp:
            uri, status, total, body, encoding = (line.split() + ["-"])[:5]
            sent += int(total)
            identity += int(total)
            if encoding == "gzip":
                path = re.sub(r"^/(b[0-9]+)/v12/items/[^/]+/", r"/\1/v12/shared/", uri)
                identity += os.path.getsize(args.www + path) - int(body)
    return sent, identity


def log_size(args):
    return os.path.getsize(args.access_log) if os.path.exists(args.access_log) else 0


def main():
    parser = argparse.ArgumentParser()
    for name in ("url", "www", "work", "app", "floor", "sizes", "access-log"):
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
        floors, cold, warm, revalidate_floors, wire = [], [], [], [], []
        cached_copy, tag = revalidate_floor_setup(args, index_url)
        for run in range(args.runs):
            shutil.rmtree(cache, ignore_errors=True)
            floors.append(run_floor(args, index_url))
            logged = log_size(args)
            cold.append(run_app(args, url, cache, data, AUTOMATION, "cold"))
            wire.append(wire_bytes(args, logged))
            floors.append(run_floor(args, index_url))
            revalidate_floors.append(run_revalidate_floor(args, index_url, cached_copy, tag))
            warm.append(run_app(args, url, cache, data, AUTOMATION, "warm"))
            if not warm[-1]["is_304"]:
                raise SystemExit("a warm start did not get its index revalidated with a 304")
            sys.stderr.write(
                "%s run %d: floor %.3f/%.3f s, cold %.3f s (%.0f MB, frame %.1f ms, exit %.0f ms),"
                " warm %.3f s (%.0f MB, frame %.1f ms, exit %.0f ms)\n" %
                (label(size), run + 1, floors[-2], floors[-1], cold[-1]["start_s"],
                 cold[-1]["rss_mb"], cold[-1]["longest_ms"], cold[-1]["exit_ms"],
                 warm[-1]["start_s"], warm[-1]["rss_mb"], warm[-1]["longest_ms"],
                 warm[-1]["exit_ms"]))
        runs = cold + warm
        os.remove(cached_copy)
        floor = statistics.median(floors)
        revalidate_floor = statistics.median(revalidate_floors)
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
            ("catalogue_revalidate_%s_floor_s" % name, "%.3f" % revalidate_floor, "s"),
            ("catalogue_revalidate_%s_vs_floor" % name, "%.2f" % (warm_s / revalidate_floor),
             "ratio"),
            ("catalogue_start_%s_identity_bytes" % name,
             "%d" % statistics.median(w[1] for w in wire), "bytes"),
            ("catalogue_start_gzip_%s_bytes" % name,
             "%d" % statistics.median(w[0] for w in wire), "bytes"),
            ("catalogue_start_%s_vs_floor" % name, "%.2f" % (max(cold_s, warm_s) / floor),
             "ratio"),
        ]))
    # The largest catalogue last, its ratio (the worse of cold and warm) the headline.
    for _, lines in figures:
        for name, value, unit in lines:
            print("figure %s %s %s" % (name, value, unit))


if __name__ == "__main__":
    main()
