/*
 * Lays the traces of a window out in the first two sheets of a Workbook, touching neither files
 * nor panels. layoutTraceWindow gives each plotted slot its own columns, with X beside Y;
 * layoutRecorderWindow writes blocks of rows with one date column and a column per channel. Both
 * call start on the progress object before the first show, and take false from show as the wish to
 * stop. Data beyond kPointsPerSheet samples continue on the second sheet under a repeated heading.
 */
#include "analysis/excel/export_layout.h"

#include "shell/display/window_kinds.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace vk::analysis::excel {

namespace {

namespace window_kind = shell::display::window_kind;
constexpr int kFirstFftKind = window_kind::FftLinear;
constexpr int kXyKind = window_kind::XY;
constexpr int kFirstDataRow = 3;
constexpr std::int32_t kLoggerBlock = 100000;

std::string sheetOneName() {
    return fmt::format("1 -> {}", kPointsPerSheet);
}
std::string sheetTwoName() {
    return fmt::format("{} -> {}", kPointsPerSheet + 1, 2 * kPointsPerSheet);
}

// The order of the tests matters: a sample-index axis gets a blank name in any kind of window, and
// the XY test is reached only by kinds below kFirstFftKind.
std::string xName(const TraceWindowExport& w, const files::TraceDescriptor& d) {
    if (d.secondsPerDivision == files::kSampleIndexAxis) return " ";
    if (w.kind >= kFirstFftKind) return "Freq (kHz)";
    if (w.kind == kXyKind) return "Volts";
    return "t (s)";
}

std::string yName(const TraceWindowExport& w, const files::TraceDescriptor& d) {
    // Kind 0 and XY are the kinds whose Y values scalePoint multiplies by the gain, hence the
    // fixed unit; the others take the name of the window's axis.
    std::string name = w.kind == 0 || w.kind == kXyKind ? std::string("Volts") : w.yAxisName;
    if (d.kindFlag == files::kind_flag::Uncalibrated) name += " (uncal)";
    return name;
}

void writeHeading(Sheet& sheet, int t, const std::string& title, const std::string& x, const std::string& y) {
    // Slot t owns columns 3t + 1 and 3t + 2 and leaves the third empty as a gap: slot 0 uses 1 and
    // 2, slot 1 uses 4 and 5. Rows 1 and 2 are taken by the heading, so data start at
    // kFirstDataRow.
    sheet.setText(1, 3 * t + 1, title);
    sheet.setText(2, 3 * t + 1, x);
    sheet.setText(2, 3 * t + 2, y);
}

// The slot's points as the sheet shows them (scaled for the time-domain, XY and computed kinds).
void scalePoint(const TraceWindowExport& w, int t, double& x, double& y) {
    // Spectra go into the sheet exactly as plotted.
    if (w.kind >= kFirstFftKind) return;
    const auto& d = w.traces[static_cast<std::size_t>(t)].descriptor;
    if (w.kind == kXyKind) {
        // Clamping keeps an out-of-range xySlot inside the array; it then reads the first or last
        // slot.
        const auto& xd = w.traces[static_cast<std::size_t>(std::clamp(w.xySlot, 0, files::kSlotCount - 1))].descriptor;
        x = x * xd.gain - xd.offset;
    } else {
        x = x * d.secondsPerPoint;
    }
    // With gain 0.02 and offset 1, a Y of 150 in a kind 0 window becomes 150 * 0.02 - 1 = 2. A
    // gain of 0 means that only the offset is taken off, and computed kinds with a gain keep their
    // Y.
    if (d.gain == 0) {
        y = y - d.offset;
    } else if (w.kind == 0 || w.kind == kXyKind) {
        y = y * d.gain - d.offset;
    }
}

} // namespace

