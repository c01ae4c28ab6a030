#!/usr/bin/env python3
"""The closing table of `make bench`: each benchmark's figure, its goal and, where a peer was measured
in the same run, the ratio to it. Reads the JSON files the benchmarks wrote (one per executable)."""
import json
import sys
from pathlib import Path

# (benchmark name, what is read, goal text, limit, peer benchmark or None, peer limit as a ratio[, "at least"])
# A row ending in "at least" is within its goal when the figure is at or above the limit.
# "cpu_us": CPU time per iteration in microseconds; "real_ms": (manual) real time per iteration in
# milliseconds; "counter:<name>": a counter the benchmark sets. A peer is read the same way as its
# figure, so the ratio compares like with like.
GOALS = [
    ("BM_MachineFrameDuringBoardRun", "cpu_us", "board frame CPU <= 5 us", 5.0, None, None),
    ("BM_FrameDuringTrainRun", "cpu_us", "train frame CPU <= 5 us", 5.0, None, None),
    ("BM_FrameDuringPotCount", "cpu_us", "pot count frame CPU <= 5 us", 5.0, None, None),
    ("BM_DoubleUpLightFrame", "cpu_us", "double-up light frame CPU <= 5 us", 5.0, None, None),
    ("BM_WheelSpinFrame", "cpu_us", "wheel spin frame CPU <= 5 us", 5.0, None, None),
    ("BM_WidestWheelSpinFrame", "cpu_us", "360-segment wheel spin frame CPU <= 250 us", 250.0, None, None),
    ("BM_AttractShowFrame", "cpu_us", "attract show frame CPU <= 5 us", 5.0, None, None),
    ("BM_RenderGameMachineScene", "real_ms", "machine scene at 1080x1920 <= 2 x plain fill", None,
     "BM_PlainFillFrame", 2.0),
    ("BM_WholeHeadlessPlay", "cpu_us", "one headless play CPU <= 1 ms", 1000.0, None, None),
    ("AdapterFormPost", "cpu_us", "HTTP adapter <= 1.0 x bare libcurl", None, "BareCurlFormPost", 1.0),
    ("CpuPerDeliveredEvent", "counter:cpu_us_per_event", "realtime CPU per event <= 1.5 x bare read", None,
     "BM_BareSocketRead", 1.5),
    ("BM_StartToOnboardingFrame", "real_ms", "start to first onboarding frame <= 100 ms", 100.0, None, None),
    ("BM_TenMinutesAutomaticPlay", "counter:last_rss_MB", "resident memory after 10 min of play <= 60 MB", 60.0,
     None, None),
    ("BM_TenMinutesAutomaticPlay", "counter:growth_MB",
     "no growth after the first minute (tolerance 2 MB)", 2.0, None, None),
    ("BM_LongestFrameOnASlowDisk", "counter:longest_x_median",
     "longest frame of 10 min of play, 5 ms syncs <= 3 x median frame", 3.0, None, None),
    ("BM_LongestFrameOnASlowDisk", "counter:p999_x_median", "its 99.9th percentile frame, x median frame", None,
     None, None),
    ("BM_LongestFrameOnASlowDisk", "counter:main_thread_syncs", "no storage sync on the main thread", 0.0, None,
     None),
    ("BM_IdleMachineWindow", "counter:cpu_cores", "idle machine scene in a window <= 1.5 x a still SDL window", None,
     "BM_PlainSdlStillWindow", 1.5),
    ("BM_AppResidentMemory", "counter:last_rss_MB", "app binary's memory after a short play <= 60 MB", 60.0,
     None, None),
    ("BM_WheelGrantFlood", "counter:grants_per_s", "wheel grants keep up with 10,000 a second (>= 9,900)", 9900.0, None, None,
     "at least"),
    ("BM_WheelGrantFlood", "counter:peak_growth_MB", "memory growth under the grant flood <= 20 MB", 20.0, None,
     None),
    ("BM_WheelGrantFlood", "counter:probe_ms", "a grant sent during the flood handled <= 100 ms", 100.0, None,
     None),
]

