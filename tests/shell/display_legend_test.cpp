// Legend lines, strip heading, zoom label and strip geometry of the scales strip.
#include "shell/display/legend.h"
#include "shell/text/local_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace vk::shell::display;
using vk::files::TraceDescriptor;

namespace {

TraceDescriptor scale(double unitsPerDivision, double secondsPerDivision, int kindFlag = 0, int coupling = 0,
                      int bandwidth = 0, std::string unit = "V") {
    TraceDescriptor d;
    d.plotHandle = 7;
    d.unitsPerDivision = unitsPerDivision;
    d.secondsPerDivision = secondsPerDivision;
    d.kindFlag = kindFlag;
    d.coupling = coupling;
    d.bandwidthLimit = bandwidth;
    d.unit = std::move(unit);
    return d;
}

} // namespace

TEST(DisplayLegend, Lines) {
    struct Case {
        int kind;
        int slot;
        TraceDescriptor d;
        const char* want;
    };
    const Case cases[] = {
        {0, 0, scale(0.5, 0.0005), "1: 500.0 mV    500.000000 \xC2\xB5s"},
        {0, 1, scale(2, 3725), "2: 2.0 V    1:02:05 (3725 s)"},
        {0, 2, scale(1000, 0.2), "3: 1.0 kV    200.000000 ms"},
        {0, 3, scale(0, 1000), "4: 25 pixels    100 pixels"},
        {0, 4, scale(0.5, 5e-9, 2), "5: 0.500000 A    5.000000 ns"},
        {19, 0, scale(0.01, 2), "1: 10.0 mV    2.000000 s"},
        {19, 0, scale(50, 259200), "1: 50.0 V    3 00:00:00"},
        {19, 0, scale(50, 199999), "1: 50.0 V    55:33:19 (199999 s)"},
        // Current family: coupling, then a blank and the bandwidth symbol, or three blanks on ground.
        {0, 0, scale(0.5, 0.001, 888, 1, 2), "1: 500.0 mV= \xC2\xAF\\\\     1.000000 ms"},
        {0, 0, scale(0.5, 0.001, 888, 0, 0), "1: 500.0 mV~         1.000000 ms"},
        {0, 0, scale(0.5, 0.001, 888, 0, 1), "1: 500.0 mV~ \xC2\xAF\\      1.000000 ms"},
        {0, 0, scale(0.5, 0.001, 888, 1, 3), "1: 500.0 mV= \xC2\xAF\\\\\\    1.000000 ms"},
        {0, 0, scale(0.5, 0.001, 888, 2, 3), "1: 500.0 mVgnd       1.000000 ms"},
        // Codes outside the tables.
        {0, 0, scale(0.5, 0.001, 888, 7, 9), "1: 500.0 mV? ?       1.000000 ms"},
        {0, 0, scale(0.5, 0.001, 888, -1, -2), "1: 500.0 mV? ?       1.000000 ms"},
        // Uncalibrated: '>' after the colon.
        {0, 4, scale(5, 1000, 1), "5:>5.0 V    100 pixels"},
        // Computed results: automatic scale, no number.
        {5, 0, scale(0.5, 0.001), "  Auto      1.000000 ms"},
        {12, 1, scale(0.5, 0.001, 888, 1, 2), "  Auto      1.000000 ms"},
        // XY: the X trace and the others.
        {1, 0, scale(0.5, 0.001), "X: 500.0 mV    1.000000 ms"},
        {1, 1, scale(0.5, 0.001), "Y: 500.0 mV    1.000000 ms"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(legendLine(c.kind, c.slot, c.d, 0), c.want) << c.want;
}

TEST(DisplayLegend, HugeScalesAreCut) {
    const std::string line = legendLine(0, 0, scale(1e300, 1e300), 0);
    EXPECT_EQ(line.size(), kLegendBufferSize - 1);
    EXPECT_EQ(line.substr(0, 6), "1: 100");
    EXPECT_EQ(legendTimeText(std::nan("")), "0 00:00:00");
}

TEST(DisplayLegend, EntriesOnlyForSlotsWithoutALine) {
    vk::files::WindowTraces w{};
    w[0].descriptor = scale(0.5, 0.001);
    w[1].descriptor = scale(2, 0.001);
    w[1].descriptor.comment = "probe x10";
    w[3].descriptor = scale(1, 0.001);
    w[4].descriptor = scale(1, 0.001);
    w[4].descriptor.plotHandle = 0; // free slot
    const auto got = legendEntries(0, w, 0, {false, false, false, true, false});
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0], (LegendEntry{0, "1: 500.0 mV    1.000000 ms", 0, false, ""}));
    EXPECT_EQ(got[1], (LegendEntry{1, "2: 2.0 V    1.000000 ms", 1, true, "probe x10"}));

    // Average power: the cursor-1 colour. FFT windows: no lines at all.
    EXPECT_EQ(legendEntries(12, w, 0, {})[0].colour, 9);
    EXPECT_TRUE(legendEntries(20, w, 0, {}).empty());
    EXPECT_TRUE(legendEntries(21, w, 0, {}).empty());

    // XY: the X trace has no plot but a scale.
    vk::files::WindowTraces xy{};
    xy[0].descriptor = scale(0.5, 0.001);
    xy[2].descriptor = scale(1, 0.001);
    xy[2].descriptor.plotHandle = 0;
    const auto lines = legendEntries(1, xy, 2, {});
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "Y: 500.0 mV    1.000000 ms");
    EXPECT_EQ(lines[1].text, "X: 1.0 V    1.000000 ms");
    EXPECT_TRUE(legendEntries(0, xy, 2, {}).size() == 1);
}

