/*
 * Builds the file from two sources: the library writes a workbook without cells into the work
 * folder, and the rows formatted here are set into the sheet parts read back from it. writeXlsx
 * cuts each sheet that has rows into a head, runs of rows and a tail; threads compress these in
 * any order, each into a slot fixed beforehand, so the order in the file does not depend on
 * timing. The archive is then written under a temporary name beside the target, and the closing
 * rename is the step that changes the target. Failures travel as texts, an empty one meaning
 * success.
 */
#include "analysis/excel/xlsx_file.h"

#include "analysis/excel/deflate_piece.h"
#include "analysis/excel/sheet_rows.h"
#include "analysis/excel/zip_repack.h"
#include "platform/paths/atomic_file.h"
#include "platform/paths/paths.h"
#include "platform/process/processors.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <fmt/format.h>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <sys/stat.h>
#include <system_error>
#include <thread>
#include <unistd.h>
#include <vector>
#include <xlsxwriter.h>

namespace vk::analysis::excel {

namespace fs = std::filesystem;

namespace {

// Rows formatted and compressed as one piece (about 700 KB of XML for a full row of numbers).
constexpr int kRowsPerPiece = 2048;
constexpr int kMaxWorkbookThreads = 8;
// The library's workbook without cells takes a few kilobytes; anything past this is not it.
constexpr std::size_t kMaxSkeletonBytes = 16U << 20U;
// This text and the next are searched for literally in the library's sheet part. If either is not
// found, writeXlsx gives up with kCannotAssemble.
constexpr std::string_view kEmptySheetData = "<sheetData/>";
constexpr std::string_view kEmptyDimension = "<dimension ref=\"A1\"/>";
constexpr std::string_view kCannotAssemble = "the workbook cannot be assembled";
constexpr std::string_view kNoMemory = "not enough memory to write the workbook";

// Together with the process number this gives each export of the process its own skeleton file.
std::atomic<unsigned> skeletonNumber{0};

// Covers the early returns of writeSkeleton; on the normal path the pointer is released before the
// explicit close.
struct WorkbookCloser {
    void operator()(lxw_workbook* wb) const {
        if (wb) workbook_close(wb);
    }
};

struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};

// Removes a file when it goes out of scope, whether or not it was written.
struct RemovedAtEnd {
    fs::path path;
    explicit RemovedAtEnd(fs::path p) : path(std::move(p)) {}
    // A copy would delete the file as soon as the first of the two objects went away.
    RemovedAtEnd(const RemovedAtEnd&) = delete;
    RemovedAtEnd& operator=(const RemovedAtEnd&) = delete;
    ~RemovedAtEnd() {
        // The error code keeps remove from throwing in a destructor.
        std::error_code ec;
        fs::remove(path, ec);
    }
};

bool holdsDates(const Workbook& book) {
    for (const Sheet& sheet : book.sheets)
        for (int col = 1; col <= kColumnCount; ++col) {
            const auto kinds = sheet.kinds(col);
            if (std::ranges::find(kinds, Sheet::Kind::Date) != kinds.end()) return true;
        }
    return false;
}

// The index counts from 0 and the part names from 1: sheet 0 is stored as sheet1.xml.
std::string sheetPartName(int sheet) {
    return fmt::format("xl/worksheets/sheet{}.xml", sheet + 1);
}

// The library writes every part of the workbook but the cells: the sheets and their names, the
// styles (the date format), the workbook's properties. Its date style number goes to dateStyle.
std::string writeSkeleton(const Workbook& book, int sheetCount, const fs::path& file, int& dateStyle) {
    // Declared before the workbook, and so destroyed after it, because the options carry a bare
    // pointer into this string.
    const std::string tmpdir = paths::workFolder().string();
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    options.tmpdir = const_cast<char*>(tmpdir.c_str());
    std::unique_ptr<lxw_workbook, WorkbookCloser> wb(workbook_new_opt(file.c_str(), &options));
    if (!wb) return "the workbook cannot be created";
    lxw_format* dateFormat = workbook_add_format(wb.get());
    format_set_num_format(dateFormat, "dd/mm/yyyy hh:mm:ss.000");
    for (int s = 0; s < sheetCount; ++s) {
        const Sheet& sheet = book.sheets[static_cast<std::size_t>(s)];
        const std::string name = sheet.name.empty() ? fmt::format("Sheet{}", s + 1) : sheet.name;
        if (!workbook_add_worksheet(wb.get(), name.c_str())) return "a sheet cannot be added";
    }
    // The date style is part of the styles only when some cell uses it.
    if (holdsDates(book)) dateStyle = lxw_format_get_xf_index(dateFormat);
    // workbook_close writes the file and frees the workbook even when it fails, so ownership is
    // given up first; otherwise the deleter would close it a second time.
    const lxw_error closed = workbook_close(wb.release());
    return closed == LXW_NO_ERROR ? std::string() : std::string(lxw_strerror(closed));
}

// One piece of a sheet's part: its XML before the cells, a run of rows, or its XML after them.
struct PieceWork {
    int sheet = 0;
    int first = 0, last = 0; // rows; 0: the fixed text
    // A view into strings owned by writeXlsx, which have to stay unchanged until the pieces are
    // compressed.
    std::string_view fixed;
    // True for a sheet's tail alone, the piece that ends its compressed part.
    bool ends = false;
    // The piece's own slot. No two pieces share one, so results are stored without a lock.
    DeflatedPiece* result = nullptr;
};

// Formats and compresses the pieces on up to kMaxWorkbookThreads threads. Empty on success.
std::string compressPieces(const Workbook& book, std::vector<PieceWork>& work, int dateStyle) {
    // With at least one piece, the upper bound of the clamp further down cannot fall below its
    // lower bound of 1.
    if (work.empty()) return {};
    std::atomic<std::size_t> next{0};
    std::mutex failureLock;
    std::size_t failedAt = work.size();
    std::string failure;
    auto fail = [&](std::size_t at, std::string why) {
        const std::scoped_lock lock(failureLock);
        // Pieces are handed out in ascending order, so those before a failing one are already
        // taken and will still report. Keeping the lowest index therefore returns the same failure
        // whatever the timing.
        if (at < failedAt) {
            failedAt = at;
            failure = std::move(why);
        }
        // No further pieces are handed out; those in progress run to their end.
        next = work.size();
    };
    auto run = [&] {
        // One buffer per thread: clear() keeps its capacity, so later pieces reuse the memory.
        std::string xml;
        for (std::size_t at = next++; at < work.size(); at = next++) {
            PieceWork& w = work[at];
            try {
                std::string_view text = w.fixed;
                if (w.first != 0) {
                    xml.clear();
                    if (!appendSheetRows(xml, book.sheets[static_cast<std::size_t>(w.sheet)], w.first, w.last,
                                         dateStyle)) {
                        fail(at, lxw_strerror(LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED));
                        return;
                    }
                    text = xml;
                }
                *w.result = deflatePiece(text, w.ends);
            } catch (const std::bad_alloc&) {
                // An exception leaving a thread's function would end the process, so running out
                // of memory is turned into a failure text.
                fail(at, std::string(kNoMemory));
                return;
            }
        }
    };
    // For 10000 rows on one sheet there are 5 runs of rows plus head and tail, 7 pieces, so at
    // most 7 threads even with 16 processors.
    const int threads = std::clamp(process::usableProcessors(), 1,
                                   std::min(kMaxWorkbookThreads, static_cast<int>(work.size())));
    {
        // The inner scope joins the helpers at its end, so failure is complete, and read without
        // the lock, when it is returned.
        std::vector<std::jthread> helpers;
        helpers.reserve(static_cast<std::size_t>(threads));
        // Starts at 1 because the calling thread works too. With no helper at all it still does
        // every piece.
        for (int t = 1; t < threads; ++t) {
            try {
                helpers.emplace_back(run);
            } catch (const std::system_error&) {
                break; // the threads that run take the rest
            }
        }
        run();
    }
    return failure;
}

} // namespace

