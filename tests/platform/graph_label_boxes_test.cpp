// Where the axis labels of a graph stand: no two of them touch, the lowest Y label and the first X
// label in the lower-left corner above all ("-58.5" beside "0" must not read "-58.50"), and none
// leaves the graph, at any size and font; each label shows its value.
#include "platform/graph/graph_model.h"
#include "platform/graph/graph_renderer.h"

#include <QApplication>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vk::graph {
namespace {

// Two labels read as two numbers when at least this many blank pixels part their boxes.
constexpr int kReadableGap = 2;

// The blank columns or rows between two boxes, whichever are more; negative when they overlap.
int gapBetween(const QRect& a, const QRect& b) {
    const int columns = std::max(b.left() - a.right(), a.left() - b.right()) - 1;
    const int rows = std::max(b.top() - a.bottom(), a.top() - b.bottom()) - 1;
    return std::max(columns, rows);
}

std::string describe(const AxisLabelBox& l) {
    const QRect& r = l.box;
    return std::string(l.name ? "name of " : "") + (l.axis == AxisId::X ? "X \"" : "Y \"") +
           l.text.toStdString() + "\" at " + std::to_string(r.x()) + "," + std::to_string(r.y()) + " " +
           std::to_string(r.width()) + "x" + std::to_string(r.height());
}

struct Ranges {
    const char* what;
    double xMin, xMax;
    bool xLog;
    double yMin, yMax;
    const char* lowestY; // the label at the foot of the Y axis
    const char* firstX;  // the label at the start of the X axis
};

const Ranges kRanges[] = {
    {"FFT of a 2500-point trace by bin, in dB", 0, 1248, false, -58.5, 25.5, "-58.5", "0"},
    {"FFT in kHz", 0.48828125, 488.28125, false, -32, 25.53125, "-32", "0"},
    {"both axes signed", -50, 50, false, -100, 100, "-100", "-50"},
    {"fractions", 0, 2, false, -0.75, 0.75, "-0.75", "0"},
    {"logarithmic X", 10, 1000, true, 0, 100, "0", "10"},
    {"logarithmic X over six decades", 1, 1e6, true, 0, 100, "0", "1"},
    {"FFT of a 2500-point trace in kHz, logarithmic", 0.1220703125, 152.34375, true, -58.5, 25.5, "-58.5",
     "0.122"},
    {"large values", 0, 2e6, false, -1e6, 1e6, "-1e+06", "0"},
};

// Configured as the FFT window configures its graph.
GraphModel labelledGraph(const Ranges& c) {
    GraphModel m;
    m.setDivisions(AxisId::X, 0);
    m.setDivisions(AxisId::Y, 0);
    m.setLabelsVisible(AxisId::X, true);
    m.setLabelsVisible(AxisId::Y, true);
    m.setAxisName(AxisId::X, "Freq (kHz)");
    m.setAxisName(AxisId::Y, "dB");
    m.setLogarithmic(AxisId::X, c.xLog);
    m.setAxisRange(AxisId::X, c.xMin, c.xMax);
    m.setAxisRange(AxisId::Y, c.yMin, c.yMax);
    return m;
}

TEST(GraphLabelBoxes, NoTwoLabelsTouchInTheCornerOrElsewhere) {
    const QRect target(0, 0, 500, 300);
    const QFont font = QApplication::font();
    for (const Ranges& c : kRanges) {
        SCOPED_TRACE(c.what);
        const GraphModel m = labelledGraph(c);
        const std::vector<AxisLabelBox> labels = axisLabelBoxes(m, target, font);

        const AxisLabelBox* lowest = nullptr;
        const AxisLabelBox* first = nullptr;
        for (const AxisLabelBox& l : labels) {
            if (l.name) continue;
            if (l.axis == AxisId::Y && (!lowest || l.box.bottom() > lowest->box.bottom())) lowest = &l;
            if (l.axis == AxisId::X && (!first || l.box.left() < first->box.left())) first = &l;
        }
        ASSERT_TRUE(lowest && first);
        ASSERT_EQ(lowest->text.toStdString(), c.lowestY);
        ASSERT_EQ(first->text.toStdString(), c.firstX);

        EXPECT_GE(gapBetween(lowest->box, first->box), kReadableGap)
            << describe(*lowest) << " and " << describe(*first);
        for (std::size_t i = 0; i < labels.size(); ++i)
            for (std::size_t j = i + 1; j < labels.size(); ++j)
                EXPECT_GE(gapBetween(labels[i].box, labels[j].box), kReadableGap)
                    << describe(labels[i]) << " and " << describe(labels[j]);

        // The first X label still begins under the start of the axis, and stays below the area.
        const PlotArea area = plotAreaFor(m, target, font);
        EXPECT_LE(first->box.left(), area.left) << describe(*first);
        EXPECT_GE(first->box.right(), area.left) << describe(*first);
        EXPECT_GE(first->box.top(), area.top + area.height) << describe(*first);
    }
}

// The graph's widget follows the desktop's font, whatever its size: from a few pixels to the
// largest a desktop scales its text to.
constexpr int kFontPixels[] = {6, 8, 10, 12, 14, 16, 20, 24, 30, 40};
constexpr int kGraphWidths[] = {0, 1, 20, 60, 100, 150, 200, 250, 300, 400, 500, 800};
constexpr int kGraphHeights[] = {0, 1, 20, 40, 60, 100, 150, 200, 300, 600};

TEST(GraphLabelBoxes, AtAnySizeAndFontNoTwoLabelsTouchAndNoneLeavesTheGraph) {
    int cases = 0, faulty = 0;
    for (const Ranges& c : kRanges) {
        const GraphModel m = labelledGraph(c);
        for (int pixels : kFontPixels) {
            QFont font = QApplication::font();
            font.setPixelSize(pixels);
            for (int w : kGraphWidths)
                for (int h : kGraphHeights) {
                    const QRect target(0, 0, w, h);
                    const std::vector<AxisLabelBox> labels = axisLabelBoxes(m, target, font);
                    std::string fault;
                    for (std::size_t i = 0; i < labels.size() && fault.empty(); ++i) {
                        if (!target.contains(labels[i].box))
                            fault = describe(labels[i]) + " leaves the graph";
                        for (std::size_t j = i + 1; j < labels.size() && fault.empty(); ++j)
                            if (gapBetween(labels[i].box, labels[j].box) < kReadableGap)
                                fault = describe(labels[i]) + " and " + describe(labels[j]) + " touch";
                    }
                    ++cases;
                    if (fault.empty()) continue;
                    // The first few are enough to see what goes wrong.
                    if (++faulty <= 10)
                        ADD_FAILURE() << c.what << ", " << w << " x " << h << ", font of " << pixels
                                      << " px: " << fault;
                }
        }
    }
    EXPECT_EQ(faulty, 0) << "of " << cases << " cases";
}

// On a logarithmic X axis every label reads back its value: the ends, which begin at the first
// frequency of a spectrum above 0, and the decades between them, each drawn under its own column
// (the first may stand aside for the lowest Y label).
TEST(GraphLabelBoxes, LogarithmicLabelsReadBackTheirValues) {
    const QRect target(0, 0, 500, 300);
    const QFont font = QApplication::font();
    for (const Ranges& c : kRanges) {
        if (!c.xLog) continue;
        SCOPED_TRACE(c.what);
        const GraphModel m = labelledGraph(c);
        const PlotArea area = plotAreaFor(m, target, font);
        const auto columnOf = [&](double v) {
            return area.left + std::log10(v / c.xMin) / std::log10(c.xMax / c.xMin) * (area.width - 1);
        };
        std::vector<AxisLabelBox> xs;
        for (const AxisLabelBox& l : axisLabelBoxes(m, target, font))
            if (l.axis == AxisId::X && !l.name) xs.push_back(l);
        ASSERT_GE(xs.size(), 2u);
        std::sort(xs.begin(), xs.end(),
                  [](const auto& a, const auto& b) { return a.box.left() < b.box.left(); });
        for (std::size_t i = 0; i < xs.size(); ++i) {
            const std::string text = xs[i].text.toStdString();
            double read = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), read);
            ASSERT_TRUE(error == std::errc() && end == text.data() + text.size()) << describe(xs[i]);
            ASSERT_GT(read, 0) << describe(xs[i]);
            if (i == 0) {
                EXPECT_NEAR(read, c.xMin, c.xMin * 0.005) << describe(xs[i]);
                continue;
            }
            const double centre = xs[i].box.left() + (xs[i].box.width() - 1) / 2.0;
            EXPECT_NEAR(columnOf(read), centre, 1.5) << describe(xs[i]);
        }
        const std::string last = xs.back().text.toStdString();
        double read = 0;
        std::from_chars(last.data(), last.data() + last.size(), read);
        EXPECT_NEAR(read, c.xMax, c.xMax * 0.005) << describe(xs.back());
    }
}

} // namespace
} // namespace vk::graph