void layoutTraceWindow(const TraceWindowExport& w, const ExportWords& words, Workbook& book,
                       ExportProgress& progress) {
    for (int t = 0; t < files::kSlotCount; ++t) {
        const auto& slot = w.traces[static_cast<std::size_t>(t)];
        if (!slot.present) continue;
        const auto& d = slot.descriptor;
        // Set only once a plotted slot is found, so a window without any leaves the sheet's flag
        // alone.
        book.sheets[0].visible = true;
        progress.start(fmt::format("{}    {} {}       <Esc> to abort", words.attendre, words.extension, t + 1));
        int shown = 0;
        if (d.kindFlag == files::kind_flag::Uncalibrated) progress.warn(words.attention, words.decalibr);

        const std::string x = xName(w, d), y = yName(w, d);
        writeHeading(book.sheets[0], t, fmt::format("{} {} (1 -> {})", words.extension, t + 1, kPointsPerSheet), x, y);
        // Never more points than the plot holds, whatever the descriptor says, nor more than the two
        // sheets hold: a longer plot is cut at their end instead of wrapping over the second sheet.
        const auto count = std::min<std::size_t>({static_cast<std::size_t>(std::max(d.pointCount, 0)), slot.y.size(),
                                                  slot.x.size(), static_cast<std::size_t>(2 * kPointsPerSheet)});
        Sheet* sheet = &book.sheets[0];
        for (std::size_t i = 0; i < count; ++i) {
            // With 200 points, i = 1 gives 1 and i = 199 gives 100. The division is reached only
            // when count is at least 1, and comparing with shown limits the calls of show to 100
            // per trace.
            const int percent = static_cast<int>((i * 100 + 100) / count);
            if (percent > shown) {
                shown = percent;
                if (!progress.show(shown)) break; // this trace stops; the next slot follows
            }
            // Reached only by a trace longer than one sheet. A second long trace sets the same
            // names again, which changes nothing, and adds its heading in its own columns.
            if (i == static_cast<std::size_t>(kPointsPerSheet)) {
                book.sheets[0].name = sheetOneName();
                book.sheets[1].name = sheetTwoName();
                book.sheets[1].visible = true;
                sheet = &book.sheets[1];
                writeHeading(*sheet, t,
                             fmt::format("{} {} ({} -> {})", words.extension, t + 1, kPointsPerSheet + 1,
                                         2 * kPointsPerSheet),
                             x, y);
            }
            double px = slot.x[i], py = slot.y[i];
            scalePoint(w, t, px, py);
            // The remainder starts again at 0 on the second sheet, so its first point also lands
            // in row 3.
            const int row = static_cast<int>(i % kPointsPerSheet) + kFirstDataRow;
            sheet->setNumber(row, 3 * t + 1, px);
            sheet->setNumber(row, 3 * t + 2, py);
        }
    }
}

// Number of blocks for a block length: 500 samples give 100 blocks, and lengths not listed give
// 10. The caller lowers the result to the number of time records it has.
int recorderBlockCount(std::int32_t blockLength) {
    switch (blockLength) {
    case 50000:
    case 2500:
    case kLoggerBlock:
        return 1;
    case 500:
        return 100;
    default:
        return 10;
    }
}

namespace {

// The date cell of a time in seconds since 1970: whole seconds and the milliseconds of the same
// value (a rounding up to the next second carries into the seconds).
DateCell dateOf(double time) {
    // Written as a negation so that NaN, which fails every comparison, becomes 0 along with
    // negative times.
    if (!(time >= 0)) time = 0;
    double whole = std::floor(time);
    // A time of 10.9996 gives 999.6, which rounds to 1000 and is carried below to 11 seconds and 0
    // milliseconds.
    long ms = std::lround((time - whole) * 1000.0);
    if (ms >= 1000) {
        whole += 1;
        ms -= 1000;
    }
    // Capped at the largest 32-bit value, since converting a larger double would be undefined.
    return {static_cast<std::uint32_t>(std::min(whole, 4294967295.0)), static_cast<int>(ms)};
}

// The writing position shared by the headings and the row loop. Whoever changes sheet must also
// set row back to 1 before calling heading, which writes at the current row and leaves row on the
// first data line.
struct RecorderWriter {
    const RecorderWindowExport& w;
    const ExportWords& words;
    Workbook& book;
    Sheet* sheet = &book.sheets[0];
    int row = 1;

    void heading(const std::string& title) {
        sheet->setText(row, 1, title);
        ++row;
        sheet->setText(row, 1, words.date);
        // Channel c stays in column c + 2 even when others are absent; a missing channel leaves
        // its column empty instead of shifting the rest.
        for (int c = 0; c < files::kSlotCount; ++c)
            if (w.traces[static_cast<std::size_t>(c)].present) sheet->setText(row, c + 2, fmt::format("CH{}", c + 1));
        ++row;
    }
};

} // namespace

