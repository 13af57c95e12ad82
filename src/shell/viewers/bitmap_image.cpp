#include "shell/viewers/bitmap_image.h"

namespace vk::shell {

files::PlatformBitmap platformBitmap(const QImage& source) {
    QImage image = source;
    if (image.format() == QImage::Format_MonoLSB) image = image.convertToFormat(QImage::Format_Mono);
    const bool indexed = image.format() == QImage::Format_Mono || image.format() == QImage::Format_Indexed8;
    if (!indexed) image = image.convertToFormat(QImage::Format_RGB888);
    files::PlatformBitmap b;
    if (image.isNull()) return b;
    b.width = image.width();
    b.height = image.height();
    b.bitsPerPixel = image.format() == QImage::Format_Mono ? 1 : indexed ? 8 : 24;
    b.bytesPerRow = static_cast<int>(image.bytesPerLine());
    for (const QRgb c : image.colorTable())
        b.colourTable.push_back(static_cast<std::uint32_t>(c) & 0xFFFFFFu);
    const auto* bits = image.constBits();
    b.bits.assign(bits, bits + image.sizeInBytes());
    return b;
}

bool SetBitmapToFile(const std::filesystem::path& file, const QImage& image) {
    return files::SetBitmapToFile(file, platformBitmap(image));
}

} // namespace vk::shell
