#pragma once
// Everything a graph control shows: plots, axes, grid, colours, cursors and markers. No Qt.
//
// Only the UI thread touches a model (and the view that draws it); a worker hands whole frames
// to the UI thread, which then replaces the plots between DeferredRedraw brackets.
//
// Redrawing: every change of the plots, axes or colours asks the listener to redraw at once,
// unless automatic refresh is off (setAutoRefresh(false), DeferredRedraw) or the change is made
// with Redraw::Delayed; those changes wait for the next refresh(). Cursors and markers are drawn
// over the plots and always show at once.
#include "platform/graph/axis_scale.h"
#include "platform/graph/graph_types.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace vk::graph {

enum class Redraw { Now, Delayed };

// What a listener has to redraw: the plots layer, or only what lies over it.
enum class Change { Content, Overlay };

inline constexpr int kMaxCursors = 3;

struct GraphPoint {
    double x = 0, y = 0;
};

// The nearest point of a snappable plot to a position.
struct SnapTarget {
    PlotHandle plot = kNoPlot;
    long index = -1;
    double x = 0, y = 0;
};

class GraphModel {
public:
    GraphModel();

    // ---- plots (drawn in the order they were made; later plots cover earlier ones)
    PlotHandle plotY(SampleArray y, const TraceStyle& style = {}, Redraw redraw = Redraw::Now);
    PlotHandle plotWaveform(SampleArray y, double xStart, double xIncrement, const TraceStyle& style = {},
                            Redraw redraw = Redraw::Now);
    PlotHandle plotXY(SampleArray x, SampleArray y, const TraceStyle& style = {},
                      Redraw redraw = Redraw::Now);
    PlotHandle plotLine(double x1, double y1, double x2, double y2, Colour colour,
                        Redraw redraw = Redraw::Now);
    PlotHandle plotPoint(double x, double y, PointStyle pointStyle, Colour colour,
                         Redraw redraw = Redraw::Now);
    // A closed outline through the points; fillColour kTransparent leaves it unfilled.
    PlotHandle plotPolygon(SampleArray x, SampleArray y, Colour lineColour, Colour fillColour,
                           Redraw redraw = Redraw::Now);
    // A text whose lower-left corner is at (x, y).
    PlotHandle plotText(double x, double y, std::string text, const TextStyle& style = {},
                        Redraw redraw = Redraw::Now);
    PlotHandle plotIntensity(IntensityMap map, Redraw redraw = Redraw::Now);

    // False when the handle names no plot.
    bool deletePlot(PlotHandle handle, Redraw redraw = Redraw::Now);
    void deleteAllPlots(Redraw redraw = Redraw::Now);

    const Plot* plot(PlotHandle handle) const;
    const std::vector<Plot>& plots() const { return plots_; }
    std::vector<PlotHandle> plotHandles() const;

    bool setPlotStyle(PlotHandle handle, const TraceStyle& style, Redraw redraw = Redraw::Now);
    bool setPlotColour(PlotHandle handle, Colour colour, Redraw redraw = Redraw::Now);
    bool setPlotFillColour(PlotHandle handle, Colour colour, Redraw redraw = Redraw::Now);
    bool setPlotSnappable(PlotHandle handle, bool snappable);

    // Colour of one cell of an intensity plot (its palette or fallback colour); nullopt when the
    // handle is not an intensity plot or the cell lies outside the map.
    std::optional<Colour> intensityColour(PlotHandle handle, int column, int row) const;

    // ---- axes, grid and colours
    const Axis& axis(AxisId id) const { return id == AxisId::X ? x_ : y_; }
    // Manual scaling from min to max (autoscale off).
    void setAxisRange(AxisId id, double min, double max);
    void setAutoscale(AxisId id, bool on);
    // The range shown: the manual range, or the data's range when autoscaling.
    AxisRange axisRange(AxisId id) const;
    void setLogarithmic(AxisId id, bool on);
    // Number of divisions; 0 lets the axis choose round steps.
    void setDivisions(AxisId id, int divisions);
    void setLabelsVisible(AxisId id, bool visible);
    void setAxisName(AxisId id, std::string name);
    // The X grid is the vertical lines at the X divisions, the Y grid the horizontal ones.
    void setGridVisible(AxisId id, bool visible);
    bool gridVisible(AxisId id) const { return axis(id).gridVisible; }

    Colour gridColour() const { return gridColour_; }
    void setGridColour(Colour c);
    Colour backgroundColour() const { return background_; } // the plot area
    void setBackgroundColour(Colour c);
    Colour frameColour() const { return frame_; } // around the plot area (labels)
    void setFrameColour(Colour c);
    Colour labelColour() const { return labelColour_; }
    void setLabelColour(Colour c);
    // Pixels kept clear above and below the plot area, beyond the room the labels take (the band
    // shows the frame colour): controls placed beside the graph line up with its divisions.
    void setPlotInsets(int top, int bottom);
    int plotInsetTop() const { return insetTop_; }
    int plotInsetBottom() const { return insetBottom_; }

