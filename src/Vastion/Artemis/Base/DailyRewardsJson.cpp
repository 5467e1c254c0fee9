/*
 * Turns the record into JSON text and back. Writing builds an ordered tree, so keys come out in
 * the order they are assigned. Reading goes through small helpers that check a key's presence and
 * type and return false at the first mismatch, which FromJson turns into an empty optional;
 * ReadList picks the Read overload by its entry type.
 */
#include "Vastion/Artemis/Base/DailyRewardsJson.h"

#include <limits>

#include <nlohmann/json.hpp>

namespace vastion {
namespace {

using Json = nlohmann::ordered_json;

bool ReadInt(const Json& object, const char* key, std::int32_t& field) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_number_integer()) return false;
  const auto value = found->get<std::int64_t>();
  // The value is held in 64 bits first, so 2147483648 is refused here instead of turning negative
  // in the cast.
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) return false;
  field = static_cast<std::int32_t>(value);
  return true;
}

bool ReadText(const Json& object, const char* key, std::string& field) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_string()) return false;
  field = found->get<std::string>();
  return true;
}

bool ReadBool(const Json& object, const char* key, bool& field) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_boolean()) return false;
  field = found->get<bool>();
  return true;
}

bool Read(const Json& entry, LoginStreakJson& streak) {
  // The chain stops at the first bad key, with earlier fields already written, so an entry is
  // usable only when this returns true.
  return entry.is_object() && ReadInt(entry, "RequireDays", streak.RequireDays) &&
         ReadInt(entry, "AmountReward", streak.AmountReward) && ReadText(entry, "Reward", streak.Reward) &&
         ReadBool(entry, "WasClaimed", streak.WasClaimed);
}

bool Read(const Json& entry, DayJson& day) {
  return entry.is_object() && ReadInt(entry, "Day", day.Day) && ReadInt(entry, "Amount", day.Amount) &&
         ReadText(entry, "Reward", day.Reward) && ReadBool(entry, "WasClaimed", day.WasClaimed);
}

template <class Entry>
bool ReadList(const Json& object, const char* key, std::vector<Entry>& list) {
  const auto found = object.find(key);
  if (found == object.end() || !found->is_array()) return false;
  for (const Json& item : *found) {
    Entry entry;
    // One bad entry fails the whole list. Entries added before it stay in the vector, which is
    // harmless because FromJson then drops the record.
    if (!Read(item, entry)) return false;
    list.push_back(std::move(entry));
  }
  return true;
}

}  // namespace

std::string DailyRewardsJson::ToJson() const {
  // Made an array explicitly so that an empty vector is written as []; a default value would be
  // written as null, which ReadList refuses.
  Json streaks = Json::array();
  for (const LoginStreakJson& streak : Streaks) {
    Json entry;
    entry["RequireDays"] = streak.RequireDays;
    entry["AmountReward"] = streak.AmountReward;
    entry["Reward"] = streak.Reward;
    entry["WasClaimed"] = streak.WasClaimed;
    streaks.push_back(std::move(entry));
  }
  Json days = Json::array();
  for (const DayJson& day : Days) {
    Json entry;
    entry["Day"] = day.Day;
    entry["Amount"] = day.Amount;
    entry["Reward"] = day.Reward;
    entry["WasClaimed"] = day.WasClaimed;
    days.push_back(std::move(entry));
  }
  Json root;
  root["Month"] = Month;
  root["Streaks"] = std::move(streaks);
  root["Days"] = std::move(days);
  return root.dump();
}

std::optional<DailyRewardsJson> DailyRewardsJson::FromJson(std::string_view text) {
  // With exceptions switched off, malformed text gives a discarded value. That is not an object
  // either, so the next check covers both cases.
  const Json json = Json::parse(text, nullptr, false);
  if (!json.is_object()) return std::nullopt;
  DailyRewardsJson record;
  if (!ReadInt(json, "Month", record.Month) || !ReadList(json, "Streaks", record.Streaks) ||
      !ReadList(json, "Days", record.Days)) {
    return std::nullopt;
  }
  return record;
}

}  // namespace vastion
