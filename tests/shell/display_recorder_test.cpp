// Dates and durations of the recorder read-outs. Stamps from Python's calendar.timegm:
// 2004-02-29 00:00:00 = 1078012800, 2011-07-14 13:05:30 = 1310648730.
#include "shell/display/readouts.h"
#include "shell/display/recorder_readouts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace vk::shell::display;

namespace {

// Midnight exactly, so the time of day in an expected text is the offset into the page alone, and
// the 12-hour form must show hour 0 as 12 AM.
constexpr std::uint32_t k29Feb2004 = 1078012800;
constexpr std::uint32_t k14Jul2011 = 1310648730; // 13:05:30

// Ten pages of 250 samples, each 25 s long, the first ending at 13:05:30.
std::vector<RecorderPage> tenPages() {
    std::vector<RecorderPage> pages;
    // Page k ends 25 * k s after 13:05:30 and starts 25 s earlier, so the pages follow one another
    // without a gap; the tenth ends at 13:09:15.
    for (std::uint32_t k = 0; k < 10; ++k)
        pages.push_back({k14Jul2011 + 25 * k - 25, k14Jul2011 + 25 * k, 250});
    return pages;
}

} // namespace

TEST(DisplayRecorder, LoggerCountsFromTheStart) {
    // 100000 samples in 20000 s agree with the 0.2 s step used below. Point indices and cursor
    // positions are both plain offsets from the start here: 7 x 0.2 = 1.4 s.
    const std::vector<RecorderPage> logger{{k29Feb2004, k29Feb2004 + 20000, 100000}};
    EXPECT_EQ(recorderPointDate(logger, 0.2, 7, false), "29/02/2004 00:00:01.400");
    EXPECT_EQ(recorderPointDate(logger, 0.2, 7, true), "02/29/2004 12:00:01.400 AM");
    EXPECT_EQ(recorderPointDate(logger, 1, 1800, true), "02/29/2004 12:30:00.000 AM");
    EXPECT_EQ(recorderCursorDate(logger, 0.2, 7.5, false), "29/02/2004 00:00:01.500");
    EXPECT_EQ(recorderCursorDate(logger, 0.2, 18005, false), "29/02/2004 01:00:01.000");
    EXPECT_EQ(recorderCursorDate(logger, 0.2, 18005, true), "02/29/2004 01:00:01.000 AM");
    EXPECT_EQ(recorderCursorDate(logger, 0.2, -3, false), "29/02/2004 00:00:00.000"); // negative: 0
    EXPECT_EQ(recorderDuration(logger, 0.2, 7.5, 18005), "dX = 00:59:59.500");
    // The negative end becomes 0 before the subtraction: 7.5 x 0.2 = 1.5 s, where the raw
    // positions would give 2.1 s.
    EXPECT_EQ(recorderDuration(logger, 0.2, -3, 7.5), "dX = 00:00:01.500");
    EXPECT_EQ(recorderDuration(logger, 0.5, 0, 180123), "dX = 1 01:01:01.500"); // 90061.5 s
}

TEST(DisplayRecorder, SinglePagesCountBackFromTheirEnd) {
    // The start field is 0, so only the end stamp can date this page: 2500 x 0.01 = 25 s before
    // 13:05:30 puts its start at 13:05:05.
    const std::vector<RecorderPage> page{{0, k14Jul2011, 2500}};
    // 13:05:30 - 0.01 x 250 s = 13:05:27.5; the fraction comes from the point's index.
    EXPECT_EQ(recorderPointDate(page, 0.01, 2249, false), "14/07/2011 13:05:27.500");
    EXPECT_EQ(recorderPointDate(page, 0.01, 2249, true), "07/14/2011 01:05:27.500 PM");
    // On these pages a point is dated one step later than a cursor at the same number, so point
    // 2249 and cursor 2250 share a time.
    EXPECT_EQ(recorderCursorDate(page, 0.01, 2250, false), "14/07/2011 13:05:27.500");
    EXPECT_EQ(recorderCursorDate(page, 0.01, -50, false), "14/07/2011 13:05:05.000");
    // A negative position counts as 0 in dX as in the dates shown: 13:05:27.5 - 13:05:05.0.
    EXPECT_EQ(recorderDuration(page, 0.01, 2250, -50), "dX = 00:00:22.500");
    EXPECT_EQ(recorderDuration(page, 0.01, -80, -50), "dX = 00:00:00.000");

    // 50000-sample pages: five decimals below 0.1 ms per point, four below 10 ms, else three.
    const std::vector<RecorderPage> fine{{0, k14Jul2011, 50000}};
    // The page lasts 50000 x 0.00002 = 1 s and starts at 13:05:29; point 12345 adds 12346 x
    // 0.00002 = 0.24692 s.
    EXPECT_EQ(recorderPointDate(fine, 0.00002, 12345, false), "14/07/2011 13:05:29.24692");
    EXPECT_EQ(recorderPointDate(fine, 0.001, 12345, false), "14/07/2011 13:04:52.3460");
    EXPECT_EQ(recorderPointDate(fine, 0.05, 0, false), "14/07/2011 12:23:50.050");
}

