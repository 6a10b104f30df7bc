#!/usr/bin/env python3
"""What the frame-time recorder costs a frame, measured by alternation.

Runs the frames program's full frame for S seconds, without the recorder and
with it preloaded, in alternated order (A B, B A, ...), reads each run's own
frame rate (the frames program counts its frames itself, with or without the
recorder), and prints with / without as the geometric mean of the rounds'
ratios with its 95 % interval, as compare gives B / A.

    recorder_cost.py FRAMES_PROGRAM RECORDER [ROUNDS [SECONDS]]

Run it on a display (DISPLAY, or under script/with-xvfb).
"""
import math
import os
import statistics
import subprocess
import sys
import tempfile

# Student's t at 97.5 % by degrees of freedom, for the 95 % interval.
T975 = [12.706, 4.303, 3.182, 2.776, 2.571, 2.447, 2.365, 2.306, 2.262, 2.228, 2.201, 2.179, 2.160, 2.145,
        2.131, 2.120, 2.110, 2.101, 2.093, 2.086, 2.080, 2.074, 2.069, 2.064, 2.060, 2.056, 2.052, 2.048,
        2.045, 2.042]


def t975(freedom):
    return T975[freedom - 1] if freedom <= len(T975) else 1.96 + 2.4 / freedom


def frames_per_second(frames_program, seconds, preload, swaps):
    environment = dict(os.environ)
    if preload:
        environment.update(LD_PRELOAD=preload, ROTAVEX_FRAME_TIMES=swaps)
    output = subprocess.run([frames_program, str(seconds), "full"], env=environment, check=True,
                            capture_output=True, text=True).stdout
    return float(next(line.split()[1] for line in output.splitlines() if line.startswith("fps ")))


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    frames_program, recorder = sys.argv[1], sys.argv[2]
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 20
    seconds = int(sys.argv[4]) if len(sys.argv) > 4 else 4
    logs = []
    with tempfile.TemporaryDirectory() as scratch:
        swaps = os.path.join(scratch, "swaps")
        for number in range(rounds):
            order = ("", recorder) if number % 2 == 0 else (recorder, "")
            fps = {preload: frames_per_second(frames_program, seconds, preload, swaps) for preload in order}
            logs.append(math.log(fps[recorder] / fps[""]))
            print(f"round {number + 1}: without {fps['']:.1f} fps, with {fps[recorder]:.1f} fps", file=sys.stderr)
    mean = statistics.fmean(logs)
    half = t975(rounds - 1) * statistics.stdev(logs) / math.sqrt(rounds)
    print(f"{rounds} rounds of {seconds} s: with / without the recorder {math.exp(mean):.4f}, "
          f"95 % interval {math.exp(mean - half):.4f} to {math.exp(mean + half):.4f}")


if __name__ == "__main__":
    main()
