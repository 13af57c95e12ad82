// Offscreen drawing of small scenes whose pixels are worked out by hand from their geometry.
#include "platform/graph/graph_model.h"
#include "platform/graph/graph_renderer.h"
#include "platform/graph/graph_view.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <gtest/gtest.h>
#include <vector>

namespace vk::graph {
namespace {

constexpr QRgb kBlack = 0xFF000000, kGrid = 0xFF404040, kRed = 0xFFFF0000, kGreen = 0xFF00FF00,
               kWhite = 0xFFFFFFFF;

// A 201 x 161 graph, X 0..200 and Y 0..160 without labels: graph point (x, y) is pixel
// (x, 160 - y). Four divisions each way put grid lines at columns 50, 100, 150 and rows 40, 80, 120.
void buildScene(GraphModel& m) {
    m.setBackgroundColour(0x000000);
    m.setGridColour(0x404040);
    m.setAxisRange(AxisId::X, 0, 200);
    m.setAxisRange(AxisId::Y, 0, 160);
    m.setDivisions(AxisId::X, 4);
    m.setDivisions(AxisId::Y, 4);
    m.setGridVisible(AxisId::X, true);
    m.setGridVisible(AxisId::Y, true);
    // Trace 1, red: 201 samples at y = 140 (row 20) across the whole width.
    m.plotY(std::vector<double>(201, 140.0), TraceStyle{0xFF0000});
    // Trace 2, green: from (60, 20) up to (60, 60), then right to (180, 60): column 60 from row 140
    // to row 100, then row 100 from column 60 to column 180.
    m.plotXY(std::vector<double>{60, 60, 180}, std::vector<double>{20, 60, 60}, TraceStyle{0x00FF00});
    // A yellow text whose lower-left corner is at (4, 84): pixel (4, 76).
    TextStyle yellow;
    yellow.colour = 0xFFFF00;
    m.plotText(4, 84, "Hi", yellow);
    // Cursor 1, white, full cross-hair at (130, 30): column 130 and row 130.
    m.setCursorCount(1);
    m.setCursorColour(1, 0xFFFFFF);
    m.setCursorPosition(1, 130, 30);
}

QImage renderScene(const GraphModel& m, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::magenta);
    QPainter p(&image);
    renderContent(p, m, image.rect());
    renderOverlay(p, m, image.rect());
    return image;
}

bool yellowish(QRgb c) {
    return qRed(c) > 100 && qGreen(c) > 100 && qBlue(c) < 60 && qRed(c) == qGreen(c);
}

TEST(GraphRender, KnownScene) {
    GraphModel m;
    buildScene(m);
    const QImage img = renderScene(m, QSize(201, 161));
    struct Pixel {
        int x, y;
        QRgb colour;
        const char* what;
    };
    const Pixel pixels[] = {
        {10, 100, kBlack, "background"},
        {200, 160, kBlack, "background, last pixel"},
        {50, 100, kGrid, "X grid"},
        {150, 5, kGrid, "X grid"},
        {10, 120, kGrid, "Y grid"},
        {190, 40, kGrid, "Y grid"},
        {49, 100, kBlack, "beside the X grid"},
        {0, 20, kRed, "trace 1, first sample"},
        {200, 20, kRed, "trace 1, last sample"},
        {50, 20, kRed, "trace 1 over the grid"},
        {10, 19, kBlack, "above trace 1"},
        {10, 21, kBlack, "below trace 1"},
        {60, 140, kGreen, "trace 2, first point"},
        {60, 120, kGreen, "trace 2 over the grid"},
        {60, 101, kGreen, "trace 2, vertical part"},
        {120, 100, kGreen, "trace 2, horizontal part"},
        {180, 100, kGreen, "trace 2, last point"},
        {60, 141, kBlack, "below trace 2's start"},
        {59, 135, kBlack, "left of trace 2"},
        {181, 100, kBlack, "right of trace 2's end"},
        {170, 101, kBlack, "under trace 2"},
        {130, 5, kWhite, "cursor, vertical line"},
        {130, 20, kWhite, "cursor over trace 1"},
        {5, 130, kWhite, "cursor, horizontal line"},
        {60, 130, kWhite, "cursor over trace 2"},
        {129, 5, kBlack, "beside the cursor"},
        {5, 131, kBlack, "below the cursor"},
    };
    for (const Pixel& p : pixels)
        EXPECT_EQ(img.pixel(p.x, p.y), p.colour)
            << p.what << " at " << p.x << "," << p.y << ": " << std::hex << img.pixel(p.x, p.y);

    // The text lies in its box, standing on row 76 from column 4, and nowhere else.
    const QFontMetrics fm(QApplication::font());
    const QRect box(4, 76 - fm.height() + 1, fm.horizontalAdvance("Hi"), fm.height());
    ASSERT_LT(box.width(), 46);
    ASSERT_GT(box.top(), 40);
    int inside = 0, outside = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (yellowish(img.pixel(x, y))) ++(box.contains(x, y) ? inside : outside);
    EXPECT_GT(inside, 5);
    EXPECT_EQ(outside, 0);
}

TEST(GraphRender, ScaledForPrinting) {
    // The same scene drawn into a target twice as large (401 x 321) placed at (10, 20): graph
    // point (x, y) is pixel (10 + 2x, 20 + 2 (160 - y)).
    GraphView view;
    view.resize(201, 161);
    buildScene(view.model());
    QImage page(430, 360, QImage::Format_RGB32);
    page.fill(Qt::magenta);
    QPainter p(&page);
    view.renderTo(p, QRect(10, 20, 401, 321));
    p.end();
    EXPECT_EQ(page.pixel(5, 5), qRgb(255, 0, 255)) << "outside the target";
    EXPECT_EQ(page.pixel(10 + 20, 20 + 40), kRed) << "trace 1 at y = 140";
    EXPECT_EQ(page.pixel(10 + 120, 20 + 240), kGreen) << "trace 2 at (60, 40)";
    EXPECT_EQ(page.pixel(10 + 260, 20 + 10), kWhite) << "cursor at x = 130";
    EXPECT_EQ(page.pixel(10 + 100, 20 + 200), kGrid) << "X grid at x = 50";
}

TEST(GraphRender, IntensityMapUnderAndOverLines) {
    // X 0..100, Y 0..80 on 101 x 81 pixels. Cells 20 units wide and high, centred on x = 10, 30,
    // 50, 70 and y = 10, 30: cell (c, r) spans columns 20c to 20c + 20 (the edge pixel is shared)
    // and is centred on row 70 - 20r; the map covers X 0..80 and Y 0..40 (rows 40 to 80).
    GraphModel m;
    m.setAxisRange(AxisId::X, 0, 100);
    m.setAxisRange(AxisId::Y, 0, 80);
    m.setBackgroundColour(0x000000);
    IntensityMap map;
    map.columns = 4;
    map.rows = 2;
    map.cells = {0, 5, 251, 252, 255, 16, 100, 3};
    map.xOffset = 10;
    map.xGain = 20;
    map.yOffset = 10;
    map.yGain = 20;
    for (unsigned i = 0; i < 252; ++i)
        map.palette.push_back((i << 16) | ((255 - i) << 8) | 0x40);
    map.aboveColour = 0xC0C0C0;
    m.plotLine(0, 30, 100, 30, 0xFF0000); // row 50: covered by the map up to column 80
    m.plotIntensity(map);
    m.plotLine(0, 10, 100, 10, 0xFFFFFF); // row 70: over the map

    const QImage img = renderScene(m, QSize(101, 81));
    struct Cell {
        int x, y;
        QRgb colour;
    };
    const Cell cells[] = {{10, 69, 0xFF00FF40}, {30, 69, 0xFF05FA40}, {50, 69, 0xFFFB0440},
                          {70, 69, 0xFFC0C0C0}, {10, 50, 0xFFC0C0C0}, {30, 50, 0xFF10EF40},
                          {50, 50, 0xFF649B40}, {70, 50, 0xFF03FC40}, {19, 50, 0xFFC0C0C0},
                          {21, 50, 0xFF10EF40}, {10, 70, kWhite},     {90, 20, kBlack},
                          {10, 38, kBlack}};
    for (const Cell& c : cells)
        EXPECT_EQ(img.pixel(c.x, c.y), c.colour)
            << c.x << "," << c.y << ": " << std::hex << img.pixel(c.x, c.y);
    EXPECT_EQ(img.pixel(90, 50), kRed) << "the line beside the map shows";

    // A negative Y gain puts row 0 on top: row 0 centred on y = 30 (row 50), row 1 on y = 10.
    GraphModel flipped;
    flipped.setAxisRange(AxisId::X, 0, 100);
    flipped.setAxisRange(AxisId::Y, 0, 80);
    map.yOffset = 30;
    map.yGain = -20;
    flipped.plotIntensity(map);
    const QImage top = renderScene(flipped, QSize(101, 81));
    EXPECT_EQ(top.pixel(30, 50), 0xFF05FA40u);
    EXPECT_EQ(top.pixel(30, 70), 0xFF10EF40u);
}

TEST(GraphRender, LabelsShrinkThePlotArea) {
    GraphModel m;
    m.setAxisRange(AxisId::X, 0, 1000);
    m.setAxisRange(AxisId::Y, -100, 100);
    const QRect target(0, 0, 400, 300);
    const PlotArea bare = plotAreaFor(m, target, QApplication::font());
    EXPECT_EQ(bare.left, 0);
    EXPECT_EQ(bare.width, 400);
    EXPECT_EQ(bare.height, 300);
    m.setLabelsVisible(AxisId::X, true);
    m.setLabelsVisible(AxisId::Y, true);
    m.setAxisName(AxisId::X, "kHz");
    const PlotArea labelled = plotAreaFor(m, target, QApplication::font());
    EXPECT_GT(labelled.left, 0);
    EXPECT_LT(labelled.top + labelled.height, 300 - QFontMetrics(QApplication::font()).height());
}

// ---- the widget

struct ViewFixture : ::testing::Test {
    GraphView view;
    std::vector<GraphEvent> events;

