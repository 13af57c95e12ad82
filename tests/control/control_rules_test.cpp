// The Control panel's rules without widgets: run/stop and trigger-mode states, the trigger delay
// kept in divisions, notice 52, the persistence choice, and `IndexVolt` / `IndexBdt`.
#include "control/panel/control_rules.h"
#include "control/panel/index_tables.h"
#include "instrument/instrument_state.h"
#include "instrument/model_band.h"

#include <gtest/gtest.h>
#include <string>

using namespace vk::control;
using vk::instrument::kFamilyCurrent;
using vk::instrument::kFamilyKT6333;
using vk::instrument::kFamilyKT7833;

// Checks the functions that decide what the Control panel sends and shows: plain numbers go in,
// and a small struct, a label or a table index comes out. The run/stop, notice and persistence
// tests walk a table of cases and trace the current row, so a failure names its inputs. The delay
// test rescales a time, and the index tests look volts and seconds up in the tables of a family.
// No session or panel is opened, so the tests share no state.
TEST(ControlRules, RunStopStateMachine) {
    struct Case {
        char family;
        int runState, mode;
        int sent, newState;
        const char* label; // current family only
    };
    // In single mode (2) the value sent and the state kept part ways. The current family in state
    // 0 sends 1 yet stays at 0, and KT5833 sends 2 and ends at 1 from either state. State 7 of
    // KT5833 counts as stopped: 0 is sent and becomes the new state.
    for (const auto& c : {Case{'M', 1, 0, 0, 0, "STOP"}, Case{'M', 0, 1, 1, 1, "RUN"},
                          Case{'M', 0, 2, 1, 0, "ARM"}, Case{'M', 1, 2, 0, 0, "ARM"},
                          // KT5833: 0 running, 1 stopped; single sends 2 and leaves the state 1.
                          Case{'A', 0, 0, 1, 1, ""}, Case{'A', 1, 1, 0, 0, ""}, Case{'A', 7, 0, 0, 0, ""},
                          Case{'A', 0, 2, 2, 1, ""}, Case{'A', 1, 2, 2, 1, ""}}) {
        SCOPED_TRACE(std::string(1, c.family) + " state " + std::to_string(c.runState) + " mode " +
                     std::to_string(c.mode));
        const RunStopStep step =
            c.family == 'M' ? runStopCurrent(c.runState, c.mode) : runStopKT5833(c.runState, c.mode);
        EXPECT_EQ(step.sent, c.sent);
        EXPECT_EQ(step.newState, c.newState);
        if (c.family == 'M') {
            EXPECT_EQ(runStopLabel(step.newState, c.mode), c.label);
        }
    }
    // Choosing a trigger mode: single arms, the others run.
    EXPECT_EQ(runStateAfterMode(2), 0);
    // The state alone does not give the label: 0 reads ARM in mode 2 but STOP in mode 0.
    EXPECT_EQ(runStopLabel(runStateAfterMode(2), 2), "ARM");
    EXPECT_EQ(runStopLabel(runStateAfterMode(0), 0), "RUN");
    EXPECT_EQ(runStopLabel(runStateAfterMode(1), 1), "RUN");
    EXPECT_EQ(runStopLabel(9, 0), "STOP");
}

TEST(ControlRules, TriggerDelayKeepsItsPlaceInDivisions) {
    EXPECT_DOUBLE_EQ(keptTriggerDelay(3e-3, 1e-3, 2e-3), 6e-3);
    // -5 µs at 1 µs per division is -5 divisions, which at 0.5 µs per division makes -2.5 µs.
    EXPECT_DOUBLE_EQ(keptTriggerDelay(-5e-6, 1e-6, 5e-7), -2.5e-6);
    EXPECT_DOUBLE_EQ(keptTriggerDelay(0, 1e-3, 2e-3), 0);
    // No time base known yet: the delay stays.
    EXPECT_DOUBLE_EQ(keptTriggerDelay(1e-3, 0, 2e-3), 1e-3);
}

TEST(ControlRules, FastTimeBaseNoticeBoundaries) {
    struct Case {
        std::int32_t model;
        double firmware;
        int timeBase;
        bool shown;
    };
    // The notice needs three conditions together, and some row breaks each one alone: firmware 3.0
    // where 2.99 still shows it, time base index 6 where 5 shows it, and models 802 and 3504,
    // outside the band that takes in 1002 and 2998.
    for (const auto& c : {Case{1502, 2.9, 5, true}, Case{vk::instrument::model::k9676, 2.99, 0, true},
                          Case{vk::instrument::model::k9676, 3.0, 0, false},
                          Case{vk::instrument::model::k9676, 2.9, 6, false}, Case{802, 2.0, 0, false},
                          Case{3504, 2.0, 0, false}, Case{1002, 1.0, 5, true}, Case{2998, 1.0, 5, true}}) {
        SCOPED_TRACE(std::to_string(c.model) + " " + std::to_string(c.firmware) + " " +
                     std::to_string(c.timeBase));
        EXPECT_EQ(showFastTimeBaseNotice(c.model, c.firmware, c.timeBase), c.shown);
    }
}

