#pragma once
// Writes a canvas as a PNG file (or a WebP one): RGB when every pixel is opaque, RGBA otherwise.
#include <filesystem>
#include <string>

#include "Canvas.h"

namespace assetgen {

// An empty text when written, else why not.
std::string WritePng(const Canvas& canvas, const std::filesystem::path& file);

// The same picture as a lossy WebP for the web build (libwebp): without an alpha channel when
// every pixel is opaque.
std::string WriteWebp(const Canvas& canvas, const std::filesystem::path& file);

}  // namespace assetgen