TEST(DisplayRecorder, PagedRecordingsCarryThePageNumber) {
    const auto pages = tenPages();
    // Point 760 is sample 10 of page 4, which ends at 13:06:45.
    EXPECT_EQ(recorderPointDate(pages, 0.1, 760, false), "4 - 14/07/2011 13:06:21.100");
    EXPECT_EQ(recorderPointDate(pages, 0.1, 760, true), "4 - 07/14/2011 01:06:21.100 PM");
    // Page 4 starts at 13:06:20. Cursor 760 lies 10 steps into it, 1.0 s, against 11 steps for
    // point 760.
    EXPECT_EQ(recorderCursorDate(pages, 0.1, 760, false), "4 - 14/07/2011 13:06:21.000");
    // Pages of 250 samples: ten records, nothing from the eleventh page on.
    EXPECT_EQ(recorderCursorDate(pages, 0.1, 2600, false), "-------------");
    EXPECT_EQ(recorderPointDate(pages, 0.1, 2600, false), "-------------");
    // The two positions are one page apart: 250 x 0.1 = 25 s.
    EXPECT_EQ(recorderDuration(pages, 0.1, 760, 1010), "dX = 00:00:25.000");
    // Any other size: seconds are taken as they are.
    EXPECT_EQ(recorderDuration(std::vector<RecorderPage>{{0, 0, 1000}}, 0.1, 0, 3725.25),
              "dX = 01:02:05.250");
}

TEST(DisplayRecorder, NothingIsReadOutsideThePageRecords) {
    // With 500 samples per page, position 1600 falls on page 4, past the last record, and 700 on
    // page 2, whose own size is 0.
    const std::vector<RecorderPage> three{
        {0, k14Jul2011, 500}, {0, k14Jul2011 + 50, 0}, {0, k14Jul2011 + 100, 500}};
    const std::vector<RecorderPage> zero{{0, k14Jul2011, 0}};
    const std::vector<RecorderPage> none;
    for (bool us : {false, true}) {
        EXPECT_EQ(recorderPointDate(three, 0.1, 1600, us), "-------------"); // page 4 of 3
        EXPECT_EQ(recorderCursorDate(three, 0.1, 1600, us), "-------------");
        EXPECT_EQ(recorderPointDate(three, 0.1, 700, us), "-------------"); // page of size 0
        EXPECT_EQ(recorderCursorDate(three, 0.1, 700, us), "-------------");
        EXPECT_EQ(recorderPointDate(zero, 0.1, 10, us), "-------------");
        EXPECT_EQ(recorderCursorDate(zero, 0.1, 10, us), "-------------");
        EXPECT_EQ(recorderPointDate(none, 0.1, 10, us), "-------------");
        EXPECT_EQ(recorderCursorDate(none, 0.1, 10, us), "-------------");
    }
    // A time before 1970 or a step that is not a number cannot be dated.
    const std::vector<RecorderPage> early{{0, 100, 2500}};
    // 2500 samples of 1 s reach back past the end stamp of 100 s, which puts the start before
    // 1970.
    EXPECT_EQ(recorderPointDate(early, 1, 0, false), "-------------");
    EXPECT_EQ(recorderCursorDate(early, std::nan(""), 10, false), "-------------");
    // An empty page in the list does not stop the others from being dated: page 1 starts at
    // 13:04:40 and point 20 adds 21 x 0.1 s.
    EXPECT_EQ(recorderPointDate(three, 0.1, 20, false), "1 - 14/07/2011 13:04:42.100");
}

TEST(DisplayRecorder, RecorderWindowReadouts) {
    vk::files::WindowTraces w{};
    auto& d = w[0].descriptor;
    d.plotHandle = 71;
    d.gain = 0.01;
    d.secondsPerDivision = 2.5;
    d.secondsPerPoint = 0.1;
    d.unit = "V";
    const auto pages = tenPages();
    ReadoutWindow window{19, &w, 1, pages, false};
    // Cursor 1 is on point 760 of plot 71, the handle given to slot 0 above. The last four numbers
    // are x and y of cursors 2 and 3; x = 2600 lies beyond the ten pages.
    ReadoutCursors c{{71, 760, 760, 100}, 3, 760, 50, 2600, 150};
    auto got = computeReadouts(window, c, ReadoutEvent::Commit);
    EXPECT_EQ(got[X], (ReadoutText{"4 - 14/07/2011 13:06:21.100", 0}));
    EXPECT_EQ(got[Y], (ReadoutText{"Y =   1.0000 V", 0}));
    EXPECT_EQ(got[X1], (ReadoutText{"4 - 14/07/2011 13:06:21.000", std::nullopt}));
    EXPECT_EQ(got[X2], (ReadoutText{"-------------", std::nullopt}));
    // One end without a date is enough to leave the difference without a value.
    EXPECT_EQ(got[DX], (ReadoutText{"dX = -------------", 0}));
    EXPECT_EQ(got[Y1], (ReadoutText{"Y1 =   500.00 mV", std::nullopt}));
    EXPECT_EQ(got[Y2], (ReadoutText{"Y2 =   1.5000 V", std::nullopt}));
    EXPECT_EQ(got[DY], (ReadoutText{"dY =   1.0000 V", 0}));
    EXPECT_FALSE(got[InvDX].has_value());

    // 1010 is 10 samples into page 5, so X2 and dX get values again. ValueChanged leaves the
    // cursor 1 texts out of the result, which is why X is absent.
    c.x2 = 1010;
    got = computeReadouts(window, c, ReadoutEvent::ValueChanged);
    EXPECT_FALSE(got[X].has_value());
    EXPECT_EQ(got[X2], (ReadoutText{"5 - 14/07/2011 13:06:46.000", std::nullopt}));
    EXPECT_EQ(got[DX], (ReadoutText{"dX = 00:00:25.000", 0}));
}