std::string writeXlsx(const Workbook& book, const fs::path& target) {
    // The temporary file goes into the target's own folder because a rename cannot cross file
    // systems.
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    const fs::path temporary = folder / fmt::format(".{}.{}.part", target.filename().string(), ::getpid());
    const RemovedAtEnd skeleton(paths::workFolder() /
                                fmt::format(".workbook.{}.{}.xlsx", ::getpid(), skeletonNumber++));
    // Sheet 2 only when the export wrote to it or named it.
    const bool second = book.sheets[1].rowCount() > 0 || !book.sheets[1].name.empty();
    const int sheetCount = second ? 2 : 1;
    int dateStyle = 0;
    if (std::string failure = writeSkeleton(book, sheetCount, skeleton.path, dateStyle); !failure.empty())
        return failure;
    std::optional<std::string> skeletonBytes = paths::readWholeFile(skeleton.path, kMaxSkeletonBytes);
    const std::optional<ZipArchive> archive =
        skeletonBytes ? ZipArchive::parse(std::move(*skeletonBytes)) : std::nullopt;
    if (!archive) return std::string(kCannotAssemble);

    // Each sheet with cells: the library's part with the rows set in, in pieces.
    std::map<std::string, std::vector<DeflatedPiece>> parts;
    // The work items view these strings, so they are filled once and kept in arrays that do not
    // move while sheets are added.
    std::array<std::string, kSheetCount> before, after;
    std::vector<PieceWork> work;
    for (int s = 0; s < sheetCount; ++s) {
        const Sheet& sheet = book.sheets[static_cast<std::size_t>(s)];
        // A sheet without rows gets no entry in parts, and the library's version of it is copied
        // unchanged.
        if (sheet.rowCount() == 0) continue;
        std::optional<std::string> xml = archive->part(sheetPartName(s));
        const std::size_t cells = xml ? xml->find(kEmptySheetData) : std::string::npos;
        const std::size_t dimension = xml ? xml->find(kEmptyDimension) : std::string::npos;
        // The dimension has to come first, or the length of the text between the two would wrap
        // below zero.
        if (cells == std::string::npos || dimension == std::string::npos || dimension > cells)
            return std::string(kCannotAssemble);
        auto& b = before[static_cast<std::size_t>(s)];
        b = xml->substr(0, dimension) + fmt::format("<dimension ref=\"{}\"/>", sheetDimension(sheet)) +
            xml->substr(dimension + kEmptyDimension.size(), cells - dimension - kEmptyDimension.size()) +
            "<sheetData>";
        after[static_cast<std::size_t>(s)] = "</sheetData>" + xml->substr(cells + kEmptySheetData.size());
        // Rounds up: 5000 rows give 3 runs, rows 1 to 2048, 2049 to 4096 and 4097 to 5000.
        const int runs = (sheet.rowCount() + kRowsPerPiece - 1) / kRowsPerPiece;
        auto& pieces = parts[sheetPartName(s)];
        // Sized before addresses of its elements are taken, since growing later would move them.
        // Adding the second sheet to the map leaves the first one's vector in place.
        pieces.resize(static_cast<std::size_t>(runs) + 2);
        work.push_back({s, 0, 0, b, false, &pieces.front()});
        for (int r = 0; r < runs; ++r)
            work.push_back({s,
                            r * kRowsPerPiece + 1,
                            std::min(sheet.rowCount(), (r + 1) * kRowsPerPiece),
                            {},
                            false,
                            &pieces[static_cast<std::size_t>(r) + 1]});
        work.push_back({s, 0, 0, after[static_cast<std::size_t>(s)], true, &pieces.back()});
    }
    if (std::string failure = compressPieces(book, work, dateStyle); !failure.empty()) return failure;

    std::string failure;
    {
        std::unique_ptr<std::FILE, FileCloser> out(std::fopen(temporary.c_str(), "wb"));
        if (!out) return lxw_strerror(LXW_ERROR_CREATING_XLSX_FILE);
        failure = archive->writeTo(out.get(), parts);
        // Buffered bytes may fail to reach the disk only at the close, so its result counts as
        // well. An earlier failure keeps its own message.
        if (std::fclose(out.release()) != 0 && failure.empty()) failure = kWorkbookNotWritten;
    }
    std::error_code ec;
    if (failure.empty()) {
        ::chmod(temporary.c_str(), 0644);
        // Replaces an existing target in one step, so a reader finds either the old workbook or
        // the whole new one.
        fs::rename(temporary, target, ec);
        if (ec) failure = ec.message();
    }
    if (!failure.empty()) fs::remove(temporary, ec);
    return failure;
}

} // namespace vk::analysis::excel
