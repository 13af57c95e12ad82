"""Times the analysis benchmarks beside their Python references in the same run.

    /usr/bin/python3 bench/analysis_vs_python.py build/bench_analysis_compute

Goals: the 65536-point spectrum within 1.0x numpy.fft's time (numpy.fft.fft alone), the order-5
Butterworth over 100000 points within 1.0x scipy.signal.lfilter's, the average power over 100000
points with K = 10000 under 1 ms. Exits 1 when a goal is missed.
"""
import json
import subprocess
import sys
import timeit

import numpy as np
from scipy import signal


def best(statement, number):
    return min(timeit.repeat(statement, number=number, repeat=7)) / number


def main(binary):
    run = subprocess.run([binary, "--benchmark_format=json", "--benchmark_min_time=0.1",
                          "--benchmark_repetitions=7"], check=True, capture_output=True, text=True)
    ours = {}  # the best repetition of each, in seconds (as timeit's best below)
    for b in json.loads(run.stdout)["benchmarks"]:
        if b.get("run_type") == "iteration":
            ours[b["run_name"]] = min(ours.get(b["run_name"], float("inf")), b["real_time"] * 1e-6)

    x = np.sin(0.001 * np.arange(65536)) + 0.25 * np.sin(0.37 * np.arange(65536))
    y = np.sin(0.001 * np.arange(100000)) + 0.25 * np.sin(0.37 * np.arange(100000))
    b, a = signal.butter(5, 1000, btype="lowpass", fs=1e6)
    numpy_fft = best(lambda: np.fft.fft(x), 50)
    scipy_lfilter = best(lambda: signal.lfilter(b, a, y), 20)

    rows = [
        ("spectrum 65536 points", ours["BM_Spectrum65536"], numpy_fft, "numpy.fft.fft"),
        ("Butterworth order 5, 100000 points", ours["BM_ButterworthOrder5"], scipy_lfilter,
         "scipy.signal.lfilter"),
    ]
    failed = False
    for name, mine, ref, ref_name in rows:
        ratio = mine / ref
        failed |= ratio > 1.0
        print(f"{name}: {mine * 1e6:9.1f} us, {ref_name} {ref * 1e6:9.1f} us, ratio {ratio:.2f} "
              f"(goal <= 1.00) {'met' if ratio <= 1.0 else 'MISSED'}")
    power = ours["BM_AveragePower"]
    failed |= power >= 1e-3
    print(f"average power 100000 points, K = 10000: {power * 1e6:9.1f} us (goal < 1000 us) "
          f"{'met' if power < 1e-3 else 'MISSED'}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