TEST(ControlRules, PersistenceChoice) {
    using K = PersistenceStep::Kind;
    struct Case {
        int v, on;
        bool network, upper;
        K kind;
        int persistenceOn, afterglow, accumulation;
    };
    // In `v`, 1 asks for persistence, -1 for afterglow and 0 for neither. `Switch` comes out when
    // the wanted persistence differs from `on`; accumulation replaces it when `network` and
    // `upper` are both set.
    for (const auto& c : {
             Case{1, 1, false, false, K::Nothing, 1, 0, 0}, // already on: nothing sent
             Case{1, 0, false, false, K::Switch, 1, 0, 0},
             Case{-1, 1, false, false, K::Switch, 0, 1, 0}, // afterglow switches persistence off
             Case{-1, 0, false, false, K::Nothing, 0, 1, 0},
             Case{0, 1, false, false, K::Switch, 0, 0, 0},
             Case{0, 0, true, false, K::Nothing, 0, 0, 0}, // network frames alone: persistence rules
             Case{1, 0, true, true, K::Accumulation, 0, 0, 1},
             Case{-1, 0, true, true, K::Accumulation, 0, 1, 0},
         }) {
        SCOPED_TRACE(std::to_string(c.v) + " on " + std::to_string(c.on));
        const auto step = persistenceStep(c.v, c.on, c.network, c.upper);
        EXPECT_EQ(step.kind, c.kind);
        // The 0 held for `persistenceOn` in the two accumulation rows is not compared, so it
        // states no rule.
        if (c.kind != K::Accumulation) {
            EXPECT_EQ(step.persistenceOn, c.persistenceOn);
        }
        EXPECT_EQ(step.afterglow, c.afterglow);
        EXPECT_EQ(step.accumulationMode, c.accumulation);
    }
}

TEST(IndexTables, VoltsAndTimes) {
    EXPECT_EQ(IndexVolt(kFamilyCurrent, 0.0025), 1);
    // An index means nothing without its family: 2.5 mV gives 1 for the current family and 10
    // here.
    EXPECT_EQ(IndexVolt('A', 0.0025), 10);
    EXPECT_EQ(IndexVolt('A', 0.002), 1);
    EXPECT_EQ(IndexVolt(kFamilyCurrent, 0.02), 4);
    EXPECT_EQ(IndexVolt(kFamilyKT6333, 0.016), 11);
    EXPECT_EQ(IndexVolt(kFamilyCurrent, 500), 10);
    for (const std::uint8_t f : {std::uint8_t{'M'}, std::uint8_t{'A'}, std::uint8_t{'l'}}) {
        EXPECT_EQ(IndexBdt(f, 1e-3), 18);
        // A time between two entries falls to the lower one: 1.5 ms gives 18, the index of 1 ms.
        EXPECT_EQ(IndexBdt(f, 1.5e-3), 18);
        EXPECT_EQ(IndexBdt(f, 600), 9);
        EXPECT_EQ(IndexBdt(f, 1e-9), 0);
        EXPECT_EQ(IndexBdt(f, 500), 9); // past the last pair of neighbours
    }
    EXPECT_EQ(IndexBdt(kFamilyKT6333, 1e-3), 24);
    EXPECT_EQ(IndexBdt(kFamilyKT6333, 1e-11), 1); // index 0 is never given
}

TEST(IndexTables, EveryEntryComesBackToItsIndex) {
    for (const std::uint8_t f :
         {std::uint8_t{'M'}, std::uint8_t{'A'}, std::uint8_t{'a'}, std::uint8_t{'l'}}) {
        const auto volts = voltTable(f);
        for (std::size_t i = 0; i < volts.size(); ++i)
            EXPECT_EQ(IndexVolt(f, volts[i]), static_cast<int>(i)) << f << " " << volts[i];
        const auto times = timeTable(f);
        // Index 0 is never returned for this family, so its first entry cannot come back and the
        // walk starts at 1.
        const std::size_t first = f == kFamilyKT6333 ? 1 : 0;
        for (std::size_t i = first; i < 35; ++i)
            EXPECT_EQ(IndexBdt(f, times[i]), static_cast<int>(i)) << f << " " << times[i];
    }
}
