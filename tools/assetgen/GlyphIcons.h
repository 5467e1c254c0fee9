#pragma once
// The interface's line icons (back, close, pause, settings, ...): white shapes on transparent,
// which the layouts tint to the colour they need.
#include <string>

#include "Canvas.h"

namespace assetgen {

enum class Glyph { Back, Close, Pause, Settings, Shop, Profile, Events, DailyRewards, Campaign, FreeMode, Lock, ArrowLeft, ArrowRight };

Canvas DrawGlyph(Glyph glyph, int size = 128);
// A white tile with a soft edge, tinted by the layout (mission buttons).
Canvas DrawTile(int size, float radiusShare);

}  // namespace assetgen
