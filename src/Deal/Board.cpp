#include "Deal/Board.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace deal {
namespace {

constexpr std::array<std::string_view, 4> FacePrefixes{"animal", "vege", "school", "party"};
constexpr int FacesPerSet = 16;

}  // namespace

std::vector<std::string> Board::FaceNames() {
  std::vector<std::string> names;
  names.reserve(MaxPairs);
  for (int i = 0; i < MaxPairs; ++i) {
    names.push_back(std::string(FacePrefixes[static_cast<std::size_t>(i / FacesPerSet)]) +
                    std::to_string(i % FacesPerSet + 1));
  }
  return names;
}

Board Board::Deal(int cardPairs, int pairs, Random& random) {
  Board board;
  const int n = 2 * std::clamp(cardPairs, 0, MaxPairs);
  board.m_partner.assign(static_cast<std::size_t>(n), -1);
  board.m_face.assign(static_cast<std::size_t>(n), -1);
  std::vector<int> facesLeft(MaxPairs);
  for (int i = 0; i < MaxPairs; ++i) facesLeft[static_cast<std::size_t>(i)] = i;
  // More pairs than free cards would never find a free pair; more than the faces left would
  // take a face that is not there.
  board.m_pairCount = std::max(0, std::min({pairs, n / 2, MaxPairs}));
  auto hasPartner = [&board](int i) { return board.m_partner[static_cast<std::size_t>(i)] >= 0; };
  for (int made = 0; made < board.m_pairCount; ++made) {
    int a = 0;
    int b = 0;
    // Rejection: draw two distinct positions until both are free. The order of the draws is
    // the deal: changing it changes every seeded board.
    do {
      b = random.Range(0, n);
      do {
        a = random.Range(0, n);
      } while (a == b);
    } while (hasPartner(b) || hasPartner(a));
    board.m_partner[static_cast<std::size_t>(a)] = b;
    board.m_partner[static_cast<std::size_t>(b)] = a;
    const int k = random.Range(0, static_cast<int>(facesLeft.size()));
    const auto face = facesLeft.begin() + k;
    board.m_face[static_cast<std::size_t>(a)] = *face;
    board.m_face[static_cast<std::size_t>(b)] = *face;
    facesLeft.erase(face);
  }
  return board;
}

Replay Board::Play(const std::vector<int>& taps) const {
  Replay replay;
  std::vector<unsigned char> found(m_partner.size(), 0);
  int first = -1;
  for (std::size_t i = 0; i < taps.size(); ++i) {
    const int tap = taps[i];
    const bool onBoard = tap >= 0 && tap < size() && Partner(tap) >= 0;
    if (!onBoard || found[static_cast<std::size_t>(tap)] != 0 || replay.pairs == m_pairCount) {
      replay.verdict = Verdict::BadTap;
      replay.badTap = static_cast<int>(i);
      return replay;
    }
    if (first < 0) {
      first = tap;
      continue;
    }
    ++replay.attempts;
    if (tap != first && Partner(first) == tap) {
      found[static_cast<std::size_t>(first)] = 1;
      found[static_cast<std::size_t>(tap)] = 1;
      ++replay.pairs;
    }
    first = -1;
  }
  replay.verdict = replay.pairs == m_pairCount && first < 0 ? Verdict::Finished : Verdict::Unfinished;
  return replay;
}

}  // namespace deal
