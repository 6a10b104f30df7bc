#!/usr/bin/env python3
"""Which summary of a run's frame times should compare judge by?

Reads the frame times that `compare --keep-frame-times DIR --json FILE` kept,
one file of swap times a run, and for each summary of a run's frames prints
how far one round's B / A scatters (the standard deviation of its logarithm,
in percent) and B - A in milliseconds with its 95 % interval, for frames
counted from a warm-up on, over a span no longer than a given length.

    frame_study.py [--from S] [--span S] RECORD DIR [RECORD DIR ...]

Several records pool their rounds (one condition measured in parts). The
frame times are recomputed here from the raw swap times, apart from the
measuring program's own code.
"""
import argparse
import array
import json
import math
import os
import statistics
import sys

# Student's t at 97.5 % by degrees of freedom, for the 95 % interval.
T975 = [12.706, 4.303, 3.182, 2.776, 2.571, 2.447, 2.365, 2.306, 2.262, 2.228, 2.201, 2.179, 2.160, 2.145,
        2.131, 2.120, 2.110, 2.101, 2.093, 2.086, 2.080, 2.074, 2.069, 2.064, 2.060, 2.056, 2.052, 2.048,
        2.045, 2.042]


def t975(freedom):
    return T975[freedom - 1] if freedom <= len(T975) else 1.96 + 2.4 / freedom


def frame_times(path, counted_from, span):
    """The frame times (ms) of a run, from swap to swap, for swaps in [counted_from, counted_from + span) s."""
    swaps = array.array("Q")
    with open(path, "rb") as f:
        swaps.frombytes(f.read())
    start = swaps[0]
    frames = []
    for k in range(1, len(swaps)):
        since = (swaps[k] - start) / 1e9
        if since >= counted_from + span:
            break
        if since >= counted_from:
            frames.append((swaps[k] - swaps[k - 1]) / 1e6)
    return frames


def nearest_rank(ordered, percent):
    rank = max(1, math.ceil(percent * len(ordered) / 100 - 1e-9))
    return ordered[rank - 1]


def trimmed_mean(ordered, cut):
    n = int(len(ordered) * cut)
    kept = ordered[n:len(ordered) - n]
    return sum(kept) / len(kept)


SUMMARIES = {
    "mean": lambda f: sum(f) / len(f),
    "median": lambda f: nearest_rank(f, 50),
    "10% trimmed mean": lambda f: trimmed_mean(f, 0.10),
    "25th percentile": lambda f: nearest_rank(f, 25),
    "10th percentile": lambda f: nearest_rank(f, 10),
    "5th percentile": lambda f: nearest_rank(f, 5),
    "minimum": lambda f: f[0],
}


def interval(values):
    mean = statistics.fmean(values)
    if len(values) < 2:
        return mean, float("nan")
    return mean, t975(len(values) - 1) * statistics.stdev(values) / math.sqrt(len(values))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--from", dest="counted_from", type=float, default=1.0)
    parser.add_argument("--span", type=float, default=1e9)
    parser.add_argument("pairs", nargs="+", help="RECORD DIR ...")
    args = parser.parse_args()
    if len(args.pairs) % 2:
        sys.exit("frame_study: records and folders come in pairs")
    per_round = {name: [] for name in SUMMARIES}  # (A, B) of each round
    for record_path, folder in zip(args.pairs[::2], args.pairs[1::2]):
        record = json.load(open(record_path))
        for number in range(1, len(record["rounds_measured"]) + 1):
            both = []
            for side in "AB":
                ordered = sorted(frame_times(os.path.join(folder, f"round-{number}-{side}.swaps"),
                                             args.counted_from, args.span))
                both.append({name: summary(ordered) for name, summary in SUMMARIES.items()})
            for name in SUMMARIES:
                per_round[name].append((both[0][name], both[1][name]))
    rounds = len(per_round["mean"])
    print(f"{rounds} rounds, frames from {args.counted_from:g} s on, spans of at most {args.span:g} s")
    print(f"{'summary':18} {'A (ms)':>8} {'B (ms)':>8} {'scatter %':>10} {'B - A (ms)':>11} {'+-':>7}"
          f" {'B / A':>7}")
    for name, pairs in per_round.items():
        logs = [math.log(b / a) for a, b in pairs]
        difference, half = interval([b - a for a, b in pairs])
        print(f"{name:18} {statistics.median(a for a, _ in pairs):8.4f} {statistics.median(b for _, b in pairs):8.4f}"
              f" {100 * statistics.stdev(logs):10.2f} {difference:11.4f} {half:7.4f}"
              f" {math.exp(statistics.fmean(logs)):7.4f}")


if __name__ == "__main__":
    main()
