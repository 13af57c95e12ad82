/*
 * Decodes the instrument's text replies into numbers and ring indexes. Most settings are decided
 * by a single character at a fixed position, while ranges and the time base are parsed as numbers.
 * All replies are gathered beforehand by the caller, which also uses isSingleAcquisition to know
 * whether to ask for the time mode.
 */
#include "control/panel/kt5833_replies.h"

#include "platform/text/scan.h"

namespace vk::control {

namespace {
char at(const std::string& reply, std::size_t i) {
    // A position past the end reads as a null character, which matches none of the letters tested
    // below, so short and empty replies need no check of their own.
    return i < reply.size() ? reply[i] : '\0';
}

std::optional<double> number(const std::string& reply) {
    return text::TextScanner(reply).readDouble();
}

std::optional<int> inputCoupling(const std::string& reply) {
    switch (at(reply, 0)) {
    case 'A':
        return 0;
    case 'D':
        return 1;
    case 'G':
        return 2;
    default:
        return std::nullopt;
    }
}
} // namespace

bool isSingleAcquisition(const std::string& acquisition) {
    return at(acquisition, 0) == 'S';
}

KT5833Settings interpretKT5833(const KT5833Replies& r) {
    KT5833Settings s;
    for (std::size_t i = 0; i < 2; ++i) {
        s.voltsPerDivision[i] = number(r.range[i]);
        s.coupling[i] = inputCoupling(r.coupling[i]);
    }
    s.secondsPerDivision = number(r.timeBase);

    // The digit in third place is tested before the first letters and wins over them.
    if (at(r.source, 2) == '1')
        s.source = 0;
    else if (at(r.source, 2) == '2')
        s.source = 1;
    else if (at(r.source, 0) == 'A')
        s.source = 2;
    else if (at(r.source, 0) == 'L')
        s.source = 3;
    else if (at(r.source, 0) == 'E')
        s.source = 4;

    // Tested first because the time mode was not asked in single mode and its reply is empty.
    if (isSingleAcquisition(r.acquisition))
        s.mode = 2;
    else if (at(r.timeMode, 0) == 'A')
        s.mode = 0;
    else if (at(r.timeMode, 0) == 'N')
        s.mode = 1;

    switch (at(r.triggerCoupling, 0)) {
    case 'D':
        s.triggerCoupling = 0;
        break;
    case 'A':
        s.triggerCoupling = 1;
        break;
    case 'L':
        s.triggerCoupling = 2;
        break;
    case 'H':
        s.triggerCoupling = 3;
        break;
    default:
        // Any other reply, an empty one included, gives 4, or 5 when its fourth character is V.
        s.triggerCoupling = at(r.triggerCoupling, 3) == 'V' ? 5 : 4;
        break;
    }

    if (at(r.slope, 0) == '+')
        s.slope = 1;
    else if (at(r.slope, 0) == '-')
        s.slope = 0;

    // The second letter tells ON from OFF, and a leading 1 also means running. Anything else
    // counts as stopped.
    s.runState = at(r.running, 1) == 'N' || at(r.running, 0) == '1' ? 0 : 1;
    return s;
}

} // namespace vk::control
