#pragma once
// Writes a canvas as a PNG file: RGB when every pixel is opaque, RGBA otherwise.
#include <filesystem>
#include <string>

#include "Canvas.h"

namespace assetgen {

// An empty text when written, else why not.
std::string WritePng(const Canvas& canvas, const std::filesystem::path& file);

}  // namespace assetgen
