// Where the axis labels of a graph stand: no two of them touch, the lowest Y label and the first X
// label in the lower-left corner above all ("-58.5" beside "0" must not read "-58.50").
#include "platform/graph/graph_model.h"
#include "platform/graph/graph_renderer.h"

#include <QApplication>
#include <algorithm>
#include <gtest/gtest.h>
#include <string>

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
    return (l.axis == AxisId::X ? "X \"" : "Y \"") + l.text.toStdString() + "\" at " + std::to_string(r.x()) +
           "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" + std::to_string(r.height());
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
};

TEST(GraphLabelBoxes, NoTwoLabelsTouchInTheCornerOrElsewhere) {
    const QRect target(0, 0, 500, 300);
    const QFont font = QApplication::font();
    for (const Ranges& c : kRanges) {
        SCOPED_TRACE(c.what);
        // Configured as the FFT window configures its graph.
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
        const std::vector<AxisLabelBox> labels = axisLabelBoxes(m, target, font);

        const AxisLabelBox* lowest = nullptr;
        const AxisLabelBox* first = nullptr;
        for (const AxisLabelBox& l : labels) {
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

} // namespace
} // namespace vk::graph
