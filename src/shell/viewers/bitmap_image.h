#pragma once
// `SetBitmapToFile` for a drawn image: monochrome and 8-bit indexed images keep their depth and
// colour table, every other image is written with 24 bits per pixel.
#include "files/bmp/bitmap_file.h"

#include <QImage>
#include <filesystem>

namespace vk::shell {

files::PlatformBitmap platformBitmap(const QImage& image);
// false when the image is empty or the file cannot be written.
bool SetBitmapToFile(const std::filesystem::path& file, const QImage& image);

} // namespace vk::shell
