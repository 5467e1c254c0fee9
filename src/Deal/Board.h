#pragma once
// The deal of a board and the replay of taps on it: plain rules with no engine, game or service
// types, so that the game deals the board a player sees and the service replays the taps a
// player sends on the very same board.
//
//   deal::Random random(seed);
//   const deal::Board board = deal::Board::Deal(12, random);
//   const deal::Replay replay = board.Play(taps);  // replay.verdict == deal::Verdict::Finished
#include <cstdint>
#include <string>
#include <vector>

#include "Deal/Random.h"

namespace deal {

enum class Verdict {
  Finished,    // every pair found, and no tap after the last one
  Unfinished,  // pairs left face down
  BadTap,      // a tap the board would not take: off the board, on a found pair, after the end
};

struct Replay {
  Verdict verdict = Verdict::Unfinished;
  int attempts = 0;  // pairs of cards turned, matched or not
  int pairs = 0;     // pairs found
  int badTap = -1;   // the index in the taps of the first tap refused
};

class Board {
 public:
  // Distinct faces there are: four sets of sixteen.
  static constexpr int MaxPairs = 64;

  // 2 × cardPairs cards (cut down to the 64 faces) paired at random positions, each pair with a
  // face of its own. Counts beyond the cards, or beyond the faces, are cut down to what there
  // is instead of failing.
  static Board Deal(int cardPairs, Random& random) { return Deal(cardPairs, cardPairs, random); }
  // `cards` / 2 × 2 cards of which `pairs` pairs are dealt; the rest stay without a partner.
  static Board Deal(int cardPairs, int pairs, Random& random);

  int size() const { return static_cast<int>(m_partner.size()); }
  int PairCount() const { return m_pairCount; }
  // The partner's position, or -1 for a card without one.
  int Partner(int position) const { return m_partner[static_cast<std::size_t>(position)]; }
  // The face, an index into FaceNames(); -1 for a card without one.
  int Face(int position) const { return m_face[static_cast<std::size_t>(position)]; }

  // Turns the tapped positions in order, as the board does: two cards a turn (the first
  // tapped twice is a failed turn), found pairs stay up and take no more taps.
  Replay Play(const std::vector<int>& taps) const;

  // The 64 face names in deal order: "animal1" … "animal16", "vege1" …, "school1" …, "party1" ….
  static std::vector<std::string> FaceNames();

 private:
  std::vector<int> m_partner;
  std::vector<int> m_face;
  int m_pairCount = 0;
};

}  // namespace deal
