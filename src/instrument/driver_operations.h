#pragma once
// The instrument-driver operation set as data (the operation matrix; the callable interface is
// driver/instrument_driver.h): for each operation and each family, the name of
// the function that carries it out, or nothing when the family has no such operation. The
// callers choose the family's function by `FamilyCode`; this table says which exist.
#include <cstdint>
#include <span>
#include <string_view>

namespace vk::instrument {

enum class MatrixOperation {
    Open,
    Close,
    CleanUp,
    DefaultSetup,
    Autoset,
    TraceDisplay,
    VerticalRange,
    Offset,
    InputCoupling,
    BandwidthLimit,
    TimeBase,
    TriggerMode,
    TriggerSource,
    TriggerCoupling,
    TriggerSlope,
    TriggerNoiseReject,
    RunStop,
    Status,
    SetHardcopy,
    RunHardcopy,
    Persistence,
    PersistenceParameters,
    MinMax,
    Accumulation,
    ChannelToFile,
    FileTransfer,
    SetupSaveRestore,
    DefiniteLengthBlock,
    ScreenImage,
    TraceRead,
    WriteFileToMemory,
    FrontPanelLock,
    InvalidFileName,
};

// The four families, in the table's column order.
enum class DriverFamily { Current, KT6333, KT7833, KT5833 };
inline constexpr int kDriverFamilyCount = 4;

struct DriverOperationRow {
    MatrixOperation operation;
    // The function per family (DriverFamily order); empty when the family lacks the operation.
    std::string_view function[kDriverFamilyCount];
};

std::span<const DriverOperationRow> driverOperationMatrix();

// The family of a `FamilyCode`; false for none or an unknown code.
bool driverFamilyOf(std::uint8_t familyCode, DriverFamily& family);

// The function carrying out an operation for a family (empty when the family lacks it).
std::string_view driverFunction(MatrixOperation operation, DriverFamily family);

} // namespace vk::instrument
