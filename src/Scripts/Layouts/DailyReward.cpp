#include "Scripts/Layouts/DailyReward.h"

#include <algorithm>
#include <utility>

#include "Engine/Layout/FieldBinder.h"
#include "Engine/Layout/LayoutLoader.h"
#include "Scripts/Managers/StoreManager.h"
#include "Vastion/Artemis/Artemis.h"
#include "Vastion/Calliope/Calliope.h"
#include "Vastion/Gaia/Gaia.h"
#include "Vastion/Hermes/Hermes.h"
#include "Vastion/Pandora/Pandora.h"
#include "Vastion/Utils/UIHelper.h"

namespace pairly {
namespace {

using vastion::Gaia;
using vastion::UIHelper;

// The prefab `dayObject` is built from.
constexpr const char* DayPrefab = "DailyRewardUI";

vastion::DailyRewardsJson* Record(const GameContext& game) {
  const vastion::Artemis& artemis = game.artemis();
  if (!artemis.dailyRewards || !artemis.dailyRewards->dailyRewardsData) return nullptr;
  return &*artemis.dailyRewards->dailyRewardsData;
}

}  // namespace

void DailyReward::Awake() {
  engine::FieldBinder bind(*element(), "DailyReward");
  btnBack = bind.Get<engine::Button>("btnBack");
  txtNextClaim = bind.Get<engine::Text>("txtNextClaim");
  dayObject = bind.Find("dayObject");
  panelDailyReward = bind.Find("panelDailyReward");
  loginStreak1 = bind.Get<LoginStreakUI>("streaks/loginStreak1");
  loginStreak2 = bind.Get<LoginStreakUI>("streaks/loginStreak2");
  loginStreak3 = bind.Get<LoginStreakUI>("streaks/loginStreak3");
  if (btnBack != nullptr) btnBack->onClick.AddListener([this] { Game().gaia().OnButtonBackHandling(); });
  if (engine::Element* title = element()->Find("txtTitle")) Game().hermes().SetLocalized(title->GetComponent<engine::Text>(), "DAILY_REWARDS");
  if (engine::Element* caption = element()->Find("txtStreaks")) {
    Game().hermes().SetLocalized(caption->GetComponent<engine::Text>(), "DAILY_REWARD_STREAKS");
  }
}

void DailyReward::Start() {
  AddSceneStack(true);
  if (dayObject != nullptr) dayObject->SetActive(false);
  nextDay = NextDayStart(Game().gaia().serverTime);
  StartCoroutine(ShowCurrentMonth());
  InvokeRepeating([this] { SetNextTime(); }, 0, 1);
}

void DailyReward::SetDataDaily() {
  const vastion::DailyRewardsJson* record = Record(Game());
  LoginStreakUI* const streaks[] = {loginStreak1, loginStreak2, loginStreak3};
  if (record == nullptr || panelDailyReward == nullptr) {
    // No record to show (the service's configuration could not be read): nothing to claim.
    for (LoginStreakUI* streak : streaks) UIHelper::Show(streak, false);
    return;
  }
  // A month longer than the configured days shows only the days there are.
  const auto shown = std::min<std::size_t>(static_cast<std::size_t>(DaysShown(Game().gaia().serverTime)), record->Days.size());
  for (std::size_t i = 0; i < shown; ++i) {
    std::unique_ptr<engine::Element> made = engine::LayoutLoader::LoadPrefab(DayPrefab);
    made->SetName("days[" + std::to_string(i) + "]");
    engine::Element& day = panelDailyReward->AdoptChild(std::move(made));
    if (auto* ui = day.GetComponent<DailyRewardUI>()) {
      ui->SetDataDay(record->Days[i], [this](const vastion::DayJson& entry) { OnClaim(entry); });
    }
  }
  for (std::size_t i = 0; i < 3; ++i) {
    if (streaks[i] == nullptr) continue;
    // Fewer than three configured streaks is a content fault: the places left stay hidden.
    const bool present = i < record->Streaks.size();
    streaks[i]->element()->SetActive(present);
    if (present) {
      streaks[i]->SetDataStreak(record->Streaks[i], [this](const vastion::LoginStreakJson& entry) { OnClaimStreak(entry); });
    }
  }
}

void DailyReward::SetNextTime() {
  const engine::DateTime now = Game().gaia().serverTime;
  // Past midnight the new day is today: its reward can be claimed without leaving the screen.
  if (now >= nextDay && !m_claiming) {
    nextDay = NextDayStart(now);
    StartCoroutine(ShowCurrentMonth());
  }
  if (txtNextClaim != nullptr) txtNextClaim->text = NextClaimText(Game().hermes(), nextDay, now);
}

void DailyReward::OnClaim(const vastion::DayJson& dayJson) {
  Game().calliope().PlaySFX(0);
  if (m_claiming) return;
  m_claiming = true;
  StartCoroutine(ClaimDay(dayJson));
}

void DailyReward::OnClaimStreak(const vastion::LoginStreakJson& loginStreakJson) {
  Game().calliope().PlaySFX(0);
  if (m_claiming) return;
  m_claiming = true;
  StartCoroutine(ClaimStreak(loginStreakJson));
}

engine::Task DailyReward::ShowCurrentMonth() {
  // A record of another month (the run went on past a month's end) is rolled over first, as
  // a start would: a day claimed in the old record would be offered again in the new one.
  const vastion::DailyRewardsJson* record = Record(Game());
  if (record != nullptr && record->Month != Game().gaia().serverTime.Month()) {
    m_claiming = true;
    vastion::Artemis& artemis = Game().artemis();
    artemis.RollOverMonth();
    co_await engine::WaitWhile{[&artemis] { return artemis.IsRollOverRunning(); }};
    m_claiming = false;
  }
  Rebuild();
}

engine::Task DailyReward::ClaimDay(vastion::DayJson dayJson) {
  // Only today's unclaimed day pays, however old the element that was pressed.
  const vastion::DailyRewardsJson* record = Record(Game());
  const auto index = static_cast<std::size_t>(dayJson.Day - 1);
  const bool claimable = record != nullptr && dayJson.Day >= 1 && index < record->Days.size() &&
                         dayJson.Day == Game().gaia().serverTime.Day() && !record->Days[index].WasClaimed;
  if (claimable) {
    co_await Grant(CurrencyOf(dayJson.Reward), dayJson.Amount, "DAILY REWARDS");
    vastion::DailyRewardsJson* marked = Record(Game());
    if (m_granted && marked != nullptr && index < marked->Days.size()) {
      marked->Days[index].WasClaimed = true;
      co_await SaveRecord();
    }
  }
  m_claiming = false;
  Rebuild();
}

engine::Task DailyReward::ClaimStreak(vastion::LoginStreakJson loginStreakJson) {
  const auto find = [this, &loginStreakJson]() -> vastion::LoginStreakJson* {
    vastion::DailyRewardsJson* record = Record(Game());
    if (record == nullptr) return nullptr;
    for (vastion::LoginStreakJson& streak : record->Streaks) {
      if (streak.RequireDays == loginStreakJson.RequireDays) return &streak;
    }
    return nullptr;
  };
  const vastion::LoginStreakJson* current = find();
  const bool claimable = current != nullptr && !current->WasClaimed &&
                         Game().artemis().dailyRewards->GetStreakDays() >= current->RequireDays;
  if (claimable) {
    co_await Grant(CurrencyOf(loginStreakJson.Reward), loginStreakJson.AmountReward, "DAILY REWARDS STREAK");
    vastion::LoginStreakJson* marked = find();
    if (m_granted && marked != nullptr) {
      marked->WasClaimed = true;
      co_await SaveRecord();
    }
  }
  m_claiming = false;
  Rebuild();
}

engine::Task DailyReward::Grant(vastion::Enums::Currencies currency, std::int32_t amount, std::string reason) {
  // A grant the service refused (its error is shown) leaves the reward to claim again, rather
  // than marking as claimed a reward that never arrived.
  std::vector<StoreManager::Grant> grants{{"addedVC", currency, amount, std::move(reason)}};
  co_await Game().store().Claim(std::move(grants), m_granted);
}

engine::Task DailyReward::SaveRecord() {
  vastion::Artemis& artemis = Game().artemis();
  artemis.SaveDailyRewards();
  // The save task awaits its own request: once it ends the record is on the service.
  co_await engine::WaitWhile{[&artemis] { return artemis.IsSaveRunning(); }};
}

void DailyReward::Rebuild() {
  if (panelDailyReward == nullptr) return;
  // Hidden at once so that the grid and every look-up see only the new days; gone at frame end.
  for (const auto& day : panelDailyReward->children()) {
    day->SetActive(false);
    day->Destroy();
  }
  SetDataDaily();
}

vastion::Enums::Currencies DailyReward::CurrencyOf(const std::string& code) {
  return vastion::Enums::CurrencyFromCode(code).value_or(vastion::Enums::Currencies::GD);
}

engine::DateTime DailyReward::NextDayStart(engine::DateTime serverTime) {
  const engine::DateTime tomorrow = serverTime.AddDays(1);
  return engine::DateTime::FromCivil(tomorrow.Year(), tomorrow.Month(), tomorrow.Day(), 0, 0, 0, 0, serverTime.Kind());
}

int DailyReward::DaysShown(engine::DateTime serverTime) {
  return engine::DateTime::DaysInMonth(serverTime.Year(), serverTime.Month());
}

std::string DailyReward::NextClaimText(const vastion::Hermes& hermes, engine::DateTime next, engine::DateTime now) {
  constexpr std::int64_t LastSecondOfDay = 86399;
  // Exactly at midnight a whole day is left: shown as 23h 59m, not as a wrapped 0h 0m.
  const std::int64_t seconds = std::clamp<std::int64_t>((next - now).ticks / engine::TimeSpan::TicksPerSecond, 0, LastSecondOfDay);
  return hermes.GetString("DAILY_REWARD_NEXT", std::to_string(seconds / 3600), std::to_string(seconds / 60 % 60));
}

}  // namespace pairly
