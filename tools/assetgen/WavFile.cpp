/*
 * Writes a 44-byte RIFF header and then the samples as 16-bit integers, all through two helpers
 * that fix the byte order.
 */
#include "WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace assetgen {
namespace {

// WAV numbers are little-endian, so shifting out the lowest byte first works on any machine.
void Put32(std::ofstream& out, std::uint32_t value) {
  const char bytes[4] = {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF),
                         static_cast<char>((value >> 16) & 0xFF), static_cast<char>((value >> 24) & 0xFF)};
  out.write(bytes, 4);
}

void Put16(std::ofstream& out, std::uint16_t value) {
  const char bytes[2] = {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
  out.write(bytes, 2);
}

}  // namespace

std::string WriteWav(const std::vector<float>& samples, int sampleRate, const std::filesystem::path& file) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  if (!out) return "cannot write " + file.string();
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  // This size leaves out the first 8 bytes: 4 for "WAVE", 24 for the format block and 8 for the
  // data header make 36.
  Put32(out, 36 + dataBytes);
  out.write("WAVEfmt ", 8);
  Put32(out, 16);  // the format block's size
  Put16(out, 1);   // PCM
  Put16(out, 1);   // mono
  Put32(out, static_cast<std::uint32_t>(sampleRate));
  Put32(out, static_cast<std::uint32_t>(sampleRate) * 2);
  Put16(out, 2);   // bytes per frame
  Put16(out, 16);  // bits per sample
  out.write("data", 4);
  Put32(out, dataBytes);
  for (const float sample : samples) {
    // Clamping first keeps the rounded value within 16 bits: 1.5 becomes 32767.
    const auto value = static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
    Put16(out, static_cast<std::uint16_t>(value));
  }
  // A failed write leaves the stream in error, so one check here covers them all.
  return out ? std::string() : "cannot write " + file.string();
}

}  // namespace assetgen
