/*
 * Looks up the name of the driver function that serves an operation for a family, from one
 * constant table. A caller holding a raw family code turns it into a DriverFamily with
 * driverFamilyOf, and that value then selects the column in driverFunction. The names are plain
 * text: nothing here calls the functions.
 */
#include "instrument/driver_operations.h"

#include "instrument/instrument_state.h"

namespace vk::instrument {

namespace {
using Op = MatrixOperation;

// The columns are Current, KT6333, KT7833, KT5833, and a name's position alone ties it to its
// family. A gap therefore needs an explicit empty string: Status has one at index 2, so KT7833 has
// no such function. A row with fewer than four names would still compile, with its last columns
// empty. The first four rows name the same function for all families.
constexpr DriverOperationRow kMatrix[] = {
    {Op::Open, {"dvKT5833_init", "dvKT5833_init", "dvKT5833_init", "dvKT5833_init"}},
    {Op::Close, {"dvKT5833_close", "dvKT5833_close", "dvKT5833_close", "dvKT5833_close"}},
    {Op::CleanUp,
     {"dvKT5833_initCleanUp", "dvKT5833_initCleanUp", "dvKT5833_initCleanUp", "dvKT5833_initCleanUp"}},
    {Op::DefaultSetup,
     {"dvKT5833_defaultInstrSetup", "dvKT5833_defaultInstrSetup", "dvKT5833_defaultInstrSetup",
      "dvKT5833_defaultInstrSetup"}},
    {Op::Autoset, {"dvDRL9676_autoScale", "dvKT6333_runAutoset", "dvKT7833_autoScale", "dvKT5833_autoScale"}},
    {Op::TraceDisplay, {"dvDRL9676_validInp", "", "", ""}},
    {Op::VerticalRange,
     {"dvDRL9676_rangeInp", "dvKT6333_rangeInp", "dvKT7833_rangeInp", "dvKT5833_rangeInp"}},
    {Op::Offset, {"dvDRL9676_offsetInp", "", "", ""}},
    {Op::InputCoupling,
     {"dvDRL9676_couplingInp", "dvKT6333_couplingInp", "dvKT7833_couplingInp", "dvKT5833_couplingInp"}},
    {Op::BandwidthLimit, {"dvDRL9676_BWLimit", "", "", ""}},
    {Op::TimeBase, {"dvDRL9676_timeBase", "dvKT6333_timeBase", "dvKT7833_timeBase", "dvKT5833_timeBase"}},
    {Op::TriggerMode, {"dvDRL9676_modeTrig", "dvKT6333_modeTrig", "dvKT7833_modeTrig", "dvKT5833_modeTrig"}},
    {Op::TriggerSource,
     {"dvDRL9676_sourceTrig", "dvKT6333_sourceTrig", "dvKT7833_sourceTrig", "dvKT5833_sourceTrig"}},
    {Op::TriggerCoupling,
     {"dvDRL9676_couplingTrig", "dvKT6333_couplingTrig", "dvKT7833_couplingTrig", "dvKT5833_couplingTrig"}},
    {Op::TriggerSlope,
     {"dvDRL9676_slopeTrig", "dvKT6333_slopeTrig", "dvKT7833_slopeTrig", "dvKT5833_slopeTrig"}},
    {Op::TriggerNoiseReject, {"dvDRL9676_noiseTrig", "", "", ""}},
    {Op::RunStop, {"dvDRL9676_runStop", "dvKT6333_runStop", "dvKT7833_runStop", "dvKT5833_runStop"}},
    {Op::Status, {"dvDRL9676_instrStatus", "dvKT6333_instrStatus", "", "dvKT5833_instrStatus"}},
    {Op::SetHardcopy, {"dvDRL9676_setHardcopy", "dvKT6333_setHardcopy", "", ""}},
    {Op::RunHardcopy, {"dvDRL9676_runHardcopy", "dvKT6333_runHardcopy", "", ""}},
    {Op::Persistence, {"dvDRL9676_persistence", "", "", ""}},
    {Op::PersistenceParameters, {"dvDRL9676_ParamPersistence", "", "", ""}},
    {Op::MinMax, {"dvDRL9676_MinMax", "", "", ""}},
    {Op::Accumulation, {"dvDRL9676_Cumul", "", "", ""}},
    {Op::ChannelToFile,
     {"dvDRL9676_channelToFile", "dvKT6333_readChToFile", "dvKT7833_channelToFile",
      "dvKT5833_channelToFile"}},
    {Op::FileTransfer, {"dvDRL9676_fileTransfer", "dvKT6333_fileTransfer", "", ""}},
    {Op::SetupSaveRestore,
     {"dvDRL9676_saveSetup", "dvKT6333_saveSetup", "dvKT7833_readWriteSetup", "dvKT5833_readWriteSetup"}},
    {Op::DefiniteLengthBlock, {"dvDRL9676_Read_Binary_Data", "dvKT6333_Read_Binary_Data", "", ""}},
    {Op::ScreenImage, {"", "", "dvKT7833_screenCopy", "dvKT5833_screenCopy"}},
    {Op::TraceRead, {"", "", "", "dvKT5833_readTrace"}},
    {Op::WriteFileToMemory, {"", "dvKT6333_writeFileToMem", "", ""}},
    {Op::FrontPanelLock, {"", "dvKT6333_frontPanLock", "", ""}},
    {Op::InvalidFileName, {"", "dvKT6333_invalidFilename", "", ""}},
};
} // namespace

// The span refers to a static table, so it stays valid for the whole run of the program.
std::span<const DriverOperationRow> driverOperationMatrix() {
    return kMatrix;
}

// The output is written only on a match. On false it keeps the caller's value, so the result has
// to be tested before family is used.
bool driverFamilyOf(std::uint8_t familyCode, DriverFamily& family) {
    if (familyCode == kFamilyCurrent)
        family = DriverFamily::Current;
    else if (familyCode == kFamilyKT6333)
        family = DriverFamily::KT6333;
    else if (familyCode == kFamilyKT7833)
        family = DriverFamily::KT7833;
    else if (isKT5833Family(familyCode))
        family = DriverFamily::KT5833;
    else
        return false;
    return true;
}

// The family's numeric value is the column index, so the enumerators must keep counting from 0 in
// column order. For TraceRead, KT5833 is index 3 and gives dvKT5833_readTrace, while Current is
// index 0 and gives an empty name.
std::string_view driverFunction(MatrixOperation operation, DriverFamily family) {
    for (const auto& row : kMatrix)
        if (row.operation == operation) return row.function[static_cast<int>(family)];
    // An operation without a row gives the same empty view as a family's empty cell, so a caller
    // cannot tell the two apart.
    return {};
}

} // namespace vk::instrument
