#include "files/decoder_choice.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace vk::files;

namespace {
// A header of 250 bytes: `text` at `at`, the rest binary filler.
std::vector<std::uint8_t> header(const std::string& text = "", std::size_t at = 0, std::size_t size = 250) {
    std::vector<std::uint8_t> h(size, 0x01);
    for (std::size_t i = 0; i < text.size() && at + i < size; ++i)
        h[at + i] = static_cast<std::uint8_t>(text[i]);
    return h;
}
} // namespace

TEST(ChooseDecoder, BySizeAndMarker) {
    using D = TraceDecoder;
    struct Case {
        const char* what;
        std::vector<std::uint8_t> head;
        std::uintmax_t size;
        DecoderChoice expected;
    };
    const Case cases[] = {
        {"text trace", header("Trigger\r\n"), 5000, {D::TextTrace}},
        {"text trace marker is case-sensitive", header("trigger"), 5000, {D::KT5833}},
        {"Trigger not at the start", header("Trigger", 1), 5000, {D::KT5833}},
        {"text trace wins over a trace size", header("Trigger"), 10034, {D::TextTrace}},
        {"KT7833", header("KT7833*100*3*187*5#"), 10034, {D::KT7833}},
        {"kt7833 lower case", header("kt7833*100"), 3000, {D::KT5833}},
        {"short record size", header(), 10034, {D::CurrentFamily, 2}},
        {"handheld size", header(), 10036, {D::CurrentFamily, 2}},
        {"long record 32-bit", header(), 200034, {D::CurrentFamily, 1}},
        {"long record 16-bit", header(), 100034, {D::CurrentFamily, 1}},
        {"#62000 marker", header("#62000", 100), 5000, {D::CurrentFamily, 1}},
        {"#5100 marker", header("#5100", 200), 400034, {D::CurrentFamily, 2}},
        {".trc marker", header("/tmp/________.trc", 10), 800194, {D::CurrentFamily, 3}},
        {".TRC upper case", header("X.TRC", 244), 800194, {D::CurrentFamily, 3}},
        {".trc wins over a long size", header(".trc", 50), 200034, {D::CurrentFamily, 3}},
        {"marker past 250 bytes", header(".trc", 247, 400), 800194, {D::KT5833}},
        {"marker split at 250 bytes", header("#62000", 246, 400), 5000, {D::KT5833}},
        {"KT6 with a current size", header("xxKT6333_TRC"), 10034, {D::CurrentFamily, 2}},
        {"KT6 with a current marker", header("KT6333_TRC#5100"), 3000, {D::CurrentFamily, 2}},
        {"KT6 in the first 20 bytes", header("KT6333_TRC", 10), 3000, {D::KT6333}},
        {"KT6 after 20 bytes", header("KT6333_TRC", 18), 3000, {D::KT5833}},
        {"kt6 lower case", header("kt6333"), 3000, {D::KT5833}},
        {"10035 bytes no marker", header(), 10035, {D::KT5833}},
        {"short file", header("DIM=X", 0, 12), 12, {D::KT5833}},
        {"empty file", {}, 0, {D::KT5833}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(chooseDecoder(c.head, c.size), c.expected) << c.what;
}

TEST(ChooseDecoder, ZoomPresetByKind) {
    EXPECT_DOUBLE_EQ(zoomPreset(current_kind::MultiChannel), 0.02);
    EXPECT_DOUBLE_EQ(zoomPreset(current_kind::ShortRecord), 1.0);
    EXPECT_DOUBLE_EQ(zoomPreset(current_kind::LongRecord), 0.05);
}
