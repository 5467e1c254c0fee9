#pragma once
// The player's saved data ("lsdp.cfg", and online under the user-data key): whether the
// tutorial was won, when the record was last uploaded, and the progress record as JSON text.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "Engine/Time/DateTime.h"

namespace vastion {

class DataPlayer {
 public:
  bool TutorialComplete() const { return tuto; }
  void SetTutorialComplete(bool value) { tuto = value; }
  engine::DateTime TimeStamp() const { return time; }
  void SetTimeStamp(engine::DateTime value) { time = value; }
  // The progress record's JSON text; none until it is first built.
  const std::optional<std::string>& JsonData() const { return dataJson; }
  void SetJsonData(std::optional<std::string> value) { dataJson = std::move(value); }

  // {"TutorialComplete": bool, "TimeStamp": round-trip date text, "JsonData": string or null},
  // keys in that order.
  std::string ToJson() const;
  // Reads the same keys. A key that is missing keeps the empty record's value; a key of the
  // wrong type, a date not in the round-trip form or text that is no JSON object gives none.
  static std::optional<DataPlayer> FromJson(std::string_view text);

  friend bool operator==(const DataPlayer&, const DataPlayer&) = default;

 private:
  bool tuto = false;
  engine::DateTime time;
  std::optional<std::string> dataJson;
};

}  // namespace vastion
