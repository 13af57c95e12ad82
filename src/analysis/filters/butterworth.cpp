#include "analysis/filters/butterworth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <numbers>

namespace vk::analysis::filters {

namespace {

using Complex = std::complex<double>;
using std::numbers::pi;

// Zeros, poles and gain of a transfer function.
struct Zpk {
    std::vector<Complex> z, p;
    double k = 1;
};

// Poles of the analog prototype of order n, cut-off 1 rad/s.
std::vector<Complex> prototypePoles(int n) {
    std::vector<Complex> p;
    for (int m = -n + 1; m < n; m += 2)
        p.push_back(-std::exp(Complex(0, pi * m / (2.0 * n))));
    return p;
}

Complex product(const std::vector<Complex>& v, Complex shift, double sign) {
    Complex r = 1;
    for (const Complex& x : v)
        r *= shift + sign * x;
    return r;
}

Zpk lowPass(const std::vector<Complex>& proto, double wo) {
    Zpk a;
    for (const Complex& p : proto)
        a.p.push_back(p * wo);
    a.k = std::pow(wo, static_cast<double>(proto.size()));
    return a;
}

Zpk highPass(const std::vector<Complex>& proto, double wo) {
    Zpk a;
    for (const Complex& p : proto)
        a.p.push_back(wo / p);
    a.z.assign(proto.size(), Complex(0, 0));
    a.k = std::real(1.0 / product(proto, 0, -1.0));
    return a;
}

Zpk bandPass(const std::vector<Complex>& proto, double wo, double bw) {
    Zpk a;
    for (const Complex& p : proto) {
        const Complex lp = p * bw / 2.0;
        const Complex root = std::sqrt(lp * lp - wo * wo);
        a.p.push_back(lp + root);
        a.p.push_back(lp - root);
    }
    a.z.assign(proto.size(), Complex(0, 0));
    a.k = std::pow(bw, static_cast<double>(proto.size()));
    return a;
}

Zpk bandStop(const std::vector<Complex>& proto, double wo, double bw) {
    Zpk a;
    for (const Complex& p : proto) {
        const Complex hp = (bw / 2.0) / p;
        const Complex root = std::sqrt(hp * hp - wo * wo);
        a.p.push_back(hp + root);
        a.p.push_back(hp - root);
    }
    for (std::size_t i = 0; i < proto.size(); ++i) {
        a.z.push_back(Complex(0, wo));
        a.z.push_back(Complex(0, -wo));
    }
    a.k = std::real(1.0 / product(proto, 0, -1.0));
    return a;
}

// The bilinear transform s = fs2 (z - 1) / (z + 1); zeros at infinity go to z = -1.
Zpk bilinear(const Zpk& a, double fs2) {
    Zpk d;
    for (const Complex& z : a.z)
        d.z.push_back((fs2 + z) / (fs2 - z));
    for (const Complex& p : a.p)
        d.p.push_back((fs2 + p) / (fs2 - p));
    d.z.resize(d.p.size(), Complex(-1, 0));
    d.k = a.k * std::real(product(a.z, fs2, -1.0) / product(a.p, fs2, -1.0));
    return d;
}

// Roots in conjugate pairs (upper half-plane member first) and real roots, each pair or real root
// becoming one factor of a section.
struct Roots {
    std::vector<Complex> pairs; // one member of each conjugate pair
    std::vector<double> reals;
};

Roots split(const std::vector<Complex>& roots) {
    constexpr double kRealTolerance = 1e-12;
    Roots r;
    for (const Complex& x : roots) {
        if (std::abs(x.imag()) <= kRealTolerance * std::max(1.0, std::abs(x)))
            r.reals.push_back(x.real());
        else if (x.imag() > 0)
            r.pairs.push_back(x);
    }
    // Nearest the unit circle last, so that the sharpest sections run last.
    std::sort(r.pairs.begin(), r.pairs.end(), [](Complex a, Complex b) { return std::abs(a) < std::abs(b); });
    std::sort(r.reals.begin(), r.reals.end());
    return r;
}

// Factors z^2 + c1 z + c2 of the roots: real roots two by two, then the conjugate pairs; a last odd
// real root gives the first-order factor z + c1 (c2 = 0) at the front.
using Factor = std::pair<double, double>;

std::vector<Factor> factors(const std::vector<Complex>& roots) {
    const Roots r = split(roots);
    std::vector<Factor> f;
    if (r.reals.size() % 2 == 1) f.emplace_back(-r.reals.back(), 0.0);
    for (std::size_t i = 0; i + 1 < r.reals.size(); i += 2)
        f.emplace_back(-(r.reals[i] + r.reals[i + 1]), r.reals[i] * r.reals[i + 1]);
    for (const Complex& c : r.pairs)
        f.emplace_back(-2 * c.real(), std::norm(c));
    return f;
}

// One section per denominator factor, each with a numerator factor of the same order (as many
// real zeros as real poles, so the first-order factors match), the gain spread evenly.
std::vector<Section> sections(const Zpk& d) {
    const std::vector<Factor> num = factors(d.z);
    const std::vector<Factor> den = factors(d.p);
    std::vector<Section> s(den.size());
    const double per = s.empty() ? 1.0 : std::pow(std::abs(d.k), 1.0 / static_cast<double>(s.size()));
    for (std::size_t i = 0; i < den.size(); ++i) {
        const Factor z = i < num.size() ? num[i] : Factor{0.0, 0.0};
        s[i] = Section{per, per * z.first, per * z.second, den[i].first, den[i].second};
    }
    if (d.k < 0 && !s.empty()) {
        s[0].b0 = -s[0].b0;
        s[0].b1 = -s[0].b1;
        s[0].b2 = -s[0].b2;
    }
    return s;
}

// Every sample through the N sections in turn (direct form I, zero initial state). The
// sections' recursions are independent chains that the processor overlaps, and in each only
// y[n-1] -> a1 y[n-1] -> y[n] waits on the previous output.
template <std::size_t N> void cascade(std::span<const Section> sections, std::span<double> x) {
    std::array<Section, N> s;
    std::copy_n(sections.begin(), N, s.begin());
    std::array<double, N> x1{}, x2{}, y1{}, y2{};
    for (double& v : x) {
        double in = v;
        // Unrolled, so that the states stay in registers.
#pragma GCC unroll 8
        for (std::size_t k = 0; k < N; ++k) {
            const double early = s[k].b0 * in + s[k].b1 * x1[k] + s[k].b2 * x2[k] - s[k].a2 * y2[k];
            const double out = early - s[k].a1 * y1[k];
            x2[k] = x1[k];
            x1[k] = in;
            y2[k] = y1[k];
            y1[k] = out;
            in = out;
        }
        v = in;
    }
}

bool validCutoff(double f, double sampleRate) {
    return std::isfinite(f) && f > 0 && f < sampleRate / 2;
}

} // namespace

std::optional<Refusal> designRefusal(int filterType, int order, double lowHz, double highHz,
                                     double sampleRate) {
    if (filterType < type::LowPass || filterType > type::BandStop) return std::nullopt;
    if (order < kMinOrder || order > kMaxOrder) return Refusal::Order;
    if (!(sampleRate > 0) || !std::isfinite(sampleRate)) return Refusal::Cutoff;
    if (filterType != type::HighPass && !validCutoff(lowHz, sampleRate)) return Refusal::Cutoff;
    if (filterType != type::LowPass && !validCutoff(highHz, sampleRate)) return Refusal::Cutoff;
    if (isBand(filterType) && !(lowHz < highHz)) return Refusal::Band;
    return std::nullopt;
}

std::vector<Section> design(int filterType, int order, double lowHz, double highHz, double sampleRate) {
    if (designRefusal(filterType, order, lowHz, highHz, sampleRate)) return {};
    if (filterType < type::LowPass || filterType > type::BandStop) return {};
    const double fs2 = 2 * sampleRate;
    // Prewarped analog edges (rad/s).
    const auto warp = [&](double f) { return fs2 * std::tan(pi * f / sampleRate); };
    const auto proto = prototypePoles(order);
    Zpk analog;
    switch (filterType) {
    case type::LowPass:
        analog = lowPass(proto, warp(lowHz));
        break;
    case type::HighPass:
        analog = highPass(proto, warp(highHz));
        break;
    default: {
        const double w1 = warp(lowHz), w2 = warp(highHz);
        const double wo = std::sqrt(w1 * w2), bw = w2 - w1;
        analog = filterType == type::BandPass ? bandPass(proto, wo, bw) : bandStop(proto, wo, bw);
        break;
    }
    }
    return sections(bilinear(analog, fs2));
}

void run(std::span<const Section> sections, std::span<double> x) {
    switch (sections.size()) {
    case 0:
        return;
    case 1:
        return cascade<1>(sections, x);
    case 2:
        return cascade<2>(sections, x);
    case 3:
        return cascade<3>(sections, x);
    case 4:
        return cascade<4>(sections, x);
    case 5:
        return cascade<5>(sections, x);
    default:
        // Longer cascades, five sections at a time.
        cascade<5>(sections.first(5), x);
        return run(sections.subspan(5), x);
    }
}

} // namespace vk::analysis::filters
