#pragma once
// The memory-exchange globals in one record that tests can reset: the import dialog's presets,
// the kind of the last export, the running number of transfer files and the dialog's handle.
namespace vk::control {

struct ExchangeState {
    int lectM = 0;       // import source: 0 front panel, 1 memory, 2 card; kept between imports
    int fileM = 0;       // import kind: 0 traces, 1 setups, 2 screen copies, 3 recordings, 4 all
    int idxEx2 = 0;      // kind of the last exported file: 0 trace, 1 setup, 2 persistence
    int indexTemp = 0;   // running number of setup and screen-copy transfer files
    int memV = 0;        // 1 after a tree item was expanded: the next double click does not import
    int importPanel = 0; // the open import dialog (Import6333Panel), 0 when none
};

ExchangeState& exchangeState();
void resetExchangeState();

} // namespace vk::control