void layoutRecorderWindow(const RecorderWindowExport& w, const ExportWords& words, Workbook& book,
                          ExportProgress& progress) {
    if (w.records.empty()) return;
    // The first record's block length is used for all blocks. Without records, or with a length
    // that is not positive, nothing is laid out.
    const std::int32_t L = w.records.front().samplesPerBlock;
    if (L <= 0) return;
    const bool logger = L == kLoggerBlock;
    // Only the logger length spreads over two sheets; other recordings are cut at kPointsPerSheet
    // samples.
    const std::size_t capacity = logger ? 2 * kPointsPerSheet : kPointsPerSheet;
    book.sheets[0].visible = true;
    if (logger) {
        book.sheets[0].name = sheetOneName();
        book.sheets[1].name = sheetTwoName();
    }
    // The channel arrays, converted block by block; an empty slot reads zeros.
    std::array<std::vector<double>, files::kSlotCount> channel;
    for (std::size_t c = 0; c < channel.size(); ++c) {
        // Filled to full capacity, so any index below it is valid for every channel, however short
        // its plot.
        channel[c].assign(capacity, 0.0);
        const auto& y = w.traces[c].y;
        std::copy_n(y.begin(), std::min(y.size(), capacity), channel[c].begin());
    }
    const double spp = w.traces[0].descriptor.secondsPerPoint;
    // Never more blocks than the window has time records for.
    const int K = std::min<int>(recorderBlockCount(L), static_cast<int>(w.records.size()));
    RecorderWriter out{w, words, book};

    for (int b = 0; b < K; ++b) {
        const auto& record = w.records[static_cast<std::size_t>(b)];
        const bool single = recorderBlockCount(L) == 1;
        progress.start(single ? fmt::format("{}         <Esc> to abort", words.attendre)
                              : fmt::format("{}   {} N°{} / {}   <Esc> to abort", words.attendre, words.defauts,
                                            b + 1, K));
        const std::string title =
            logger   ? fmt::format("{} Logger", words.extension)
            : single ? fmt::format("{} Recorder", words.extension)
                     : fmt::format("{} Recorder - {} N°{} / {}", words.extension, words.defauts, b + 1, K);
        out.heading(title);

        const std::int64_t start = std::int64_t{b} * L;
        // The logger has a single block, so b is 0 and this is the record's total sample count.
        // Other lengths end one block length after start. Both are then cut to the arrays.
        std::int64_t e = logger ? static_cast<std::int64_t>(double(record.totalSamples) * (b + 1))
                                : std::int64_t{b + 1} * L;
        e = std::min<std::int64_t>(e, static_cast<std::int64_t>(capacity));
        // Besides skipping a block without samples, this guarantees that e - j0 is at least 1 in
        // the percentage below.
        if (start >= e) {
            ++out.row;
            continue;
        }
        std::array<std::int64_t, files::kSlotCount> v{};
        // Starts at the last sample, so a block gets at least one dated row even if no channel has
        // a valid sample.
        std::int64_t j0 = e - 1;
        for (std::size_t c = 0; c < channel.size(); ++c) {
            auto& a = channel[c];
            std::int64_t first = start;
            // The leading samples below the limit are skipped while still raw, so this must run
            // before the scaling. A channel without a valid sample ends with v[c] equal to e and
            // gets no cells.
            while (first < e && a[static_cast<std::size_t>(first)] < kFirstValidSample)
                ++first;
            v[c] = first;
            const auto& d = w.traces[c].descriptor;
            for (std::int64_t j = first; j < e; ++j)
                a[static_cast<std::size_t>(j)] = a[static_cast<std::size_t>(j)] * d.gain - d.offset;
            j0 = std::min(j0, first);
        }

        int shown = 0;
        bool aborted = false;
        for (std::int64_t j = j0; j < e; ++j) {
            // Only the logger's arrays reach this index. Rows start again on the second sheet, so
            // the heading is written there too.
            if (j == kPointsPerSheet) {
                out.sheet = &book.sheets[1];
                out.row = 1;
                out.heading(title);
            }
            const int percent = static_cast<int>(((j - j0) * 100) / (e - j0));
            if (percent > shown) {
                shown = percent;
                if (!progress.show(shown)) {
                    aborted = true;
                    break;
                }
            }
            // The logger counts forward from its start, other blocks back from their end. With 500
            // samples of 0.01 s, the first row is 5 s before blockEndTime and the last 0.01 s
            // before it.
            const double time = logger ? double(record.startTime) + spp * double(j)
                                       : double(record.blockEndTime) - spp * double(e - j);
            out.sheet->setDate(out.row, 1, dateOf(time));
            for (std::size_t c = 0; c < channel.size(); ++c)
                if (w.traces[c].present && v[c] <= j)
                    out.sheet->setNumber(out.row, static_cast<int>(c) + 2, channel[c][static_cast<std::size_t>(j)]);
            ++out.row;
        }
        // Here an abort ends the whole layout, blocks to come included, whereas layoutTraceWindow
        // goes on with the next slot. Rows already written stay in the book.
        if (aborted) return;
        ++out.row; // one empty row after the block
    }
}

} // namespace vk::analysis::excel
