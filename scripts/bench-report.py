#!/usr/bin/env python3
"""The closing table of `make bench`: each benchmark's figure, its goal and, where a peer was measured
in the same run, the ratio to it. Reads the JSON files the benchmarks wrote (one per executable)."""
import json
import sys
from pathlib import Path

# (benchmark name, what is read, goal text, limit, peer benchmark or None, peer limit as a ratio)
# "cpu_us": CPU time per iteration in microseconds; "real_ms": (manual) real time per iteration in
# milliseconds; "counter:<name>": a counter the benchmark sets.
GOALS = [
    ("BM_MachineFrameDuringBoardRun", "cpu_us", "board frame CPU <= 5 us", 5.0, None, None),
    ("BM_FrameDuringTrainRun", "cpu_us", "train frame CPU <= 5 us", 5.0, None, None),
    ("BM_FrameDuringPotCount", "cpu_us", "pot count frame CPU <= 5 us", 5.0, None, None),
    ("BM_DoubleUpLightFrame", "cpu_us", "double-up light frame CPU <= 5 us", 5.0, None, None),
    ("BM_WheelSpinFrame", "cpu_us", "wheel spin frame CPU <= 5 us", 5.0, None, None),
    ("BM_AttractShowFrame", "cpu_us", "attract show frame CPU <= 5 us", 5.0, None, None),
    ("BM_RenderGameMachineScene", "real_ms", "machine scene at 1080x1920 <= 2 x plain fill", None,
     "BM_PlainFillFrame", 2.0),
    ("BM_WholeHeadlessPlay", "cpu_us", "one headless play CPU <= 1 ms", 1000.0, None, None),
    ("AdapterFormPost", "cpu_us", "HTTP adapter <= 1.0 x bare libcurl", None, "BareCurlFormPost", 1.0),
    ("CpuPerDeliveredEvent", "counter:cpu_us_per_event", "realtime CPU per event <= 1.5 x bare read", None,
     "BM_BareSocketRead", 1.5),
    ("BM_StartToOnboardingFrame", "real_ms", "start to first onboarding frame <= 100 ms", 100.0, None, None),
    ("BM_AppResidentMemory", "counter:last_rss_MB", "resident memory after play <= 60 MB", 60.0, None, None),
]

TO_US = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}


def load(paths):
    runs = {}
    for path in paths:
        try:
            data = json.loads(Path(path).read_text())
        except (OSError, ValueError):
            continue
        for b in data.get("benchmarks", []):
            if b.get("run_type", "iteration") != "iteration":
                continue
            name = b["name"].split("/")[0]
            runs.setdefault(name, []).append(b)
    return runs


def figure(runs, name, what):
    """The median figure of a benchmark's runs (a benchmark may be registered more than once)."""
    values = []
    for b in runs.get(name, []):
        unit = TO_US.get(b.get("time_unit", "ns"), 1.0)
        if what == "cpu_us":
            values.append(b["cpu_time"] * unit)
        elif what == "real_ms":
            values.append(b["real_time"] * unit / 1e3)
        elif what.startswith("counter:"):
            key = what.split(":", 1)[1]
            if key in b:
                values.append(float(b[key]))
    if not values:
        return None
    values.sort()
    return values[len(values) // 2]


def main():
    runs = load(sys.argv[1:])
    rows = []
    failed = 0
    for name, what, goal, limit, peer, ratio_limit in GOALS:
        value = figure(runs, name, what)
        unit = {"cpu_us": "us CPU", "real_ms": "ms"}.get(what, what.split(":", 1)[-1])
        if value is None:
            rows.append((name, "not measured", goal, "", ""))
            continue
        peer_text, verdict = "", ""
        if peer:
            peer_value = figure(runs, peer, what if not what.startswith("counter:") else "cpu_us")
            if peer_value:
                ratio = value / peer_value
                peer_text = f"{ratio:.2f} x {peer}"
                verdict = "ok" if ratio <= ratio_limit else "OVER"
            else:
                peer_text = f"{peer} not measured"
        elif limit is not None:
            verdict = "ok" if value <= limit else "OVER"
        failed += verdict == "OVER"
        rows.append((name, f"{value:.3f} {unit}", goal, peer_text, verdict))
    headers = ("benchmark", "figure", "goal", "peer ratio", "")
    widths = [max(len(str(r[i])) for r in rows + [headers]) for i in range(5)]
    line = lambda r: "  ".join(str(c).ljust(w) for c, w in zip(r, widths)).rstrip()
    print("\n== bench report")
    print(line(headers))
    print(line(tuple("-" * w for w in widths)))
    for r in rows:
        print(line(r))
    print(f"{failed} figure(s) over their goal" if failed else "every measured figure within its goal")


if __name__ == "__main__":
    main()