    ViewFixture() {
        view.resize(201, 161);
        buildScene(view.model());
        view.setEventHook([this](const GraphEvent& e) { events.push_back(e); });
    }

    void mouse(QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        const Qt::MouseButtons held =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent e(type, QPointF(at), QPointF(view.mapToGlobal(at)), button, held, Qt::NoModifier);
        QApplication::sendEvent(&view, &e);
    }
};

TEST_F(ViewFixture, DraggingASnappedCursorRaisesMovingThenReleased) {
    GraphModel& m = view.model();
    m.setCursorMode(1, CursorMode::SnapToPoint);
    m.setCursorPosition(1, 130, 140); // on trace 1, sample 130
    ASSERT_EQ(m.cursorIndex(1).point, 130);

    mouse(QEvent::MouseButtonPress, QPoint(131, 90)); // on the cursor's vertical line
    EXPECT_EQ(m.cursorIndex(1).point, 130) << "taking hold of a cursor does not move it";
    mouse(QEvent::MouseMove, QPoint(75, 95));
    mouse(QEvent::MouseButtonRelease, QPoint(75, 95));

    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].kind, GraphEventKind::LeftClick);
    EXPECT_EQ(events[1].kind, GraphEventKind::CursorMoving);
    const GraphEvent& last = events.back();
    EXPECT_EQ(last.kind, GraphEventKind::CursorReleased);
    EXPECT_EQ(last.cursor, 1);
    // From pixel (75, 95) the nearest point is trace 2's corner (60, 60) at pixel (60, 100),
    // 15.8 pixels away; trace 1 (row 20) is 75 pixels away.
    EXPECT_DOUBLE_EQ(last.x, 60);
    EXPECT_EQ(m.cursorIndex(1).plot, m.plotHandles()[1]);
    EXPECT_EQ(m.cursorIndex(1).point, 1);
}

