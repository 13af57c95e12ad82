#pragma once
// What a trace decoder gives back: the descriptor and samples of one trace, or the number of the
// error message to show (nothing decoded then).
#include "files/trace_model.h"

namespace vk::files {

struct DecodeResult {
    int error = 0; // 0 on success, else the ErrorNumber (files/error_numbers.h)
    Trace trace;

    bool ok() const { return error == 0; }
    static DecodeResult failure(int errorNumber) {
        DecodeResult r;
        r.error = errorNumber;
        return r;
    }
};

} // namespace vk::files
