#include "Scripts/Managers/SaveManager.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "Engine/Time/Time.h"
#include "Scripts/Managers/AchievementsManager.h"
#include "Scripts/Managers/MissionsManager.h"
#include "Vastion/Hestia/Hestia.h"
#include "Vastion/Utils/DebugLog.h"
#include "Vastion/Utils/TimeHelper.h"

namespace pairly {
namespace {

using Json = nlohmann::ordered_json;

// ---- Writing -------------------------------------------------------------------------------

std::string Text(std::string_view value) {
  // Text that is not valid UTF-8 is written with replacement characters rather than failing.
  return Json(value).dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string Number(std::int32_t value) { return std::to_string(value); }

template <class Enum>
std::string Number(Enum value) {
  return std::to_string(static_cast<std::int32_t>(value));
}

// The shortest text that reads back to the same float, with ".0" on whole numbers.
std::string Number(float value) {
  // JSON has no text for these; a time limit that is no number is no limit at all.
  if (!std::isfinite(value)) return "0.0";
  std::array<char, 32> buffer{};
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  std::string text(buffer.data(), result.ptr);
  if (text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

// Writes one JSON object member by member, in the order they are added.
class ObjectText {
 public:
  ObjectText& Add(std::string_view name, std::string_view value) {
    m_text += m_text.size() == 1 ? "\"" : ",\"";
    m_text += name;
    m_text += "\":";
    m_text += value;
    return *this;
  }
  std::string Close() {
    m_text += '}';
    return std::move(m_text);
  }

 private:
  std::string m_text = "{";
};

std::string MissionJson(const Mission& mission) {
  return ObjectText()
      .Add("Stage", Number(mission.Stage()))
      .Add("MissionID", Number(mission.MissionID()))
      .Add("LevelPair", Number(mission.LevelPair()))
      .Add("TimeComplete", Number(mission.TimeComplete()))
      .Add("IsLocked", mission.IsLocked() ? "true" : "false")
      .Close();
}

std::string AchieveJson(const Achieve& achieve) {
  return ObjectText()
      .Add("IDAchievements", Text(achieve.IDAchievements()))
      .Add("CurrentMilestone", Number(achieve.CurrentMilestone()))
      .Add("IsTarget1Complete", Number(achieve.IsTarget1Complete()))
      .Add("IsTarget2Complete", Number(achieve.IsTarget2Complete()))
      .Add("IsTarget3Complete", Number(achieve.IsTarget3Complete()))
      .Add("Target1", Number(achieve.Target1()))
      .Add("Target2", Number(achieve.Target2()))
      .Add("Target3", Number(achieve.Target3()))
      .Add("Reward1", Number(achieve.Reward1()))
      .Add("Reward2", Number(achieve.Reward2()))
      .Add("Reward3", Number(achieve.Reward3()))
      .Close();
}

// The record keeps no difference between an absent list and an empty one; both are written as
// an absent list (null), which is what a record with no lists yet has always been written as.
template <class Record>
std::string List(const std::vector<Record>& list, std::string (*write)(const Record&)) {
  if (list.empty()) return "null";
  std::string text = "[";
  for (std::size_t index = 0; index < list.size(); ++index) {
    if (index != 0) text += ',';
    text += write(list[index]);
  }
  return text + "]";
}

// ---- Reading -------------------------------------------------------------------------------

bool SameName(std::string_view left, std::string_view right) {
  if (left.size() != right.size()) return false;
  for (std::size_t index = 0; index < left.size(); ++index) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(left[index]) != lower(right[index])) return false;
  }
  return true;
}

std::optional<std::int32_t> ReadInt(const Json& value) {
  constexpr auto Low = std::numeric_limits<std::int32_t>::min();
  constexpr auto High = std::numeric_limits<std::int32_t>::max();
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(High)) return std::nullopt;
    return static_cast<std::int32_t>(number);
  }
  if (!value.is_number_integer()) return std::nullopt;
  const auto number = value.get<std::int64_t>();
  if (number < Low || number > High) return std::nullopt;
  return static_cast<std::int32_t>(number);
}

template <class Record>
struct Field {
  std::string_view name;
  bool (*read)(const Json& value, Record& record);  // false: the value has the wrong type
};

template <class Record, class Value>
bool SetInt(const Json& value, Record& record, void (Record::*set)(Value)) {
  const auto number = ReadInt(value);
  if (number) (record.*set)(static_cast<Value>(*number));
  return number.has_value();
}

bool SetTime(const Json& value, Mission& mission) {
  if (!value.is_number()) return false;
  const double number = value.get<double>();
  // A number that rounds to a finite float is one: the largest float is written "3.4028235e+38",
  // which reads as a double just above it. The boundary is halfway to the next power of two.
  constexpr double Largest = std::numeric_limits<float>::max();
  constexpr double RoundsToInfinity = 0x1.ffffffp127;
  if (!(std::fabs(number) < RoundsToInfinity)) return false;
  mission.SetTimeComplete(std::fabs(number) > Largest ? static_cast<float>(std::copysign(Largest, number))
                                                      : static_cast<float>(number));
  return true;
}

bool SetLocked(const Json& value, Mission& mission) {
  if (!value.is_boolean()) return false;
  mission.SetIsLocked(value.get<bool>());
  return true;
}

bool SetKey(const Json& value, Achieve& achieve) {
  if (value.is_null()) {
    achieve.SetIDAchievements("");
    return true;
  }
  if (!value.is_string()) return false;
  achieve.SetIDAchievements(value.get<std::string>());
  return true;
}

constexpr std::array<Field<Mission>, 5> MissionFields{{
    {"Stage", [](const Json& v, Mission& r) { return SetInt(v, r, &Mission::SetStage); }},
    {"MissionID", [](const Json& v, Mission& r) { return SetInt(v, r, &Mission::SetMissionID); }},
    {"LevelPair", [](const Json& v, Mission& r) { return SetInt(v, r, &Mission::SetLevelPair); }},
    {"TimeComplete", SetTime},
    {"IsLocked", SetLocked},
}};

constexpr std::array<Field<Achieve>, 11> AchieveFields{{
    {"IDAchievements", SetKey},
    {"CurrentMilestone", [](const Json& v, Achieve& r) { return SetInt(v, r, &Achieve::SetCurrentMilestone); }},
    {"IsTarget1Complete", [](const Json& v, Achieve& r) { return SetInt(v, r, &Achieve::SetIsTarget1Complete); }},
    {"IsTarget2Complete", [](const Json& v, Achieve& r) { return SetInt(v, r, &Achieve::SetIsTarget2Complete); }},
    {"IsTarget3Complete", [](const Json& v, Achieve& r) { return SetInt(v, r, &Achieve::SetIsTarget3Complete); }},
    {"Target1", [](const Json& v, Achieve& r) { return SetInt(v, r, &Achieve::SetTarget1); }},
    {"Target2", [](const Json& v, Achieve& r) { return SetInt(v, r, &Achieve::SetTarget2); }},
    {"Target3", [](const Json& v, Achieve& r) { return SetInt(v, r, &Achieve::SetTarget3); }},
    {"Reward1", [](const Json& v, Achieve& r) { return SetInt(v, r, &Achieve::SetReward1); }},
    {"Reward2", [](const Json& v, Achieve& r) { return SetInt(v, r, &Achieve::SetReward2); }},
    {"Reward3", [](const Json& v, Achieve& r) { return SetInt(v, r, &Achieve::SetReward3); }},
}};

// The members of `json` that are ours, read into a new record; the last of two members whose
// names differ only in case wins, as members are read in text order.
template <class Record, std::size_t Count>
std::optional<Record> ReadObject(const Json& json, const std::array<Field<Record>, Count>& fields) {
  if (!json.is_object()) return std::nullopt;
  Record record;
  for (auto member = json.begin(); member != json.end(); ++member) {
    for (const auto& field : fields) {
      if (!SameName(member.key(), field.name)) continue;
      if (!field.read(member.value(), record)) return std::nullopt;
      break;
    }
  }
  return record;
}

template <class Record, std::size_t Count>
std::optional<std::vector<Record>> ReadList(const Json& json, const std::array<Field<Record>, Count>& fields) {
  if (json.is_null()) return std::vector<Record>();
  if (!json.is_array()) return std::nullopt;
  std::vector<Record> list;
  list.reserve(json.size());
  for (const auto& entry : json) {
    auto record = ReadObject(entry, fields);
    if (!record) return std::nullopt;
    list.push_back(std::move(*record));
  }
  return list;
}

bool SetMissions(const Json& value, DataPlayerBase& record) {
  auto list = ReadList(value, MissionFields);
  if (list) record.SetDataMissionPlayer(std::move(*list));
  return list.has_value();
}

bool SetAchievements(const Json& value, DataPlayerBase& record) {
  auto list = ReadList(value, AchieveFields);
  if (list) record.SetDataAchievements(std::move(*list));
  return list.has_value();
}

constexpr std::array<Field<DataPlayerBase>, 6> PlayerFields{{
    {"SeasonalClaimable",
     [](const Json& v, DataPlayerBase& r) { return SetInt(v, r, &DataPlayerBase::SetSeasonalClaimable); }},
    {"DataMissionPlayer", SetMissions},
    {"DataAchievements", SetAchievements},
    {"EventSaved", [](const Json& v, DataPlayerBase& r) { return SetInt(v, r, &DataPlayerBase::SetEventSaved); }},
    {"BackCard", [](const Json& v, DataPlayerBase& r) { return SetInt(v, r, &DataPlayerBase::SetBackCard); }},
    {"BackgroundAP", [](const Json& v, DataPlayerBase& r) { return SetInt(v, r, &DataPlayerBase::SetBackgroundAP); }},
}};

void Warn(const std::string& line) { vastion::WarningLog("SaveManager : " + line); }

}  // namespace

