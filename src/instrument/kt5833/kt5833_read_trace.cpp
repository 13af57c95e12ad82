// `dvKT5833_readTrace`: one trace read into numbers.
#include "instrument/driver/catalogue_names.h"
#include "instrument/driver/driver_io.h"
#include "instrument/driver_status.h"
#include "instrument/instrument_globals.h"
#include "instrument/kt5833/adif_reply.h"
#include "instrument/kt5833/dvkt5833.h"
#include "instrument/kt5833/kt5833_acquisition.h"
#include "instrument/kt5833/kt5833_state.h"
#include "instrument/kt5833/kt5833_tables.h"
#include "instrument/kt5833/kt5833_trace_transfer.h"

namespace vk::instrument {

namespace {} // namespace

link::Status dvKT5833_readTrace(link::Session& session, int traceIndex, KT5833Trace& out) {
    auto& st = kt5833::kt5833State();
    st.uncal = false;
    st.traceBuffer.clear();
    const auto name = kt5833::traceName(instrumentGlobals().SetUp.FamilyCode, traceIndex);
    if (!name) return driver_status::kBadSecondArgument;

    std::string reply;
    link::Status s = query(session, ":INIT:CONT?\n", kt5833::kReplyMax, reply);
    if (s < 0) return s;
    if (reply.starts_with("ON")) return driver_status::kAcquisitionRunning;
    s = kt5833::traceCatalogue(session, reply);
    if (s < 0) return s;
    if (!catalogueHolds(reply, *name, NameCase::Exact)) return driver_status::kTraceNotListed;

    s = kt5833::requestTraceReply(session, *name, st.traceBuffer);
    if (s < 0) return s;
    const auto& data = st.traceBuffer;
    const auto header = kt5833::parseAdifHeader(data, *name);
    if (!header) return kt5833::refuseReply(session, driver_status::kReplyNotUnderstood, st.traceBuffer);
    st.uncal = header->uncalibrated;
    const auto n = static_cast<std::size_t>(header->pointCount);
    if (header->dataStart > data.size() || data.size() - header->dataStart < n)
        return kt5833::refuseReply(session, driver_status::kReplyNotUnderstood, st.traceBuffer);

    // A byte 0 carries no value: the first sample takes the first that has one (the centre line
    // when none has), every later 0 the sample before it.
    const auto bytes = std::string_view(data).substr(header->dataStart, n);
    double previous = kt5833::kSampleZero;
    for (const char c : bytes)
        if (c != 0) {
            previous = static_cast<std::uint8_t>(c);
            break;
        }
    out.samples.assign(n, 0.0);
    for (std::size_t i = 0; i < n; ++i) {
        if (bytes[i] != 0) previous = static_cast<std::uint8_t>(bytes[i]);
        out.samples[i] = previous - kt5833::kSampleZero;
    }
    out.pointCount = static_cast<int>(n);
    out.position = static_cast<int>(header->position);
    out.secondsPerPoint = header->secondsPerPoint;
    out.voltsPerUnit = header->voltsPerUnit;
    return dvKT5833_instrStatus(session);
}

} // namespace vk::instrument
