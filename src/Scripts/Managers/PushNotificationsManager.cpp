#include "Scripts/Managers/PushNotificationsManager.h"

#include <string>

#include "Scripts/GameContext.h"
#include "Scripts/Managers/StoreManager.h"
#include "Vastion/Hermes/Hermes.h"
#include "Vastion/Iris/Iris.h"
#include "Vastion/Utils/DebugLog.h"
#include "Vastion/Utils/ReadCSV.h"

namespace pairly {
namespace {

constexpr double MinutesPerDay = 1440;

}  // namespace

std::optional<vastion::LocalNotification> PushNotificationsManager::ReadLine(const vastion::Hermes& hermes, std::string_view line) {
  const auto fields = vastion::ReadCSV::Split(line);
  if (fields.size() < 4) return std::nullopt;
  const auto id = vastion::ReadCSV::ReadNumber<std::int32_t>(fields[0]);
  const auto days = vastion::ReadCSV::ReadNumber<std::int32_t>(fields[3]);
  if (!id || !days) return std::nullopt;
  vastion::LocalNotification reminder;
  reminder.SetIDPushNotification(*id);
  reminder.SetTittlePushNotification(hermes.GetString(std::string(fields[1])));
  reminder.SetContentPushNotification(hermes.GetString(std::string(fields[2])));
  reminder.SetTimeInMinute(*days * MinutesPerDay);
  return reminder;
}

void PushNotificationsManager::PushNotificationsInit(const GameContext& game, const engine::TextResource& pushNotificationsFile) {
  vastion::Iris& iris = game.iris();
  iris.Init();
  const auto lines = vastion::ReadCSV().Read(pushNotificationsFile);
  for (std::size_t index = 0; index < lines.size(); ++index) {
    if (auto reminder = ReadLine(game.hermes(), lines[index])) {
      iris.AddLocalPushNotification(*reminder);
    } else {
      // The table ships with the game and a test keeps it well formed; a bad line that slips
      // through costs that one reminder, not the others.
      vastion::WarningLog("PushNotificationsManager : line " + std::to_string(index + 2) + " of " +
                          pushNotificationsFile.name + " is not a reminder and is left out: \"" + lines[index] + "\"");
    }
  }
  iris.RegisterLocalPushNotifications();
}

void PushNotificationsManager::UpdateTimePNEnergy(const GameContext& game) {
  vastion::Iris& iris = game.iris();
  std::optional<vastion::LocalNotification> reminder = iris.GetLocalPushNotification(EnergyReminderID);
  if (!reminder) return;
  const std::int32_t energy = game.store().playerEnergies;
  if (energy >= FullEnergy) return;
  reminder->SetTimeInMinute((FullEnergy - energy) * MinutesPerEnergy);
  iris.UpdateLocalNotification(*reminder);
}

}  // namespace pairly
