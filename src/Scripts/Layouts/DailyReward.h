#pragma once
// The daily rewards: this month's days in a grid, today's reward to claim, three login-streak
// rewards unlocked by the month's longest run of claimed days, and the time left to the next
// day. Every claim is granted by the service, the balances are read again, and the record is
// marked and saved online.
#include <string>
#include <vector>

#include "Engine/Tasks/Task.h"
#include "Engine/Time/DateTime.h"
#include "Engine/Ui/Button.h"
#include "Engine/Ui/Text.h"
#include "Scripts/GameBehaviour.h"
#include "Scripts/UI/DailyRewardUI.h"
#include "Scripts/UI/LoginStreakUI.h"
#include "Vastion/Artemis/Base/DayJson.h"
#include "Vastion/Artemis/Base/LoginStreakJson.h"
#include "Vastion/Enums.h"
#include "Vastion/Gaia/Base/LayoutBase.h"

namespace pairly {

class DailyReward : public GameScreen {
 public:
  engine::Button* btnBack = nullptr;
  engine::Text* txtNextClaim = nullptr;
  // The look of one day; hidden, outside the grid. The days themselves are built from its prefab.
  engine::Element* dayObject = nullptr;
  engine::Element* panelDailyReward = nullptr;
  LoginStreakUI* loginStreak1 = nullptr;
  LoginStreakUI* loginStreak2 = nullptr;
  LoginStreakUI* loginStreak3 = nullptr;
  engine::DateTime nextDay;

  void Awake() override;
  void Start() override;

  void SetDataDaily();
  void SetNextTime();
  void OnClaim(const vastion::DayJson& dayJson);
  void OnClaimStreak(const vastion::LoginStreakJson& loginStreakJson);

  // Midnight at the start of the day after `serverTime`'s.
  static engine::DateTime NextDayStart(engine::DateTime serverTime);
  // The days of `serverTime`'s month (28 to 31).
  static int DaysShown(engine::DateTime serverTime);
  // The localized countdown from `now` to `next`, in whole hours (0 to 23) and minutes.
  static std::string NextClaimText(const vastion::Hermes& hermes, engine::DateTime next, engine::DateTime now);

 private:
  // The grid of the server time's month.
  engine::Task ShowCurrentMonth();
  engine::Task ClaimDay(vastion::DayJson dayJson);
  engine::Task ClaimStreak(vastion::LoginStreakJson loginStreakJson);
  // The grant and the balance read after it; m_granted tells whether the service took it.
  engine::Task Grant(vastion::Enums::Currencies currency, std::int32_t amount, std::string reason);
  engine::Task SaveRecord();
  void Rebuild();
  static vastion::Enums::Currencies CurrencyOf(const std::string& code);

  // One claim at a time: a press while one runs is ignored.
  bool m_claiming = false;
  bool m_granted = false;
};

}  // namespace pairly