std::string SaveManager::ToJson(const DataPlayerBase& record) {
  return ObjectText()
      .Add("SeasonalClaimable", Number(record.SeasonalClaimable()))
      .Add("DataMissionPlayer", List(record.DataMissionPlayer(), MissionJson))
      .Add("DataAchievements", List(record.DataAchievements(), AchieveJson))
      .Add("EventSaved", Number(record.EventSaved()))
      .Add("BackCard", Number(record.BackCard()))
      .Add("BackgroundAP", Number(record.BackgroundAP()))
      .Close();
}

std::optional<DataPlayerBase> SaveManager::FromJson(std::string_view text) {
  const Json json = Json::parse(text.begin(), text.end(), nullptr, false);
  if (json.is_discarded()) return std::nullopt;
  return ReadObject(json, PlayerFields);
}

void SaveManager::Init() { playerData = DataPlayerBase(); }

void SaveManager::DefaultPlayerData() {
  playerData.SetSeasonalClaimable(0);
  playerData.SetEventSaved(vastion::Enums::EventsType::NONE);
  playerData.SetBackCard(EnumsGame::BackCardImage::BC_DEFAULT);
  playerData.SetBackgroundAP(EnumsGame::BackgroundAPImage::BG_DEFAULT);
  // Copies, not the master lists themselves: progress made in this run must not leak into the
  // master data, or a later reset would hand back the progress instead of a fresh campaign.
  playerData.SetDataMissionPlayer(Game().missions().masterDataMissions);
  playerData.SetDataAchievements(Game().achievements().masterDataAchievements);
}

