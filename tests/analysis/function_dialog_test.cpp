// The function dialog on the offscreen platform: Display command 61 opens it from `Fonct`, each
// page's OK opens the result window of the right kind with its title, legend and unit, Cancel
// changes nothing, and refusals open no window.
#include "analysis/analysis_install.h"
#include "analysis/analysis_state.h"
#include "analysis/ui/analysis_ids.h"
#include "shell/display_ui/display_hooks.h"
#include "shell/display_ui_fixture.h"
#include "shell/graph_windows/result_window.h"
#include "shell/results/function_result_file.h"
#include "support/locale_runs.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <cmath>
#include <numbers>

namespace vk::testing {
namespace {

namespace an = vk::analysis;
namespace id = vk::analysis::ids;

class FunctionDialogTest : public DisplayUiTest {
protected:
    FunctionDialogTest() : hooks_(shell::display_ui::DisplayHooks{}) {
        shell::shellState().directory = std::string(VKDORAN_SOURCE_DIR) + "/resources";
        an::installAnalysis();
        w_ = newWindow();
    }
    ~FunctionDialogTest() override { an::resetAnalysisState(); }

    an::AnalysisSettings& F() { return an::analysisState().Fonct; }
    int page(int p) { return F().pages[static_cast<std::size_t>(p)]; }

    // A trace in slot `slot` of the source window with cursor 1 on it.
    int traceWithCursor(int slot, files::TraceDescriptor d, const std::vector<double>& raw) {
        const int plot = addTrace(w_, slot, d, raw);
        graphOf(w_).setCursorIndex(1, plot, 3);
        return plot;
    }

    // What a user types into a numeric field of a page, ended by Enter, as keys.
    void type(int p, int control, const std::string& text) {
        auto* spin = qobject_cast<QAbstractSpinBox*>(ui::controlWidget(page(p), control));
        ASSERT_TRUE(spin);
        spin->selectAll();
        const auto press = [spin](int key, const QString& typed) {
            QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier, typed);
            QApplication::sendEvent(spin, &e);
        };
        for (char c : text)
            press(c, QString(QChar(c)));
        press(Qt::Key_Return, "\r");
    }
    std::string shown(int p, int control) {
        auto* spin = qobject_cast<QAbstractSpinBox*>(ui::controlWidget(page(p), control));
        return spin ? spin->text().toStdString() : "no spin box";
    }

    // Display command 61; the dialog's handle (0 when it did not open).
    int open() {
        display(61);
        const int p = ui::topPopupPanel();
        return p > 0 && ui::panelNumber(p) == id::FunctionPanel ? p : 0;
    }
    void press(int dialog, int control) { ui::raiseControlEvent(dialog, control, ui::Event::Commit, 0, 0); }
    void choose(int p, int control, int value) {
        ui::setValue(page(p), control, value);
        ui::raiseControlEvent(page(p), control, ui::Event::Commit, 0, 0);
    }

    // The result window (the active one) and its only trace.
    struct Result {
        int w = -1;
        int kind = -1;
        std::string title;
        files::Trace trace;
        int slot = -1;
    };
    Result result() {
        Result r;
        r.w = shell::shellState().grafic;
        r.kind = info(r.w).kind;
        r.title = ui::panelTitle(panel(r.w));
        for (int t = 0; t < 5; ++t)
            if (trace(r.w, t).inUse()) {
                r.slot = t;
                r.trace = trace(r.w, t);
            }
        return r;
    }
    std::string yName(int w) { return graphOf(w).axis(graph::AxisId::Y).name; }
    bool legendShown(int w, int slot) { return info(w).legendText[static_cast<std::size_t>(slot)] != 0; }
    std::string selectorItem(int w) {
        return ui::itemLabel(shell::shellState().PanelTab[shell::tab_page::Display],
                             shell::display_tab::WindowSelector, w);
    }

    static std::vector<double> sine(std::size_t n, double amplitude, double centre) {
        std::vector<double> v(n);
        for (std::size_t i = 0; i < n; ++i)
            v[i] = centre + amplitude * std::sin(2 * std::numbers::pi * 50 * static_cast<double>(i) /
                                                 static_cast<double>(n));
        return v;
    }

