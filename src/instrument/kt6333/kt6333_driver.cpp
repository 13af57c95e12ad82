// The KT6333 family behind the one driver interface.
#include "instrument/driver/driver_io.h"
#include "instrument/driver/family_drivers.h"
#include "instrument/driver/unsupported_operations.h"
#include "instrument/kt6333/dvkt6333.h"
#include "instrument/kt6333/kt6333_tables.h"

namespace vk::instrument {

namespace {
// Upper limit for one directory listing read by catalogue.
constexpr std::size_t kCatalogueMax = 200000;

// Adapts the common driver interface to the dvKT6333 functions. It keeps no state of its own: the
// session comes with each call, and channel and table checks are left to the functions called.
class KT6333Driver final : public FamilyDriverBase {
public:
    // Registers the family letter 'a' and the operations offered. Each one listed has its override
    // below, so an operation added or dropped has to change in both places.
    KT6333Driver()
        : FamilyDriverBase(
              'a', {DriverOperation::Range, DriverOperation::InputCoupling, DriverOperation::TimeBase,
                    DriverOperation::TriggerMode, DriverOperation::TriggerSource,
                    DriverOperation::TriggerCoupling, DriverOperation::TriggerSlope, DriverOperation::RunStop,
                    DriverOperation::Status, DriverOperation::Autoset, DriverOperation::TraceToFile,
                    DriverOperation::SetupSave, DriverOperation::SetupRestore, DriverOperation::FileTransfer,
                    DriverOperation::Catalogue, DriverOperation::TraceToMemory}) {}

    // The channel counts from 0 here, while index runs against the order of the range table, as
    // dvKT6333_rangeInp turns it round.
    link::Status setRange(link::Session& s, int channel, int index) override {
        return dvKT6333_rangeInp(s, channel, index);
    }
    link::Status setInputCoupling(link::Session& s, int channel, int index) override {
        return dvKT6333_couplingInp(s, channel, index);
    }
    link::Status setTimeBase(link::Session& s, int index) override { return dvKT6333_timeBase(s, index); }
    link::Status setTriggerMode(link::Session& s, int index) override { return dvKT6333_modeTrig(s, index); }
    link::Status setTriggerSource(link::Session& s, int index) override {
        return dvKT6333_sourceTrig(s, index);
    }
    link::Status setTriggerCoupling(link::Session& s, int index) override {
        return dvKT6333_couplingTrig(s, index);
    }
    link::Status setTriggerSlope(link::Session& s, int index) override {
        return dvKT6333_slopeTrig(s, index);
    }
    link::Status runStop(link::Session& s, int index) override { return dvKT6333_runStop(s, index); }
    link::Status status(link::Session& s) override { return dvKT6333_instrStatus(s); }
    link::Status autoset(link::Session& s) override { return dvKT6333_runAutoset(s); }

    // The source number goes on unchanged as the channel, which dvKT6333_readChToFile counts from
    // 1 to 4, unlike the setters above with their 0 to 3.
    link::Status traceToFile(link::Session& s, const TraceSource& source, const DriverPlace& to) override {
        return dvKT6333_readChToFile(s, source.source, to.memory, to.path.string(), to.overwrite);
    }
    // Saving and restoring share one function; the 1 here and the 0 in restoreSetup choose the
    // direction.
    link::Status saveSetup(link::Session& s, const DriverPlace& to) override {
        return dvKT6333_saveSetup(s, 1, to.memory, to.path.string(), to.overwrite);
    }
    link::Status restoreSetup(link::Session& s, const DriverPlace& from) override {
        // Overwrite is fixed at false, since a restore takes the file as its source and has no
        // target file to replace.
        return dvKT6333_saveSetup(s, 0, from.memory, from.path.string(), false);
    }
    link::Status transferFile(link::Session& s, const std::string& name, const DriverPlace& from,
                              const DriverPlace& to, std::filesystem::path* written) override {
        // A file on the PC needs its folder in front, while one in an instrument memory goes by
        // its bare name. With folder "out" and name "A.TRC", the source is "A.TRC" in "out" from
        // the PC, but plain "A.TRC" from memory 1.
        const std::string source = from.memory == kt6333::kMemoryPc ? (from.path / name).string() : name;
        // The target folder is passed along in either direction; for a copy to the PC, written
        // receives the path of the file made there.
        return dvKT6333_fileTransfer(s, source, from.memory, to.overwrite, to.memory, to.path, written);
    }
    link::Status writeTraceMemory(link::Session& s, const DriverPlace& from, int traceMemory) override {
        return dvKT6333_writeFileToMem(s, from.memory, from.path.string(), traceMemory);
    }
    link::Status catalogue(link::Session& s, int memory, std::string& reply) override {
        // Selector 0 is the PC, which the instrument cannot list, so it is refused along with
        // negative and too large selectors before the table is indexed or anything is sent.
        if (memory < 1 || memory >= static_cast<int>(kt6333::kMemories.size()))
            return link::kErrorNotSupported;
        return query(
            s, "MMEM:CAT? \"" + std::string(kt6333::kMemories[static_cast<std::size_t>(memory)]) + "\"\n",
            kCatalogueMax, reply);
    }
};
} // namespace

// The class is local to this unit, so this is the way to obtain one; the caller owns the returned
// driver.
std::unique_ptr<InstrumentDriver> makeKT6333Driver() {
    return std::make_unique<KT6333Driver>();
}

} // namespace vk::instrument
