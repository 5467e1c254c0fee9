/*
 * Brings both volumes into the range 0 to 1 on their way in.
 */
#include "Vastion/Hestia/Base/DataSettings.h"

#include <algorithm>
#include <cmath>

namespace vastion {
namespace {

// NaN compares false, so std::clamp alone would pass it through.
float Volume(float value) { return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f); }

}  // namespace

void DataSettings::SetVolumeMusic(float value) { volumeMusic = Volume(value); }

void DataSettings::SetVolumeSFX(float value) { volumeSFX = Volume(value); }

}  // namespace vastion
