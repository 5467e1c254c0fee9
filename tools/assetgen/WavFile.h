#pragma once
// Writes sound as a WAV file: 16-bit PCM, mono, at the given rate.
#include <filesystem>
#include <string>
#include <vector>

namespace assetgen {

// Samples -1..1 (clipped beyond). An empty text when written, else why not.
std::string WriteWav(const std::vector<float>& samples, int sampleRate, const std::filesystem::path& file);

}  // namespace assetgen