TEST(DisplayLegend, HeadingZoomLabelAndPlaces) {
    EXPECT_EQ(stripHeading(0, vk::shell::kEnglish).text, "Scales");
    EXPECT_EQ(stripHeading(0, vk::shell::kEnglish).place, (ControlPlace{4, 50, 0, 0}));
    EXPECT_EQ(stripHeading(19, vk::shell::kEnglish).text, "Recording duration");
    EXPECT_EQ(stripHeading(19, vk::shell::kEnglish).place, (ControlPlace{4, 20, 0, 0}));
    EXPECT_EQ(stripHeading(5, vk::shell::kFrench).text, "Echelles");

    EXPECT_EQ(zoomLabelText(1), "X 1");
    EXPECT_EQ(zoomLabelText(2), "X 2");
    EXPECT_EQ(zoomLabelText(100), "X 100");
    EXPECT_EQ(zoomLabelText(0.4), "X 0.400000");
    EXPECT_EQ(zoomLabelText(0.01), "X 0.010000");
    EXPECT_EQ(zoomLabelPlace(0, 170), (ControlPlace{10, 180, 0, 0}));
    EXPECT_EQ(zoomLabelPlace(19, 0), (ControlPlace{10, 10, 0, 0}));
    EXPECT_EQ(zoomLabelPlace(1, 170).left, 180);
    EXPECT_EQ(zoomLabelPlace(20, 170).left, 270);
    EXPECT_EQ(zoomLabelPlace(5, 0).left, 100);

    EXPECT_EQ(legendPlace(0), (ControlPlace{16, 5, 0, 0}));
    EXPECT_EQ(legendPlace(4), (ControlPlace{72, 5, 0, 0}));
    EXPECT_EQ(commentIndicatorPlace(4), (ControlPlace{74, 152, 0, 0}));
}

TEST(DisplayLegend, StripGeometry) {
    // Shown: the graph moves right of the strip and narrows; the scroll bar starts one pixel left.
    EXPECT_EQ(stripShownGeometry(505), (StripGeometry{170, 335, 169, 336, 170, 173}));
    EXPECT_EQ(stripShownGeometry(150), (StripGeometry{170, std::nullopt, 169, std::nullopt, 170, 173}));
    // Hidden: everything back to the left edge, markers 3 pixels in.
    EXPECT_EQ(stripHiddenGeometry(335), (StripGeometry{0, 505, 0, 505, -170, 3}));
}