TEST_F(ViewFixture, PressInThePlotAreaBringsTheActiveCursor) {
    GraphModel& m = view.model();
    m.setCursorCount(3);
    m.setCursorPosition(2, 20, 20);
    m.setCursorPosition(3, 180, 150);
    mouse(QEvent::MouseButtonPress, QPoint(180, 10)); // on cursor 3
    mouse(QEvent::MouseButtonRelease, QPoint(180, 10));
    EXPECT_EQ(m.activeCursor(), 3);
    events.clear();
    mouse(QEvent::MouseButtonPress, QPoint(90, 60)); // on no cursor: cursor 3 comes
    mouse(QEvent::MouseButtonRelease, QPoint(90, 60));
    EXPECT_DOUBLE_EQ(m.cursorPosition(3).x, 90);
    EXPECT_DOUBLE_EQ(m.cursorPosition(3).y, 100);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().kind, GraphEventKind::CursorReleased);
    EXPECT_EQ(events.back().cursor, 3);

    // A cursor the user may not move stays.
    m.setCursorEnabled(3, false);
    mouse(QEvent::MouseButtonPress, QPoint(40, 60));
    mouse(QEvent::MouseButtonRelease, QPoint(40, 60));
    EXPECT_DOUBLE_EQ(m.cursorPosition(3).x, 90);
}