    // ---- cursors, numbered 1 to cursorCount()
    int cursorCount() const { return int(cursors_.size()); }
    // 0 to 3. New cursors start free, white, at the centre of the axes; existing ones stay.
    void setCursorCount(int count);
    // Numbers outside 1..cursorCount() give a default cursor and are ignored by the setters.
    const Cursor& cursor(int number) const;
    GraphPoint cursorPosition(int number) const;
    // A cursor in snap mode goes to the nearest point of a snappable plot (in pixels on the
    // screen); with no such point, or in free mode, it goes where it is told.
    void setCursorPosition(int number, double x, double y);
    CursorIndex cursorIndex(int number) const;
    // Puts a cursor on a given point of a plot; false when there is no such point.
    bool setCursorIndex(int number, PlotHandle plot, long index);
    void setCursorMode(int number, CursorMode mode);
    void setCursorColour(int number, Colour colour);
    void setCursorCrossHair(int number, CrossHair crossHair);
    void setCursorLineStyle(int number, LineStyle style);
    void setCursorPointStyle(int number, PointStyle style);
    void setCursorEnabled(int number, bool enabled);
    // The cursor the user grabbed last (1 after creation); 0 when there is no cursor.
    int activeCursor() const { return cursors_.empty() ? 0 : active_; }
    void setActiveCursor(int number);

    // The nearest point of any snappable plot to (x, y), measured in pixels of the plot area.
    std::optional<SnapTarget> nearestPoint(double x, double y) const;

    // ---- markers over the graph, by caller-chosen id
    void setMarker(int id, const Marker& marker);
    void moveMarker(int id, int left, int top);
    void removeMarker(int id);
    const Marker* marker(int id) const;
    const std::map<int, Marker>& markers() const { return markers_; }

    // ---- redrawing
    bool autoRefresh() const { return autoRefresh_; }
    // Turning automatic refresh back on redraws what was held back.
    void setAutoRefresh(bool on);
    // Redraws now, with every held-back change.
    void refresh();
    bool refreshPending() const { return pending_; }
    // Counts the redraws of the plots layer that were asked for.
    unsigned long contentRevision() const { return revision_; }
    void setChangeListener(std::function<void(Change)> listener) { listener_.call = std::move(listener); }

    // The size in pixels of the plot area, which the view sets; snapping measures in it.
    void setPlotAreaSize(int width, int height);
    PlotArea plotArea() const { return PlotArea{0, 0, areaWidth_, areaHeight_}; }
    Viewport viewport(const PlotArea& area) const;

private:
    PlotHandle addPlot(Plot plot, Redraw redraw);
    Plot* findPlot(PlotHandle handle);
    Cursor* findCursor(int number);
    template <class Edit> void editCursor(int number, Edit edit);
    template <class T> void setAndRedraw(T& field, T value);
    Axis& axisRef(AxisId id) { return id == AxisId::X ? x_ : y_; }
    void snapCursor(Cursor& c, double x, double y);
    void contentChanged(Redraw redraw);
    void overlayChanged();
    AxisRange dataRange(AxisId id) const;

    std::vector<Plot> plots_;
    PlotHandle nextHandle_ = 1;
    Axis x_, y_;
    Colour gridColour_ = 0x808080, background_ = 0x000000, frame_ = 0xC0C0C0, labelColour_ = 0x000000;
    int insetTop_ = 0, insetBottom_ = 0;
    std::vector<Cursor> cursors_;
    int active_ = 1;
    std::map<int, Marker> markers_;
    bool autoRefresh_ = true;
    bool pending_ = false;
    unsigned long revision_ = 0;
    // The listener belongs to this model only: a copy starts without one.
    struct Listener {
        std::function<void(Change)> call;
        Listener() = default;
        Listener(const Listener&) {}
        Listener& operator=(const Listener&) { return *this; }
    } listener_;
    int areaWidth_ = 500, areaHeight_ = 300;
};

// Holds back redrawing for its lifetime, then puts automatic refresh back as it was (which
// redraws what was held back when it was on).
class DeferredRedraw {
public:
    explicit DeferredRedraw(GraphModel& model) : model_(model), previous_(model.autoRefresh()) {
        model_.setAutoRefresh(false);
    }
    ~DeferredRedraw() { model_.setAutoRefresh(previous_); }
    DeferredRedraw(const DeferredRedraw&) = delete;
    DeferredRedraw& operator=(const DeferredRedraw&) = delete;

private:
    GraphModel& model_;
    bool previous_;
};

} // namespace vk::graph
