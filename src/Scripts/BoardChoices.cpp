/*
 * Writes the given choices over the loaded settings and saves the record once; with none given, it
 * returns before touching Hestia.
 */
#include "Scripts/BoardChoices.h"

#include "Scripts/Layouts/FirstLoading.h"
#include "Vastion/Hestia/Hestia.h"

namespace pairly {

void SaveBoardChoices(const BoardChoices& choices) {
  if (!choices.any()) return;
  vastion::Hestia& hestia = *vastion::Hestia::Instance();
  hestia.Init();
  FirstLoading::PrepareLocalSaveSettings();
  vastion::DataSettings& settings = hestia.dataSettings;
  // Tests presence, not value, so an explicit false is written too.
  if (choices.reduceMotion) settings.SetReduceMotion(*choices.reduceMotion);
  if (choices.colourBlindFaces) settings.SetColourBlindFaces(*choices.colourBlindFaces);
  if (choices.moreTimeToLook) settings.SetMoreTimeToLook(*choices.moreTimeToLook);
  hestia.SaveDataSetting();
}

}  // namespace pairly