bool SaveManager::HoldsProgress(const vastion::DataPlayer& record) {
  return record.JsonData() && !record.JsonData()->empty() && FromJson(*record.JsonData()).has_value();
}

void SaveManager::LoadPlayerData() {
  vastion::DataPlayer& local = Game().hestia().dataPlayer;
  if (!local.JsonData() || local.JsonData()->empty()) {
    DefaultPlayerData();
    local.SetJsonData(ToJson(playerData));
    return;
  }
  if (auto record = FromJson(*local.JsonData())) {
    playerData = std::move(*record);
    return;
  }
  // Progress text that cannot be read at all (cut short, altered, from some other program).
  // The player can still play: the game goes on with a new player's progress. But the text may
  // be all that is left of real progress, so it is never simply dropped: it is first kept in a
  // custom file beside the device files, for support to recover, and said so in the log. Only
  // once it is kept safe does the new progress take its place in the local player record.
  const std::string unreadable = *local.JsonData();
  const auto kept = KeepUnreadable(unreadable);
  DefaultPlayerData();
  if (kept) {
    Warn("the progress record could not be read (" + std::to_string(unreadable.size()) + " bytes); kept as " + *kept +
         ", going on with a new player's progress");
    local.SetJsonData(ToJson(playerData));
  } else {
    // Without a copy the old text stays in the local player record, so it survives on the
    // device and online until the first progress is saved over it.
    Warn("the progress record could not be read and could not be kept aside; going on with a new player's progress");
  }
}

void SaveManager::UpdatePlayerData() {
  vastion::Hestia& hestia = Game().hestia();
  hestia.dataPlayer.SetJsonData(ToJson(playerData));
  hestia.SaveDataPlayer();
}

std::optional<std::string> SaveManager::KeepUnreadable(std::string_view text) const {
  vastion::Hestia& hestia = Game().hestia();
  const auto stamp =
      vastion::TimeHelper::CustomConvertDateToString(Game().clock().UtcNow(), "yyyyMMdd'T'HHmmss'Z'").value_or("0");
  const std::string base = std::string(UNREADABLE_PROGRESS_PREFIX) + stamp;
  // Two unreadable texts within one second each keep their own file.
  for (int copy = 1; copy <= 100; ++copy) {
    std::string name = base;
    if (copy > 1) name.append("-").append(std::to_string(copy));
    if (hestia.FileCustomExist(name)) continue;
    if (hestia.SaveCustomData(name, text)) return name;
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace pairly
