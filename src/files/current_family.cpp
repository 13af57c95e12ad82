#include "files/current_family.h"

#include "files/decoder_choice.h"

namespace vk::files {

DecodeResult decodeCurrentFamily(std::span<const std::uint8_t> file, int kind, int& memoChannel,
                                 const ChannelChooser& chooseChannel) {
    if (kind == current_kind::MultiChannel) return dvKT2xxx_TransformData(file, memoChannel, chooseChannel);
    memoChannel = 0;
    if (file.size() == kHandheldFileBytes) return dvQuillaven_TransformData(file);
    return dvDRL9676_TransformData(file);
}

} // namespace vk::files