TEST_F(ViewFixture, RightClicksAndMarkers) {
    mouse(QEvent::MouseButtonPress, QPoint(100, 80), Qt::RightButton);
    mouse(QEvent::MouseButtonRelease, QPoint(100, 80), Qt::RightButton);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, GraphEventKind::RightClick);
    EXPECT_EQ(events[1].kind, GraphEventKind::RightClickUp);
    EXPECT_DOUBLE_EQ(events[1].x, 100);
    EXPECT_DOUBLE_EQ(events[1].y, 80);

    Marker ground;
    ground.left = 3;
    ground.top = 50;
    ground.text = "1";
    ground.colour = 0xFF0000;
    ground.drag = MarkerDrag::Vertical;
    view.model().setMarker(38, ground);
    events.clear();
    mouse(QEvent::MouseButtonPress, QPoint(6, 53));
    mouse(QEvent::MouseMove, QPoint(20, 73));
    mouse(QEvent::MouseButtonRelease, QPoint(20, 73));
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().kind, GraphEventKind::MarkerReleased);
    EXPECT_EQ(events.back().marker, 38);
    EXPECT_EQ(events.back().markerTop, 70);
    EXPECT_EQ(events.back().markerLeft, 3); // dragged up and down only
    EXPECT_DOUBLE_EQ(view.model().cursorPosition(1).x, 130) << "the cursor did not move";
}

TEST_F(ViewFixture, HeldBackChangesShowOnRefresh) {
    EXPECT_EQ(view.toImage().pixel(10, 60), kBlack);
    view.model().setAutoRefresh(false);
    view.model().plotLine(0, 100, 200, 100, 0x00FF00); // row 60
    EXPECT_EQ(view.toImage().pixel(10, 60), kBlack);
    view.model().refresh();
    const QImage shown = view.toImage();
    EXPECT_EQ(shown.size(), QSize(201, 161));
    EXPECT_EQ(shown.pixel(10, 60), kGreen);
    // Cursors move at once, even while redrawing is held back.
    view.model().setCursorPosition(1, 30, 30);
    EXPECT_EQ(view.toImage().pixel(30, 5), kWhite);
}

// An FFT in dB from -32 to 25.5: the end label -32 shows whole; the division label -30, two
// units above it, gives way instead of being drawn across it.
TEST(GraphRender, AnEndLabelIsNotOverdrawnByADivisionLabel) {
    GraphModel m;
    m.setLabelsVisible(AxisId::X, true);
    m.setLabelsVisible(AxisId::Y, true);
    m.setAxisName(AxisId::X, "Freq (kHz)");
    m.setAxisName(AxisId::Y, "dB");
    m.setAxisRange(AxisId::X, 0.48828125, 488.28125);
    m.setDivisions(AxisId::X, 0);
    m.setAxisRange(AxisId::Y, -32, 25.53125);
    m.setDivisions(AxisId::Y, 0);
    const QSize size(500, 300);
    const QImage img = renderScene(m, size);
    const PlotArea a = plotAreaFor(m, QRect(QPoint(0, 0), size), QApplication::font());
    const QFontMetrics fm(QApplication::font());
    const auto rowOf = [&](double v) { return a.top + (25.53125 - v) / (25.53125 + 32) * (a.height - 1); };
    // The rows where -30 would be drawn and -32 is not.
    const int from = static_cast<int>(rowOf(-30)) - fm.ascent() / 2;
    const int to = static_cast<int>(rowOf(-32)) - fm.ascent() / 2 - 2;
    ASSERT_LT(from, to);
    int dark = 0;
    for (int y = from; y <= to; ++y)
        for (int x = fm.height() + 2; x < a.left - 4; ++x)
            if (qGray(img.pixel(x, y)) < 128) ++dark;
    EXPECT_EQ(dark, 0);
    // -32 itself is drawn, below those rows.
    int below = 0;
    for (int y = to + 2; y < static_cast<int>(rowOf(-32)) + fm.ascent() / 2; ++y)
        for (int x = fm.height() + 2; x < a.left - 4; ++x)
            if (qGray(img.pixel(x, y)) < 128) ++below;
    EXPECT_GT(below, 0);
}

} // namespace
} // namespace vk::graph
