#pragma once
// Navigation and the application's life: the stack of visited screens, the popups of the
// current screen with one current popup, the error popup, the device back key, the running
// server clock, and the upload of the player's record when the application goes to the
// background.
//
// The back key, in the input step of the frame it is pressed in, before any Update: nothing
// while the error popup shows; else the handlers of BackKeyStack, top first — the current popup
// (closed when it may close, else its onBackKey), then the screen's own (the match board's pause
// menu, Home's quit question); and when none of them uses it, back one screen unless the current
// one is in the exceptions.
#include <functional>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Engine/Core/Element.h"
#include "Engine/Core/Ref.h"
#include "Engine/Time/DateTime.h"
#include "Engine/Ui/Button.h"
#include "Vastion/Gaia/Base/LayoutBase.h"
#include "Vastion/Gaia/Base/PopupBase.h"
#include "Vastion/Gaia/BackKeyStack.h"
#include "Vastion/Pandora/PandoraRequest.h"
#include "Vastion/Context.h"

namespace vastion {

class Pandora;

// What the stack keeps of a visited screen: the screen itself is gone once another loads.
struct LayoutEntry {
  std::string nameLayout;
  bool isCanBack = false;
};

class Gaia : public ContextBehaviour {
 public:
  std::string currentLayout;
  bool b_firstLoadingDone = false;
  engine::DateTime serverTime;
  std::vector<LayoutEntry> layoutStack;  // most recent last
  std::vector<std::string> layoutsException;
  std::map<std::string, engine::Ref<PopupBase>> mapPopup;
  engine::Ref<PopupBase> currentPopup;
  engine::Ref<engine::Element> popupError;
  std::string currentPopupID;

  void Awake() override;
  void Update() override;
  void OnApplicationPause(bool pause) override;
  void OnApplicationFocus(bool focus) override;
  void OnApplicationQuit() override;

  void Init();
  void UpdateServerTime();
  // The device's local clock corrected by the service's time as first loading read it, so that
  // a device clock moved by days does not move the game's dated rules with it; the device's
  // own clock until the service's time has been read.
  engine::DateTime ServiceCorrectedLocalNow() const;
  void SetupPopupError(engine::Element* go, std::function<void()> actionRetry);
  void AddPopup(const std::string& key, PopupBase* popup);
  void ShowPopupError();
  void ClosePopupError();
  bool IsPopupErrorAppear() const;
  void ClearPopups();
  void OpenPopup(const std::string& id);
  void ClosePopup();
  bool IsAnyPopupOpen() const;
  bool IsPopupCanClose() const;
  // Whether the popup registered under `ID` is the current one (it opens nothing).
  bool IsSpecificPopupOpen(const std::string& ID) const;
  // A screen's own answer to the back key while it shows (true: the key is used), under every
  // popup shown over it; held as long as the token. Without one, the key goes back a screen.
  [[nodiscard]] BackKeyStack::Token PushBackKeyHandler(BackKeyStack::Handler handler);
  // Back one screen, as the back key does when nothing over it takes it: not from a screen of
  // the exceptions, nor from one that does not allow it (which leaves the stack then). Whether
  // a screen was left.
  bool NavigateBack();
  void AddLayoutStack(LayoutBase* layout);
  void ResetLayoutStack();
  void SetLayoutsException(const std::vector<std::string>& lst);
  std::string PopLayoutStack();
  // Leaves for `targetScene` at the end of the frame. A screen that cannot be loaded is an
  // error in the log, and the player stays where they are, popups and all.
  void GoToScene(const std::string& targetScene);
  void BackHandling();
  void OnButtonBackHandling();
  void OnButtonChangeScene(const std::string& target);
  // Binds `button` to lead to the screen `target` (after `beforeLeaving`, when given). While
  // this build has no screen of that name the button is switched off instead: the way to name
  // a screen the game does not have yet.
  void BindSceneButton(engine::Button* button, const std::string& target, std::function<void()> beforeLeaving = nullptr);

  void OnUploadServer(bool val, bool ignoreCheckTimestamp);
  // Whether an upload on pause is waiting for its answer (or for its error popup's Retry).
  bool IsUploading() const { return !m_upload.done(); }

  // An account switch (a link, which may move the player onto the account that owns the
  // e-mail, or a sign-in to another account) runs from its request until the account's own
  // record has replaced the one in memory. Meanwhile the session may already be the new
  // account's while the record is still the old one's, so no upload on pause starts: it would
  // put this device's record over the other account's progress. Held through AccountSwitchHold.
  void BeginAccountSwitch();
  // `recordTaken`: the signed-in account's own record replaced the one in memory; an upload
  // asked for meanwhile is dropped then (the record is the one the account holds). Otherwise,
  // still on the account the switch started from, the upload asked for is made now; signed in
  // elsewhere, the record in memory is not that account's, and no upload sends it there.
  void EndAccountSwitch(bool recordTaken);
  bool IsAccountSwitchRunning() const { return m_accountSwitchRunning; }

 private:
  void OnServerTimeTick();
  void OnSceneLoaded();
  void OnBackKey();
  // What the back key does to `popup` while it is current: false when it passes the key on.
  bool PopupBackKey(const engine::Ref<PopupBase>& popup);
  void ForgetCurrentPopup();
  // The banner off the screen while a popup (or the error popup) shows.
  void KeepBannerUnderPopups() const;
  engine::Task UploadSaveDataPlayer();
  // Whether the record in memory may be sent to the account signed in now.
  bool MaySendRecordTo(const Pandora& pandora) const;
  bool m_serverClockRunning = false;
  // The service's time minus the device's, when the service's time was read.
  std::optional<engine::TimeSpan> m_serviceClockOffset;
  bool m_accountSwitchRunning = false;
  // A pause came while the switch ran; m_uploadAfterSwitch: make that upload at the next step.
  bool m_uploadAskedInSwitch = false;
  bool m_uploadAfterSwitch = false;
  // When not empty: the player whose record is in memory, as it may not be the signed-in one's
  // (a switch that ended half-way). First loading takes a record anew and clears it.
  std::string m_recordOwner;
  // The upload on pause in flight, if any: one at a time, however often focus comes and goes.
  PandoraRequest m_upload;
  BackKeyStack m_backKeys;
  // The current popup's handler, above the screen's: held while it is current.
  BackKeyStack::Token m_popupBackKey;
};

}  // namespace vastion
