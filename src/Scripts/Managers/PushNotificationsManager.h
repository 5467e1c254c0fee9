#pragma once
// The game's reminders: reads the shipped reminder table into the notification manager and
// schedules all of them at start, and keeps the energy reminder (identifier 3) at the time the
// energy will be full again after each match.
//
// Table lines: "identifier;title key;body key;delay in days" after a header line; the texts are
// looked up in the language chosen at that moment.
#include <cstdint>
#include <optional>
#include <string_view>

#include "Engine/Resources/TextResource.h"
#include "Vastion/Iris/Base/LocalNotification.h"

namespace vastion {
class Hermes;
}

namespace pairly {

class GameContext;

class PushNotificationsManager {
 public:
  static constexpr std::int32_t EnergyReminderID = 3;
  // The energy at which the reminder stops moving, and the minutes one point takes to come back.
  static constexpr std::int32_t FullEnergy = 10;
  static constexpr double MinutesPerEnergy = 10;

  static void PushNotificationsInit(const GameContext& game, const engine::TextResource& pushNotificationsFile);
  static void UpdateTimePNEnergy(const GameContext& game);

  // A line of the table as a reminder, none when it is not one (fewer than four fields, or an
  // identifier or delay that is not a whole number).
  static std::optional<vastion::LocalNotification> ReadLine(const vastion::Hermes& hermes, std::string_view line);
};

}  // namespace pairly
