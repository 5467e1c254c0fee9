#pragma once
// Trimming a cache of what is drawn: while it holds too much, the entry drawn least lately goes
// first, never one the frame just drawn used (it is on the draw list shown).
#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine::sdl {

// `entries` maps keys to entries that keep the `lastUsed` frame; `tooMuch()` tells whether to
// go on, and `dropping(entry)` runs just before an entry is erased.
template <class Map, class TooMuch, class Dropping>
void DropLeastRecent(Map& entries, std::uint64_t frame, TooMuch tooMuch, Dropping dropping) {
  if (!tooMuch()) return;
  std::vector<typename Map::iterator> byAge;
  for (auto it = entries.begin(); it != entries.end(); ++it) {
    if (it->second.lastUsed != frame) byAge.push_back(it);
  }
  std::sort(byAge.begin(), byAge.end(), [](auto a, auto b) { return a->second.lastUsed < b->second.lastUsed; });
  for (auto it : byAge) {
    if (!tooMuch()) break;
    dropping(it->second);
    entries.erase(it);
  }
}

}  // namespace engine::sdl