    shell::display_ui::ScopedDisplayHooks hooks_;
    int w_ = -1;
};

TEST_F(FunctionDialogTest, OpensFromTheSettingsAndCancelChangesNothing) {
    traceWithCursor(0, volts(0.02, 1e-6), sine(1000, 50, 125));
    F().activePage = an::page::Filter;
    F().operation = 5;  // derivative: no trace selectors
    F().filterType = 8; // high-pass: no low cut-off
    const an::AnalysisSettings before = F();
    const int dialog = open();
    ASSERT_GT(dialog, 0);
    EXPECT_EQ(ui::panelTitle(dialog), "Type of function");
    EXPECT_EQ(ui::activeTabPage(dialog, id::function_panel::Tabs), an::page::Filter);
    EXPECT_EQ(ui::intValue(page(an::page::Filter), id::filter_page::Order), 5);
    EXPECT_DOUBLE_EQ(ui::doubleValue(page(an::page::Filter), id::filter_page::HighCutoff), 2.0);
    EXPECT_FALSE(ui::isVisible(page(an::page::Arithmetic), id::arithmetic_page::TraceA));
    EXPECT_FALSE(ui::isVisible(page(an::page::Filter), id::filter_page::LowCutoff));
    EXPECT_TRUE(ui::isVisible(page(an::page::Filter), id::filter_page::HighCutoff));
    EXPECT_EQ(ui::itemLabel(page(an::page::Arithmetic), id::arithmetic_page::TraceB, 4), "Curve 5");

    // Choosing the sum shows the selectors again; the band-pass shows both cut-offs.
    choose(an::page::Arithmetic, id::arithmetic_page::Operation, 1);
    EXPECT_TRUE(ui::isVisible(page(an::page::Arithmetic), id::arithmetic_page::TraceB));
    choose(an::page::Filter, id::filter_page::Type, 9);
    EXPECT_TRUE(ui::isVisible(page(an::page::Filter), id::filter_page::LowCutoff));
    ui::setValue(page(an::page::Filter), id::filter_page::Order, 3);

    const int windows = shell::shellState().nb_panel;
    press(dialog, id::function_panel::Cancel);
    EXPECT_FALSE(ui::isPanel(dialog));
    an::AnalysisSettings after = F();
    after.pages = before.pages; // valid only while the dialog is open
    EXPECT_EQ(after, before);
    EXPECT_EQ(shell::shellState().nb_panel, windows);
}

TEST_F(FunctionDialogTest, FftPageOpensASpectrumWindow) {
    traceWithCursor(1, volts(0.02, 1e-6), sine(1000, 50, 130));
    const int dialog = open();
    ASSERT_GT(dialog, 0);
    ui::setValue(page(an::page::Fft), id::fft_page::Window, 2);
    press(dialog, id::function_panel::Ok);
    EXPECT_FALSE(ui::isPanel(dialog));
    const Result r = result();
    EXPECT_EQ(r.w, 1);
    EXPECT_EQ(r.kind, 21);
    EXPECT_EQ(r.title, "Graph1 : FFT  Window Hamming");
    EXPECT_EQ(selectorItem(r.w), r.title);
    EXPECT_EQ(r.slot, 1);
    EXPECT_EQ(r.trace.descriptor.pointCount, 511);
    EXPECT_EQ(r.trace.descriptor.unit, "V");
    EXPECT_NEAR(r.trace.descriptor.secondsPerPoint, 1.0, 1e-12); // 1 kHz: the 1000-point record's step
    EXPECT_EQ(trace(r.w, 0).descriptor.secondsPerPoint, r.trace.descriptor.secondsPerPoint);
    EXPECT_EQ(yName(r.w), "dB");
    EXPECT_EQ(graphOf(r.w).axis(graph::AxisId::X).name, "kHz");
    EXPECT_EQ(info(r.w).stripWidth, 170); // the strip, with no legend line on a spectrum
    EXPECT_EQ(F().fftWindow, 2);
    // The .sfc writer finds the spectrum.
    shell::ResultWindowData data;
    shell::fillResultWindow(r.w, data);
    EXPECT_EQ(data.window.kind, 21);
    ASSERT_TRUE(data.window.traceSlots[1]);
    EXPECT_EQ(data.window.traceSlots[1]->values.size(), 511u);
    // The dialog reopens on the page of the last OK (not on a spectrum: message 5).
    EXPECT_EQ(open(), 0);
    EXPECT_EQ(errors_.back(), "Error n° -105");
    shell::shellState().grafic = w_;
    const int again = open();
    ASSERT_GT(again, 0);
    EXPECT_EQ(ui::activeTabPage(again, id::function_panel::Tabs), an::page::Fft);
    EXPECT_EQ(ui::intValue(page(an::page::Fft), id::fft_page::Window), 2);
    press(again, id::function_panel::Cancel);
}

TEST_F(FunctionDialogTest, ArithmeticPageSumsAndDifferentiates) {
    files::TraceDescriptor a = volts(0.5, 1e-6);
    a.offset = 1;
    traceWithCursor(0, a, std::vector<double>(200, 10.0));             // 10 x 0.5 - 1 = 4 V
    addTrace(w_, 1, volts(0.25, 1e-6), std::vector<double>(300, 8.0)); // 2 V
    F().activePage = an::page::Arithmetic;
    F().traceB = 1;
    int dialog = open();
    ASSERT_GT(dialog, 0);
    press(dialog, id::function_panel::Ok);
    Result r = result();
    EXPECT_EQ(r.kind, 2);
    EXPECT_EQ(r.title, "Graph1 : 1 + 2");
    EXPECT_EQ(r.slot, 0);
    EXPECT_EQ(r.trace.descriptor.pointCount, 200);
    EXPECT_EQ(files::sampleAt(r.trace.samples, 17), 6.0);
    EXPECT_EQ(yName(r.w), "V");
    EXPECT_TRUE(legendShown(r.w, 0));

    // Derivative of the first window's trace 1 (activate it again first).
    shell::shellState().grafic = w_;
    dialog = open();
    ASSERT_GT(dialog, 0);
    choose(an::page::Arithmetic, id::arithmetic_page::Operation, 5);
    press(dialog, id::function_panel::Ok);
    r = result();
    EXPECT_EQ(r.kind, 6);
    EXPECT_EQ(r.title, "Graph1 : dY / dt");
    EXPECT_EQ(r.trace.descriptor.unit, "V/µs");
    EXPECT_EQ(yName(r.w), "V/µs");
}

TEST_F(FunctionDialogTest, RefusalsOpenNoWindow) {
    // A derivative over a trace without a time step.
    const int plot = traceWithCursor(0, volts(0.5, 0), std::vector<double>(100, 1.0));
    F().activePage = an::page::Arithmetic;
    F().operation = 5;
    press(open(), id::function_panel::Ok);
    EXPECT_EQ(shell::shellState().nb_panel, 1);
    EXPECT_EQ(errors_.back(), "Error n° -127");

    // Average power of traces with different time steps (voltage 1 µs, current 2 µs a point): no
    // question, its only refusals being messages 16, 8 and 5. The averaging length comes from the
    // current's step (10 µs / 2 µs = 5 products) and the result keeps the voltage's time axis.
    trace(w_, 0).descriptor.secondsPerPoint = 1e-6;
    addTrace(w_, 1, volts(0.5, 2e-6), std::vector<double>(100, 3.0));
    graphOf(w_).setCursorIndex(1, plot, 3);
    F().activePage = an::page::Power;
    F().voltageTrace = 0;
    F().currentTrace = 1;
    F().averagingTime = 1e-5;
    const std::size_t asked = prompter_.asked().size();
    press(open(), id::function_panel::Ok);
    EXPECT_EQ(prompter_.asked().size(), asked) << prompter_.asked().back().title;
    ASSERT_EQ(shell::shellState().nb_panel, 2);
    const Result r = result();
    EXPECT_EQ(r.kind, 12);
    EXPECT_EQ(r.trace.descriptor.secondsPerPoint, 1e-6);
    ASSERT_EQ(files::sampleCount(r.trace.samples), 100u);
    EXPECT_EQ(files::sampleAt(r.trace.samples, 4), 0.0);
    EXPECT_DOUBLE_EQ(files::sampleAt(r.trace.samples, 5), 0.5 * 1.5); // 1 x 0.5 V times 3 x 0.5 A
    EXPECT_DOUBLE_EQ(files::sampleAt(r.trace.samples, 99), 0.75);
}

TEST_F(FunctionDialogTest, EveryTimeDomainTraceIsConvertedTheSameWay) {
    // A text-table trace: 16384 values stored divided by its gain of 10.
    files::TraceDescriptor d = volts(10, 1e-6);
    traceWithCursor(0, d, std::vector<double>(16384, 0.25));
    F().fftDb = 0;
    press(open(), id::function_panel::Ok);
    const Result r = result();
    EXPECT_EQ(r.kind, 20);
    EXPECT_NEAR(files::sampleAt(r.trace.samples, 0), 2.5, 1e-12); // the DC level in volts
}

TEST_F(FunctionDialogTest, FilterPageSwapsOnlyBandEdges) {
    traceWithCursor(0, volts(0.02, 1e-6), sine(5000, 40, 125));
    F().activePage = an::page::Filter;
    int dialog = open();
    ASSERT_GT(dialog, 0);
    choose(an::page::Filter, id::filter_page::Type, 9);
    ui::setValue(page(an::page::Filter), id::filter_page::LowCutoff, 5.0);
    ui::setValue(page(an::page::Filter), id::filter_page::HighCutoff, 2.0);
    press(dialog, id::function_panel::Ok);
    Result r = result();
    EXPECT_EQ(r.kind, 10);
    EXPECT_EQ(r.title, "Graph1 : Bandpass order 5 Flow 2.000kHz Fhigh 5.000kHz");
    EXPECT_EQ(F().lowCutoff, 2.0);
    EXPECT_EQ(F().highCutoff, 5.0);
    EXPECT_EQ(r.trace.descriptor.unit, "V");
    EXPECT_TRUE(legendShown(r.w, 0));
    for (std::size_t i = 0; i < 5000; ++i)
        ASSERT_LT(std::abs(files::sampleAt(r.trace.samples, i)), 10.0);

    // A low-pass keeps its edge even when the hidden high edge is below it.
    shell::shellState().grafic = w_;
    dialog = open();
    choose(an::page::Filter, id::filter_page::Type, 7);
    ui::setValue(page(an::page::Filter), id::filter_page::LowCutoff, 20.0);
    press(dialog, id::function_panel::Ok);
    r = result();
    EXPECT_EQ(r.kind, 8);
    EXPECT_EQ(r.title, "Graph1 : Lowpass order 5 Flow 20.000kHz");

    // At or above half the sampling rate: message 27, no window.
    shell::shellState().grafic = w_;
    const int windows = shell::shellState().nb_panel;
    dialog = open();
    ui::setValue(page(an::page::Filter), id::filter_page::LowCutoff, 500.0);
    press(dialog, id::function_panel::Ok);
    EXPECT_EQ(shell::shellState().nb_panel, windows);
    EXPECT_EQ(errors_.back(), "Error n° -127");
}

TEST_F(FunctionDialogTest, SerialPageShowsTheDecodedBytes) {
    std::vector<double> line;
    for (int b : {1, 1, 0, 1, 0, 0, 0, 0, 0, 1, 0, 1, 1, 1})
        line.insert(line.end(), 104, b ? 200.0 : 50.0);
    traceWithCursor(0, volts(0.02, 1e-6), line);
    F().activePage = an::page::Serial;
    const int dialog = open();
    ASSERT_GT(dialog, 0);
    ui::setValue(page(an::page::Serial), id::serial_page::Baud, 9600);
    const int windows = shell::shellState().nb_panel;
    press(dialog, id::function_panel::Ok);
    const int shown = ui::topPopupPanel();
    ASSERT_GT(shown, 0);
    EXPECT_EQ(ui::panelNumber(shown), id::SerialDecodePanel);
    EXPECT_EQ(ui::stringValue(shown, id::serial_panel::Text), "A");
    EXPECT_EQ(ui::stringValue(shown, id::serial_panel::Hex), "41 ");
    EXPECT_EQ(shell::shellState().nb_panel, windows);
    ui::raiseControlEvent(shown, id::serial_panel::Close, ui::Event::Commit, 0, 0);
    EXPECT_FALSE(ui::isPanel(shown));
}

TEST_F(FunctionDialogTest, PowerPageAveragesAndRefusesBadCounts) {
    std::vector<double> v(3000, 10.0), i(3000, 20.0);
    traceWithCursor(0, volts(0.1, 1e-6), v); // 1 V
    files::TraceDescriptor amps = volts(0.05, 1e-6);
    amps.unit = "A";
    addTrace(w_, 1, amps, i); // 1 A
    F().activePage = an::page::Power;
    int dialog = open();
    ui::setValue(page(an::page::Power), id::power_page::Time, 0.5e-6); // below one sample
    press(dialog, id::function_panel::Ok);
    EXPECT_EQ(errors_.back(), "Error n° -125");
    EXPECT_EQ(shell::shellState().nb_panel, 1);

    dialog = open();
    ui::setValue(page(an::page::Power), id::power_page::Time, 1e-3);
    press(dialog, id::function_panel::Ok);
    const Result r = result();
    EXPECT_EQ(r.kind, 12);
    EXPECT_EQ(r.title, "Graph1 : Average power / 0.001 s of integration");
    EXPECT_EQ(r.trace.descriptor.unit, "W");
    EXPECT_EQ(yName(r.w), "W");
    EXPECT_EQ(files::sampleAt(r.trace.samples, 999), 0.0);
    EXPECT_NEAR(files::sampleAt(r.trace.samples, 1000), 1.0, 1e-12);
    EXPECT_TRUE(legendShown(r.w, 0));
}

// The real-valued fields as a user types into them, in a program started under the "C" locale and
// under the French and German ones: a comma and a point are both the decimal mark, and a text that
// is not one number that way leaves the field with its last value. The field shows its number with
// a point.
constexpr const char* kTypedChildTest = "FunctionDialogTypedRun.DISABLED_ACommaOrAPointIsTheDecimalMark";

using FunctionDialogTypedRun = FunctionDialogTest;

// Run by the parent test below, once for each locale.
TEST_F(FunctionDialogTypedRun, DISABLED_ACommaOrAPointIsTheDecimalMark) {
    ASSERT_FALSE(runFolder().empty()) << "started by FunctionDialogTyped.ACommaOrAPointIsTheDecimalMark only";
    expectStartedAsTheProgramsStart();
    ASSERT_FALSE(HasFatalFailure());
    traceWithCursor(0, volts(0.02, 1e-6), sine(5000, 40, 125));
    F().activePage = an::page::Filter;
    F().filterType = 9; // band-pass: both cut-offs shown
    const int dialog = open();
    ASSERT_GT(dialog, 0);

    struct Typed {
        int page;
        int control;
        const char* text;
        double value; // the field's value once Enter is pressed
        const char* shown;
    };
    constexpr int kFilter = an::page::Filter, kPower = an::page::Power;
    constexpr int kLow = id::filter_page::LowCutoff, kTime = id::power_page::Time;
    for (const Typed& t : {
             Typed{kFilter, kLow, "0,5", 0.5, "0.500"},
             Typed{kFilter, kLow, "1,25", 1.25, "1.250"},
             Typed{kFilter, kLow, "12,5", 12.5, "12.500"},
             Typed{kFilter, kLow, "1,2,3", 12.5, "12.500"},
             Typed{kFilter, kLow, "0.5", 0.5, "0.500"},
             Typed{kFilter, kLow, "1.000,5", 0.5, "0.500"},
             Typed{kFilter, kLow, "1,000", 1.0, "1.000"},
             Typed{kFilter, kLow, "3,1415", 3.141, "3.141"}, // three decimals, as with a point
             Typed{kPower, kTime, "3,1415", 3.1415, "3.141500"},
             Typed{kPower, kTime, "0,001", 0.001, "0.001000"},
             Typed{kPower, kTime, "1,2,3", 0.001, "0.001000"},
         }) {
        SCOPED_TRACE(std::string("typed ") + t.text);
        type(t.page, t.control, t.text);
        EXPECT_EQ(ui::doubleValue(page(t.page), t.control), t.value);
        EXPECT_EQ(shown(t.page, t.control), t.shown);
    }
    ASSERT_TRUE(ui::isPanel(dialog));

    // The filter is computed with the cut-offs typed.
    type(kFilter, kLow, "0,5");
    type(kFilter, id::filter_page::HighCutoff, "1,25");
    press(dialog, id::function_panel::Ok);
    EXPECT_EQ(F().lowCutoff, 0.5);
    EXPECT_EQ(F().highCutoff, 1.25);
    EXPECT_EQ(F().averagingTime, 0.001);
    EXPECT_EQ(result().title, "Graph1 : Bandpass order 5 Flow 0.500kHz Fhigh 1.250kHz");
}

TEST(FunctionDialogTyped, ACommaOrAPointIsTheDecimalMark) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    runUnderEveryLocale(kTypedChildTest, tmp.path().toStdString());
}

} // namespace
} // namespace vk::testing
