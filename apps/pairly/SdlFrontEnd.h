#pragma once
// The game in a window (the SDL backend), and its pictures of every screen.
#include <optional>
#include <string>

#include "Scripts/GameApp.h"

namespace pairly {

// Plays in a window until the player quits. No value, and `reason`, when no window can be
// opened here (no display): the caller then plays in the terminal.
std::optional<int> PlayInWindow(GameOptions options, std::string& reason);

// One PNG per screen and per popup it can open, into `folder`, drawn offscreen with the
// software renderer on a fresh device, offline.
int WriteScreenshots(GameOptions options, const std::string& folder);

}  // namespace pairly
