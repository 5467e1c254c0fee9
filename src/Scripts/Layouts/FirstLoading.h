#pragma once
// The first screen: brings the game up in a fixed order — managers, device files, language,
// the agreement on a device's first run — and shows its progress.
#include <memory>
#include <vector>

#include "Engine/Engine.h"

#include "Engine/Audio/AudioSource.h"
#include "Engine/Resources/TextResource.h"
#include "Engine/Ui/Slider.h"
#include "Scripts/Base/StoreItemObject.h"
#include "Scripts/GameBehaviour.h"
#include "Scripts/Popups/PopupAggrement.h"
#include "Vastion/Gaia/Base/LayoutBase.h"
#include "Vastion/Pandora/PandoraRequest.h"

namespace pairly {

class FirstLoading : public GameScreen {
 public:
  engine::Slider* progressBar = nullptr;
  std::vector<engine::TextResource> localizationList;
  engine::TextResource missionDataFile;
  engine::TextResource achviementsDataFile;
  engine::TextResource pushNotificationsFile;
  engine::AudioSource* music = nullptr;
  std::vector<engine::AudioSource*> sfx;
  engine::Element* popupErrorPlayfab = nullptr;
  PopupAggrement* popupAgreement = nullptr;

  bool isRetryConnect = false;
  bool isUserAgree = false;

  void Awake() override;
  void Start() override;

  // Load the device file, or write the defaults when there is none.
  static void PrepareLocalSaveSettings(vastion::Hestia& hestia);
  static void PrepareCredentialSave(vastion::Hestia& hestia);
  void OnAgreeButton();
  void OnRetryButton();
  void OnUpdateButton();

 private:
  // The element of the layout that holds the music and the effects.
  static constexpr const char* SoundsElement = "sounds";
  void BindSounds(engine::Element& own);
  engine::Task LoadingTask();
  engine::Task OpenFirstScreen();
  engine::Task OnlineStart();
  engine::Task SignIn();
  engine::Task TakePlayerData(bool isNewPlayer);
  engine::Task BuyDefaultItem(std::shared_ptr<StoreItemObject> item);
  void SetProgress(float value);
  // Marks this run as stopped (below), as `co_return Stop();` after a request was given up.
  void Stop() { m_stopped = true; }
  engine::TaskHandle m_loading;
  bool m_sendDeviceCopy = false;
  // A request of this run was given up: the run ends where it is, under the error popup whose
  // Retry starts the next run.
  bool m_stopped = false;
  vastion::PandoraRequest m_signIn;
  std::shared_ptr<const engine::AsyncLoad> loadScene;
};

}  // namespace pairly
