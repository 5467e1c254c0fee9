#include "PngFile.h"

#include <png.h>
#include <webp/encode.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

namespace assetgen {
namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

unsigned char Byte(float value) { return static_cast<unsigned char>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

// Straight (not premultiplied) 8-bit rows, RGB or RGBA.
std::vector<unsigned char> StraightRows(const Canvas& canvas, bool opaque) {
  const int channels = opaque ? 3 : 4;
  std::vector<unsigned char> rows(static_cast<std::size_t>(canvas.width() * canvas.height() * channels));
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      const Pixel& p = canvas.At(x, y);
      const float a = p.a > 0 ? p.a : 1;
      unsigned char* o = &rows[static_cast<std::size_t>((y * canvas.width() + x) * channels)];
      o[0] = Byte(p.r / a), o[1] = Byte(p.g / a), o[2] = Byte(p.b / a);
      if (!opaque) o[3] = Byte(p.a);
    }
  }
  return rows;
}

}  // namespace

std::string WriteWebp(const Canvas& canvas, const std::filesystem::path& file) {
  // Quality 82: at a phone's size the cards' and backgrounds' edges stay clean at a tenth of the PNG.
  constexpr float Quality = 82;
  const bool opaque = canvas.Opaque();
  const std::vector<unsigned char> rows = StraightRows(canvas, opaque);
  std::uint8_t* encoded = nullptr;
  const std::size_t size = opaque
      ? WebPEncodeRGB(rows.data(), canvas.width(), canvas.height(), canvas.width() * 3, Quality, &encoded)
      : WebPEncodeRGBA(rows.data(), canvas.width(), canvas.height(), canvas.width() * 4, Quality, &encoded);
  std::unique_ptr<std::uint8_t, void (*)(void*)> owned(encoded, WebPFree);
  if (size == 0) return "libwebp failed on " + file.string();
  std::filesystem::create_directories(file.parent_path());
  std::unique_ptr<std::FILE, FileCloser> out(std::fopen(file.c_str(), "wb"));
  if (!out || std::fwrite(encoded, 1, size, out.get()) != size) return "cannot write " + file.string();
  return {};
}

std::string WritePng(const Canvas& canvas, const std::filesystem::path& file) {
  std::filesystem::create_directories(file.parent_path());
  std::unique_ptr<std::FILE, FileCloser> out(std::fopen(file.c_str(), "wb"));
  if (!out) return "cannot write " + file.string();
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return "libpng does not start";
  }
  const bool opaque = canvas.Opaque();
  const int channels = opaque ? 3 : 4;
  std::vector<unsigned char> rows = StraightRows(canvas, opaque);
  std::vector<png_bytep> pointers(static_cast<std::size_t>(canvas.height()));
  for (int y = 0; y < canvas.height(); ++y) pointers[static_cast<std::size_t>(y)] = &rows[static_cast<std::size_t>(y * canvas.width() * channels)];
  // libpng reports failures by jumping back here.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return "libpng failed on " + file.string();
  }
  png_init_io(png, out.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(canvas.width()), static_cast<png_uint_32>(canvas.height()), 8,
               opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 6);
  png_write_info(png, info);
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return {};
}

}  // namespace assetgen
