#pragma once
// The acquisition state a KT5833 trace transfer changes and puts back: a running acquisition is
// stopped (and restarted in the mode it ran in), and on 'A' to 'F' the points per division are set
// to 3 (and set back). restore() runs once, at the latest when the object goes away, so the
// instrument is left as it was found on every way out.
#include "platform/link/session.h"

#include <string>

namespace vk::instrument::kt5833 {

class AcquisitionPause {
public:
    explicit AcquisitionPause(link::Session& session) : session_(session) {}
    ~AcquisitionPause() { restore(); }
    AcquisitionPause(const AcquisitionPause&) = delete;
    AcquisitionPause& operator=(const AcquisitionPause&) = delete;

    // Stops a continuous acquisition; the status of the first failed exchange, else of the last.
    link::Status stop();
    // Sets 3 points per division when the instrument keeps another value.
    link::Status setThreePointsPerDivision();
    void restore();
    // The old points per division, when they were changed.
    int oldPointsPerDivision() const { return oldPdiv_; }
    bool pointsChanged() const { return pdivChanged_; }

private:
    link::Session& session_;
    bool running_ = false;
    bool single_ = false;
    bool pdivChanged_ = false;
    int oldPdiv_ = 0;
};

// The catalogue of traces (":TRAC:CAT?" with the integer data format set first).
link::Status traceCatalogue(link::Session& session, std::string& reply);

} // namespace vk::instrument::kt5833
