#pragma once
// The player's progress record while the game runs: a new player's record, the record read from
// the JSON text in the local player record, and the record written back as JSON and to the
// device. Every other part changes `playerData` in place and then calls UpdatePlayerData.
#include <optional>
#include <string>
#include <string_view>

#include "Scripts/Base/DataPlayerBase.h"
#include "Vastion/Hestia/Base/DataPlayer.h"
#include "Scripts/GameBehaviour.h"

namespace pairly {

class SaveManager : public GameBehaviour<> {
 public:
  // Custom files that keep a progress text that could not be read are named with this
  // prefix, then the time (UTC, to the second); Hestia's LoadDataCustom gives the text back.
  static constexpr std::string_view UNREADABLE_PROGRESS_PREFIX = "progress-unreadable-";

  DataPlayerBase playerData;

  // A record with every field zero, empty or false.
  void Init();
  // A new player's progress: no seasonal reward, no event, the default card back and
  // background, and copies of the missions and achievements master lists.
  void DefaultPlayerData();
  // The record from the local player record's JSON text; a new player's progress when there is
  // no text, or when the text cannot be read (then the text is kept in a custom file first).
  void LoadPlayerData();
  // The record as JSON into the local player record, which is then saved on the device.
  void UpdatePlayerData();

  // Whether `record` carries progress this game can read: JSON text that reads as a record.
  static bool HoldsProgress(const vastion::DataPlayer& record);

  // The JSON form: no spaces, members in record order, enumerations as integers, a time limit
  // as the shortest text that reads back to the same float (".0" on whole numbers), an empty
  // list as null.
  static std::string ToJson(const DataPlayerBase& record);
  // Member names match without regard to case; missing members keep a new record's values;
  // other members are skipped. None when the text is no JSON object or a member has the
  // wrong type.
  static std::optional<DataPlayerBase> FromJson(std::string_view text);

 private:
  // Keeps an unreadable progress text in a custom file; the file's name, or none when it
  // could not be written.
  std::optional<std::string> KeepUnreadable(std::string_view text) const;
};

}  // namespace pairly
