#pragma once
// Small pictures: currency icons, shop pictures, the game's logo and notification icons, and a
// plain icon for any other picture a layout names.
#include <string>

#include "Studio.h"

namespace assetgen {

// An emoji on a soft coloured disc (currency icons: 128 x 128).
Canvas DrawBadge(Studio& studio, char32_t emoji, Colour disc, int size = 128);
// A shop picture: an emoji (and a second, smaller) on a burst of light (256 x 256).
Canvas DrawShopPicture(Studio& studio, char32_t main, char32_t second, Colour glow);
// A card-back or background fragment: a puzzle piece in `colour`.
Canvas DrawFragment(Studio& studio, Colour colour, char32_t motif);
Canvas DrawLogo(Studio& studio, int size);
// The small notification icon: the game's mark in white on transparent, as the system tints it.
Canvas DrawNotificationMark(int size);
Canvas DrawSpinner(int size);
// A picture for a path no recipe knows: an emoji its words suggest, on a rounded tile.
Canvas DrawGenericIcon(Studio& studio, const std::string& path);

}  // namespace assetgen
