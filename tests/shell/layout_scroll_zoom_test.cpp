// Scroll bar range by window kind and the zoom ladder's scroll view.
#include "shell/layout/scroll_zoom.h"

#include <gtest/gtest.h>

using namespace vk::shell::layout;

TEST(LayoutScrollZoom, TimeDomainAndXYRanges) {
    struct Case {
        int kind;
        ScrollState bar;
        XRange want;
    };
    const Case cases[] = {
        {0, {100, 1000, 99999}, {100, 1100}},
        {0, {99500, 1000, 99999}, {98999, 99999}}, // past the end: ends exactly at M
        {19, {0, 10000, 99999}, {0, 10000}},
        {19, {99999, 10000, 99999}, {89999, 99999}},
        {1, {0, 250, 250}, {-125, 125}}, // XY: offset -125
        {1, {100, 250, 250}, {-125, 125}},
        {1, {0, 125, 250}, {-125, 0}},
        {18, {10, 250, 250}, {0, 250}},
    };
    for (const auto& c : cases) {
        auto r = scrollRange(c.kind, c.bar, false, 0.0);
        ASSERT_TRUE(r.has_value()) << c.kind;
        EXPECT_EQ(*r, c.want) << c.kind << " P=" << c.bar.position;
    }
    EXPECT_EQ(scrollRange(22, {0, 10, 10}, false, 1.0), std::nullopt);
}

TEST(LayoutScrollZoom, FftRanges) {
    // F = 0.5 kHz per bin.
    EXPECT_EQ(scrollRange(20, {10, 100, 1000}, false, 0.5), (XRange{5, 55}));
    EXPECT_EQ(scrollRange(21, {950, 100, 1000}, false, 0.5), (XRange{450, 500}));
    EXPECT_EQ(scrollRange(20, {0, 100, 1000}, false, 0.5), (XRange{0, 50}));
    // Logarithmic: position 0 counts as 1.
    EXPECT_EQ(scrollRange(20, {0, 100, 1000}, true, 0.5), (XRange{0.5, 50.5}));
    // Whole spectrum on a logarithmic axis (M = S, as the FFT sets it): never from 0.
    EXPECT_EQ(scrollRange(21, {0, 1023, 1023}, true, 0.25), (XRange{0.25, 255.75}));
    EXPECT_EQ(scrollRange(21, {0, 1023, 1023}, false, 0.25), (XRange{0, 255.75}));
}

TEST(LayoutScrollZoom, LadderSteps) {
    EXPECT_EQ(zoomStep(0, 0.4, true), 1.0);
    EXPECT_EQ(zoomStep(0, 1.0, false), 0.4);
    EXPECT_EQ(zoomStep(19, 0.05, true), 0.1);
    EXPECT_EQ(zoomStep(0, 50, true), 100.0);
    EXPECT_EQ(zoomStep(0, 0.02, false), 0.01);
    EXPECT_EQ(zoomStep(0, 100, true), std::nullopt);
    EXPECT_EQ(zoomStep(0, 0.01, false), std::nullopt);
    EXPECT_EQ(zoomStep(1, 1.0, false), std::nullopt);  // XY stops at 1
    EXPECT_EQ(zoomStep(20, 1.0, false), std::nullopt); // FFT stops at 1
    EXPECT_EQ(zoomStep(21, 2.0, false), 1.0);
    EXPECT_EQ(zoomStep(20, 1.0, true), 2.0);
    EXPECT_EQ(zoomStep(18, 1.0, true), std::nullopt); // persistence: never
    EXPECT_EQ(zoomStep(0, 0.3, true), 0.3);           // off the ladder: kept
    EXPECT_EQ(zoomStep(0, 3.0, false), 3.0);
}

TEST(LayoutScrollZoom, ScrollViewForZoom) {
    struct Case {
        int kind;
        double zoom;
        double axisMin;
        int fftPoints;
        double step;
        ZoomedScroll want;
    };
    const Case cases[] = {
        {19, 0.1, 0, 0, 0, {0, 10000}},        // 1000 / 0.1
        {0, 0.4, 0, 0, 0, {0, 2500}},          // a 2500-point trace fills the window
        {0, 0.02, 0, 0, 0, {0, 50000}},        // 50000 points
        {0, 0.01, 0, 0, 0, {0, 100000}},       // 100000 points
        {0, 5, 1234.9, 0, 0, {1234, 200}},     // position truncated
        {5, 2, 10, 0, 0, {10, 500}},           // computed result: N 1000
        {1, 2, -125, 0, 0, {0, 125}},          // XY: N 250, minimum + 125
        {1, 1, -60.5, 0, 0, {64, 250}},        // -60.5 + 125 = 64.5
        {18, 1, 0, 0, 0, {0, 250}},            // persistence: N 250
        {20, 2, 12.5, 2048, 0.25, {50, 1024}}, // FFT: N = points, minimum in bins
        {21, 1, 0.75, 1000, 0.5, {1, 1000}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zoomedScroll(c.kind, c.zoom, c.axisMin, c.fftPoints, c.step), c.want)
            << "kind " << c.kind << " zoom " << c.zoom;
}
