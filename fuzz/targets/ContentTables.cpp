// The texts shipped as content: a language resource as Hermes reads it into its table (and the
// placeholders it fills), and the master tables (missions, achievements) as ReadCSV splits them
// and their managers read each line.
#include <cstdint>
#include <string>

#include "FuzzEngine.h"
#include "FuzzInput.h"
#include "Scripts/Managers/AchievementsManager.h"
#include "Scripts/Managers/MissionsManager.h"
#include "Vastion/Hermes/Hermes.h"
#include "Vastion/Utils/ReadCSV.h"

namespace {

void Language(fuzz::FuzzInput& input) {
  fuzz::FuzzEngine();
  // The first line names the key to look up and the values to fill in; the rest is the resource.
  const std::string key(input.Line());
  const std::string value(input.Line());
  vastion::Hermes hermes;  // the table alone: it needs nothing else of the game
  hermes.Init({{vastion::Hermes::ResourceName(vastion::Enums::Language::ENGLISH), std::string(input.Rest())}});
  hermes.SetLanguage(vastion::Enums::Language::ENGLISH);
  hermes.GetString(key, value, value + value);
  hermes.GetStringOr(key, "fallback");
}

void Table(std::string_view text, bool missions) {
  const engine::TextResource file{missions ? "missions" : "achievements", std::string(text)};
  for (const std::string& line : vastion::ReadCSV().Read(file)) {
    for (const std::string_view field : vastion::ReadCSV::Split(line)) {
      vastion::ReadCSV::ReadNumber<std::int32_t>(field);
      vastion::ReadCSV::ReadNumber<float>(field);
    }
    if (missions) {
      pairly::MissionManager::ReadLine(line);
    } else {
      pairly::AchievementsManager::ReadLine(line);
    }
  }
}

}  // namespace

// Selector: 0 a language resource, 1 the missions table, 2 the achievements table.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  switch (input.Byte() % 3) {
    case 0: Language(input); break;
    case 1: Table(input.Rest(), true); break;
    default: Table(input.Rest(), false); break;
  }
  return 0;
}
