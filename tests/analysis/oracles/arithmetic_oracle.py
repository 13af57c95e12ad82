"""Arithmetic, derivative, integral and average power with numpy and scipy.

Input: a.in and b.in (the same length), params.txt "dt K". Output: sum.out, difference.out,
product.out, quotient.out (a zero divisor repeats the previous quotient, 0 at the first sample),
derivative.out (numpy.diff per microsecond, 0 first), integral.out
(scipy.integrate.cumulative_trapezoid from 0) and power.out (the mean of the K products before each
sample, 0 below K).
"""
import sys
from pathlib import Path

import numpy as np
from scipy import integrate


def main(folder):
    folder = Path(folder)
    a = np.fromfile(folder / "a.in", dtype="<f8")
    b = np.fromfile(folder / "b.in", dtype="<f8")
    dt, k = folder.joinpath("params.txt").read_text().split()
    dt, k = float(dt), int(k)
    quotient = np.zeros_like(a)
    with np.errstate(divide="ignore", invalid="ignore"):
        plain = a / b
    for i in range(len(a)):
        quotient[i] = plain[i] if b[i] != 0 else (quotient[i - 1] if i > 0 else 0.0)
    derivative = np.concatenate(([0.0], np.diff(a) / dt / 1e6))
    integral = integrate.cumulative_trapezoid(a, dx=dt, initial=0)
    product = a * b
    power = np.zeros_like(a)
    means = np.convolve(product, np.ones(k), mode="full")[k - 1 : len(a) - 1] / k
    power[k:] = means
    for name, values in (("sum", a + b), ("difference", a - b), ("product", product),
                         ("quotient", quotient), ("derivative", derivative), ("integral", integral),
                         ("power", power)):
        values.astype("<f8").tofile(folder / (name + ".out"))


if __name__ == "__main__":
    main(sys.argv[1])
