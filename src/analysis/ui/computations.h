#pragma once
// The computations of the function dialog on the active graph window, each opening its result in
// a new window that becomes the active one (the serial decoding shows a panel instead). The
// settings come from `Fonct`.
#include "platform/ui/types.h"

namespace vk::analysis {

// Spectrum of the trace whose plot is `plot`: 0 with a result window, -1 otherwise (a record
// length without an FFT size, or no time step: no window, no message).
int CalculFFT(int plot);
// Sum, difference, product or quotient of traces A and B (the plot is not used).
int CalculMATH(int plot);
// Derivative or integral of the trace whose plot is `plot`.
int CalculDeriveeIntegrale(int plot);
// Butterworth filter of the trace whose plot is `plot`.
int CalculFiltre(int plot);
// Average power of the voltage and current traces.
int PuissanceMoy();
// Serial decoding of the trace whose plot is `plot`: the bytes in SerialDecodePanel.
int DecodeRS232(int plot);
// Close callback of SerialDecodePanel.
int FinRS232(int panel, int control, ui::Event event, int eventData1, int eventData2);

} // namespace vk::analysis
