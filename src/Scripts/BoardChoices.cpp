#include "Scripts/BoardChoices.h"

#include "Scripts/Layouts/FirstLoading.h"
#include "Vastion/Hestia/Hestia.h"

namespace pairly {

void SaveBoardChoices(vastion::Hestia& hestia, const BoardChoices& choices) {
  if (!choices.any()) return;
  hestia.Init();
  FirstLoading::PrepareLocalSaveSettings(hestia);
  vastion::DataSettings& settings = hestia.dataSettings;
  if (choices.reduceMotion) settings.SetReduceMotion(*choices.reduceMotion);
  if (choices.colourBlindFaces) settings.SetColourBlindFaces(*choices.colourBlindFaces);
  if (choices.moreTimeToLook) settings.SetMoreTimeToLook(*choices.moreTimeToLook);
  hestia.SaveDataSetting();
}

}  // namespace pairly
