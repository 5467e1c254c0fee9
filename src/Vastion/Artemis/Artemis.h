#pragma once
// The daily-rewards service: the player's record for the current month (one reward per day and
// the login-streak rewards), built from the title data "DailyRewards2" and kept online in the
// player's data under "PLAYER_DAILY_REWARDS". Its tasks run on Artemis, one step per frame.
#include <memory>

#include "Engine/Tasks/Task.h"
#include "Vastion/Artemis/Subs/ArtemisDailyRewards.h"
#include "Vastion/Context.h"

namespace vastion {

class Artemis : public ContextBehaviour {
 public:
  std::unique_ptr<ArtemisDailyRewards> dailyRewards;

  // A new record holder with no record.
  void Init();
  // Fetches the title data and, when it reads as a record, replaces the record with a fresh one
  // for the month of Gaia's server time.
  void SetupDailyRewards();
  // Uploads the record that is current when the task starts.
  void SaveDailyRewards();
  // The month roll-over of first loading: with no record, or one of another month than Gaia's
  // server time, a fresh record is set up and then uploaded; otherwise nothing happens.
  void RollOverMonth();

  bool IsSetupRunning() const { return IsRunning(m_setup); }
  bool IsSaveRunning() const { return IsRunning(m_save); }
  bool IsRollOverRunning() const { return IsRunning(m_rollOver); }

 private:
  engine::Task SetupTask();
  engine::Task SaveTask();
  engine::Task RollOverTask();

  engine::TaskHandle m_setup;
  engine::TaskHandle m_save;
  engine::TaskHandle m_rollOver;
};

}  // namespace vastion