TO_US = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}


def base_name(b):
    return b.get("run_name", b["name"]).split("/")[0]


def load(paths):
    """Every run of every benchmark, by benchmark name (arguments and repetitions included)."""
    runs = {}
    for path in paths:
        try:
            data = json.loads(Path(path).read_text())
        except (OSError, ValueError):
            continue
        for b in data.get("benchmarks", []):
            runs.setdefault(base_name(b), []).append(b)
    return runs


def value_of(b, what):
    unit = TO_US.get(b.get("time_unit", "ns"), 1.0)
    if what == "cpu_us":
        return b["cpu_time"] * unit
    if what == "real_ms":
        return b["real_time"] * unit / 1e3
    key = what.split(":", 1)[1]
    return float(b[key]) if key in b else None


def median(values):
    values = sorted(values)
    n = len(values)
    return values[n // 2] if n % 2 else (values[n // 2 - 1] + values[n // 2]) / 2


def figure(runs, name, what):
    """(value, note): the median over a benchmark's repetitions; for a benchmark with several cases
    (arguments), the worst case's median. value None: note says why there is none."""
    entries = runs.get(name, [])
    if not entries:
        return None, "not measured"
    errors = [b.get("error_message", "error") for b in entries if b.get("error_occurred")]
    cases = {}
    for b in entries:
        if b.get("error_occurred"):
            continue
        case = b.get("run_name", b["name"])
        slot = cases.setdefault(case, {"iterations": [], "median": None})
        value = value_of(b, what)
        if value is None:
            continue
        if b.get("run_type", "iteration") == "iteration":
            slot["iterations"].append(value)
        elif b.get("aggregate_name") == "median":
            slot["median"] = value
    medians = {}
    for case, slot in cases.items():
        if slot["iterations"]:
            medians[case] = median(slot["iterations"])
        elif slot["median"] is not None:
            medians[case] = slot["median"]
    if not medians:
        if errors:
            return None, "failed: " + errors[0]
        return None, f"ran without {what.split(':', 1)[-1]}"
    worst = max(medians, key=medians.get)
    note = f"worst of {len(medians)} cases: {worst}" if len(medians) > 1 else ""
    return medians[worst], note


def main():
    runs = load(sys.argv[1:])
    rows = []
    failed = 0
    for name, what, goal, limit, peer, ratio_limit, *kind in GOALS:
        value, note = figure(runs, name, what)
        unit = {"cpu_us": "us CPU", "real_ms": "ms"}.get(what, what.split(":", 1)[-1])
        if value is None:
            rows.append((name, note, goal, "", ""))
            continue
        peer_text, verdict = "", ""
        if peer:
            peer_value, peer_note = figure(runs, peer, what)
            if peer_value:
                ratio = value / peer_value
                peer_text = f"{ratio:.2f} x {peer} ({peer_value:.3f} {unit})"
                verdict = "ok" if ratio <= ratio_limit else "OVER"
            else:
                peer_text = f"{peer} {peer_note if peer_value is None else 'measured 0'}"
        elif limit is not None:
            within = value >= limit if kind == ["at least"] else value <= limit
            verdict = "ok" if within else ("UNDER" if kind == ["at least"] else "OVER")
        failed += verdict in ("OVER", "UNDER")
        figure_text = f"{value:.3f} {unit}" + (f" ({note})" if note else "")
        rows.append((name, figure_text, goal, peer_text, verdict))
    headers = ("benchmark", "figure", "goal", "peer ratio", "")
    widths = [max(len(str(r[i])) for r in rows + [headers]) for i in range(5)]
    line = lambda r: "  ".join(str(c).ljust(w) for c, w in zip(r, widths)).rstrip()
    print("\n== bench report")
    print(line(headers))
    print(line(tuple("-" * w for w in widths)))
    for r in rows:
        print(line(r))
    print(f"{failed} figure(s) outside their goal" if failed else "every measured figure within its goal")


if __name__ == "__main__":
    main()
