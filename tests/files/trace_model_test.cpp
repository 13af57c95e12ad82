#include "files/files_state.h"
#include "files/trace_model.h"
#include "files/trace_placement.h"

#include <gtest/gtest.h>

using namespace vk::files;

namespace {
Trace traceWith(int handle, double first) {
    Trace t;
    t.descriptor.plotHandle = handle;
    t.descriptor.unit = "V";
    t.samples = DoubleSamples{first, first + 1};
    return t;
}
} // namespace

TEST(TraceModel, FreeSlotAndSampleTypes) {
    TraceModel m;
    EXPECT_EQ(m.freeSlot(0), 0);
    m.at(0, 0) = traceWith(11, 1.0);
    m.at(0, 2) = traceWith(13, 3.0);
    EXPECT_EQ(m.freeSlot(0), 1);
    for (int t = 0; t < kSlotCount; ++t)
        m.at(0, t).descriptor.plotHandle = 20 + t;
    EXPECT_EQ(m.freeSlot(0), std::nullopt); // a sixth trace needs a new window

    m.at(1, 0).samples = Int16Samples{-3, 7};
    EXPECT_EQ(sampleCount(m.at(1, 0).samples), 2u);
    EXPECT_EQ(sampleAt(m.at(1, 0).samples, 1), 7.0);
    EXPECT_EQ(sampleAt(m.at(0, 2).samples, 1), 4.0);
    EXPECT_EQ(sampleAt(m.at(0, 2).samples, 5), 0.0);
    EXPECT_EQ(sampleCount(m.at(2, 0).samples), 0u);

    EXPECT_THROW(m.at(12, 0), std::out_of_range);
    EXPECT_THROW(m.at(0, 5), std::out_of_range);
    EXPECT_THROW(m.at(-1, 0), std::out_of_range);
}

TEST(TraceModel, ClosingAWindowRenumbersTheOthers) {
    TraceModel m;
    for (int w = 0; w < 3; ++w)
        m.at(w, 1) = traceWith(100 + w, w);
    m.closeWindow(1, 3);
    EXPECT_EQ(m.at(0, 1).descriptor.plotHandle, 100);
    EXPECT_EQ(m.at(1, 1).descriptor.plotHandle, 102); // the third window moved to index 1
    EXPECT_EQ(sampleAt(m.at(1, 1).samples, 0), 2.0);
    EXPECT_EQ(m.at(2, 1).descriptor, TraceDescriptor{}); // the freed element is cleared
    EXPECT_EQ(sampleCount(m.at(2, 1).samples), 0u);

    m.moveWindow(0, 5);
    EXPECT_EQ(m.at(5, 1).descriptor.plotHandle, 100);
    EXPECT_EQ(m.freeSlot(0), 0);
    m.clearWindow(5);
    EXPECT_EQ(m.at(5, 1).descriptor, TraceDescriptor{});
    EXPECT_THROW(m.closeWindow(2, 2), std::out_of_range);
}

TEST(FilesState, ResetsEverything) {
    auto& s = filesState();
    s.waveInfo.at(3, 4) = traceWith(7, 1);
    s.nom[0] = "__1 /x.trc";
    s.idxEx = 5;
    s.MemoChannel = 2;
    resetFilesState();
    EXPECT_EQ(s.waveInfo.at(3, 4).descriptor, TraceDescriptor{});
    EXPECT_EQ(s.nom[0], "");
    EXPECT_EQ(s.idxEx, 0);
    EXPECT_EQ(s.MemoChannel, 0);
}

TEST(FilesState, MemoChannelClaimClearsUnlessKept) {
    int memo = 0;
    {
        MemoChannelClaim claim(memo, 3);
        EXPECT_EQ(memo, 3);
    } // the fetch failed
    EXPECT_EQ(memo, 0);
    {
        MemoChannelClaim claim(memo, 2);
        claim.keep();
    }
    EXPECT_EQ(memo, 2);
}

TEST(TracePlacement, PositionMarker) {
    // H = 220: top = (225 - position) x 200 / 200 + 2, between 2 and 204.
    struct Case {
        int position;
        bool placed;
        int top;
        std::string text;
    };
    const Case cases[] = {
        {125, true, 102, ""},        {225, true, 2, ""},           {226, true, 2, "3 >"},
        {24, true, 203, ""},         {23, true, 204, ""},          {22, true, 204, "3 >"},
        {-2147483647, false, 0, ""}, {2147483647, true, 2, "3 >"},
    };
    for (const auto& c : cases) {
        const auto m = positionMarker(c.position, 220, 2);
        EXPECT_EQ(m.placed, c.placed) << c.position;
        if (!m.placed) continue;
        EXPECT_EQ(m.top, c.top) << c.position;
        EXPECT_EQ(m.clamped, !c.text.empty()) << c.position;
        EXPECT_EQ(m.markerText, c.text) << c.position;
    }
    // Truncated toward zero: (225 - 124) x 180 / 200 + 2 = 92.9.
    EXPECT_EQ(positionMarker(124, 200, 0).top, 92);
}
