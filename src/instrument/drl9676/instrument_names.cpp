/*
 * Turns a PC file name into one for the instrument, and an instrument name into one for the local
 * copy. Both conversions return nullopt for a name that fails their checks, so a caller must test
 * the result before using it.
 */
#include "instrument/drl9676/instrument_names.h"

#include "platform/paths/paths.h"
#include "platform/text/format.h"
#include "platform/text/nocase.h"
#include "platform/text/quotable.h"

#include <algorithm>

namespace vk::instrument::drl9676 {

std::string numeroFichierName(int n) {
    return "trace_" + text::fmtIntZeroPad(n, 2) + ".TRC";
}

std::optional<std::string> uploadName(const std::filesystem::path& pcFile, bool quillaven, bool pavonaIV,
                                      int valNumFichier) {
    std::string name;
    if (quillaven) {
        name = numeroFichierName(valNumFichier);
    } else {
        name = pcFile.filename().string();
        std::replace(name.begin(), name.end(), ' ', '_');
        const NameLimits limits = pavonaIV ? kPavonaNameLimits : kNameLimits;
        const auto dot = name.find('.');
        // Both limits are inclusive: outside the Pavona IV line a first dot at position 20 passes
        // and one at 21 is refused.
        if ((dot != std::string::npos && dot > limits.maxDot) || name.size() > limits.maxLength)
            return std::nullopt;
    }
    if (name.empty() || !text::isQuotableText(name)) return std::nullopt;
    if (!pavonaIV) {
        const auto dot = name.find('.');
        // Everything from the first dot changes case, so "run.a.trc" becomes "run.A.TRC".
        if (dot != std::string::npos) name = name.substr(0, dot) + text::toUpperAscii(name.substr(dot));
    }
    return name;
}

bool listingHolds(std::string_view listing, std::string_view name) {
    // An empty name would be found in any listing, so it is ruled out first.
    return !name.empty() && text::containsNoCase(listing, name);
}

std::string_view stemOf(std::string_view name) {
    // Without a dot, find gives npos and substr returns the whole name.
    return name.substr(0, name.find('.'));
}

std::optional<std::string> stemTransferName(std::string_view instrumentName, bool pavonaIV) {
    // The stem of the instrument's name (which may carry a folder), as a safe local base name.
    const auto base = paths::sanitizeFileName(instrumentName);
    if (!base) return std::nullopt;
    const std::string stem(stemOf(*base));
    if (stem.empty()) return std::nullopt;
    return paths::sanitizeFileName(stem + (pavonaIV ? ".tmpp" : ".tmp"));
}

} // namespace vk::instrument::drl9676
