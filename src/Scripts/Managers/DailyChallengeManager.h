#pragma once
// The daily challenge as the game keeps it: the day's challenge the service gave (its seed, its
// board size, when it ends, the player's best of the day), the taps of the board being played,
// the day's leaderboard (the top rows and the rows around the player) and the answer to the
// last result sent. The screen draws these; the board records its taps here and sends its
// result when it is finished.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Backend/DailyChallengeRecords.h"
#include "Platform/Backend/LeaderboardRecords.h"
#include "Vastion/Pandora/PandoraRequest.h"
#include "Scripts/GameBehaviour.h"

namespace pairly {

class DailyChallengeManager : public GameBehaviour<> {
 public:
  static constexpr std::int32_t TopRows = 10;
  static constexpr std::int32_t AroundRows = 5;

  std::optional<platform::GetDailyChallengeResult> today;
  std::vector<platform::LeaderboardEntry> top;
  std::vector<platform::LeaderboardEntry> around;
  // The answer to the result sent last; none while it is on its way (or none was sent).
  std::optional<platform::SubmitDailyChallengeResult> lastResult;

  // Today's challenge, then the day's leaderboard.
  vastion::PandoraRequest FetchToday();
  // The same in the background, for Home's mark: a failure is no reason for an error popup.
  void PeekToday();
  vastion::PandoraRequest FetchLeaderboard();

  // The board being played: its taps, each the position of a card it turned.
  void StartBoard() { m_taps.clear(); lastResult.reset(); }
  void RecordTap(int position) { m_taps.push_back(position); }
  const std::vector<std::int32_t>& taps() const { return m_taps; }
  // Sends the finished board's result for the day it was dealt on.
  vastion::PandoraRequest SubmitResult(std::int32_t timeMs, std::int32_t attempts);

  // Seconds until the next challenge, counted down from when `today` was read.
  std::int64_t SecondsLeft() const;
  // Known not to be finished yet today: the mark on Home's button.
  bool NotPlayedToday() const { return today && !today->Best; }
  // The player's row among those read (top or around), if any.
  std::optional<platform::LeaderboardEntry> OwnRow(const std::string& playerId) const;
  // The name a row shows: its display name, or "Player 1234" from its id for one without.
  std::string RowName(const platform::LeaderboardEntry& row) const;
  // "1:05.3": a daily time in minutes, seconds and tenths.
  std::string TimeText(std::int32_t ms) const;
  // What the result shows of the service's answer: "Rank 2 today · New best of the day!".
  std::string OutcomeLine(const platform::SubmitDailyChallengeResult& result) const;

 private:
  // Keeps a reply of today's challenge with the moment it came (the countdown starts there).
  void TakeToday(const platform::GetDailyChallengeResult& result);
  std::vector<std::int32_t> m_taps;
  double m_todayReadAt = 0;
};

}  // namespace pairly
