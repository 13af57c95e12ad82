/*
 * Computes bin magnitudes with FFTW. binMagnitudes takes the lock, gets the plan for the size from
 * planFor, fills that plan's input buffer, executes, and reads the output buffer before the lock
 * is released; planFor must be called with the lock held.
 */
#include "analysis/fft/fftw_plans.h"

#include <algorithm>
#include <cmath>
#include <fftw3.h>
#include <map>
#include <memory>
#include <mutex>

namespace vk::analysis::fft {

namespace {

struct FftwFree {
    void operator()(void* p) const { fftw_free(p); }
};
struct PlanDestroy {
    void operator()(fftw_plan p) const { fftw_destroy_plan(p); }
};

// A plan with the aligned buffers it was made for.
struct SizedPlan {
    // The member order matters: plan is initialised last, from both buffers, and destroyed first,
    // before they are freed.
    std::unique_ptr<double, FftwFree> in;
    std::unique_ptr<fftw_complex, FftwFree> out;
    std::unique_ptr<std::remove_pointer_t<fftw_plan>, PlanDestroy> plan;

    explicit SizedPlan(std::size_t n)
        : in(static_cast<double*>(fftw_malloc(sizeof(double) * n))),
          out(static_cast<fftw_complex*>(fftw_malloc(sizeof(fftw_complex) * (n / 2 + 1)))),
          plan(fftw_plan_dft_r2c_1d(static_cast<int>(n), in.get(), out.get(), FFTW_ESTIMATE)) {}
};

// The planner is not reentrant and the buffers are shared: one lock for both.
std::mutex& planLock() {
    static std::mutex m;
    return m;
}

SizedPlan& planFor(std::size_t n) {
    static std::map<std::size_t, std::unique_ptr<SizedPlan>> plans;
    auto& p = plans[n];
    if (!p) p = std::make_unique<SizedPlan>(n);
    return *p;
}

} // namespace

std::vector<double> binMagnitudes(std::span<const double> samples, std::span<const double> weights,
                                  double scale) {
    const std::size_t n = samples.size();
    std::vector<double> m(n / 2);
    if (n < 2) return m;
    std::lock_guard lock(planLock());
    SizedPlan& p = planFor(n);
    double* in = p.in.get();
    // Weights of another count than n are ignored, and the samples go in unweighted.
    if (weights.size() == n)
        for (std::size_t i = 0; i < n; ++i)
            in[i] = samples[i] * weights[i];
    else
        std::copy(samples.begin(), samples.end(), in);
    fftw_execute(p.plan.get());
    const fftw_complex* out = p.out.get();
    // For even n the transform yields n / 2 + 1 bins; the last, at half the sampling rate, is left
    // out.
    for (std::size_t k = 0; k < n / 2; ++k)
        m[k] = std::sqrt(out[k][0] * out[k][0] + out[k][1] * out[k][1]) * scale;
    return m;
}

} // namespace vk::analysis::fft
