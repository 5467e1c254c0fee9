#include "Vastion/Gaia/Gaia.h"

#include <algorithm>
#include <utility>

#include "Engine/Engine.h"
#include "Engine/Time/Time.h"
#include "Engine/Ui/Text.h"
#include "Vastion/Ads/AdsManager.h"
#include "Vastion/Calliope/Calliope.h"
#include "Vastion/Gaia/Base/PopupError.h"
#include "Vastion/Hermes/Hermes.h"
#include "Vastion/Hestia/Hestia.h"
#include "Vastion/Pandora/Pandora.h"
#include "Vastion/Utils/DebugLog.h"

namespace vastion {
namespace {

void PlayButtonSound(const Context& context) {
  if (auto* calliope = &context.calliope()) calliope->PlaySFX(0);
}

}  // namespace

void Gaia::Awake() {
  serverTime = Framework().clock().LocalNow();
  engine::Ref<Gaia> self(this);
  engine::Engine& engine = Framework().engine();
  engine.onSceneLoaded.AddListener([self](const std::string&) {
    if (self) self->OnSceneLoaded();
  });
  engine.onBackKey.AddListener([self] {
    if (self) self->OnBackKey();
  });
}

void Gaia::OnSceneLoaded() {
  // The current popup belonged to the screen that has just gone, however the new one came.
  ForgetCurrentPopup();
  currentPopupID.clear();
  KeepBannerUnderPopups();
}

void Gaia::ForgetCurrentPopup() {
  currentPopup.reset();
  m_popupBackKey.Reset();
}

void Gaia::KeepBannerUnderPopups() const {
  // The banner is the network's, drawn over every screen: left up, it would stay bright over
  // the dimmed popup in front of the screen.
  Framework().ads().SetBannerHidden(IsAnyPopupOpen() || IsPopupErrorAppear());
}

void Gaia::Init() {
  layoutStack.clear();
  layoutsException.clear();
  mapPopup.clear();
  currentLayout.clear();
  // First loading signs in and takes that account's record; until then the record in memory
  // holds no progress to send.
  m_recordOwner.clear();
}

void Gaia::Update() {
  if (std::exchange(m_uploadAfterSwitch, false)) OnUploadServer(true, false);
}

void Gaia::OnBackKey() {
  // The error popup is over everything, the screen's popups included: while it shows, the key
  // is its, and it does nothing with it.
  if (IsPopupErrorAppear()) return;
  if (m_backKeys.Dispatch()) return;
  NavigateBack();
}

bool Gaia::PopupBackKey(const engine::Ref<PopupBase>& popup) {
  if (!popup || popup.get() != currentPopup.get()) return false;
  if (popup->isCanClose) {
    ClosePopup();
    return true;
  }
  if (!popup->onBackKey) return false;  // neither closes nor acts: the screen under it has the key
  // Held: the action may leave the screen and the popup with it.
  const std::function<void()> action = popup->onBackKey;
  action();
  return true;
}

BackKeyStack::Token Gaia::PushBackKeyHandler(BackKeyStack::Handler handler) {
  return m_backKeys.Push(BackKeyStack::Layer::Screen, std::move(handler));
}

bool Gaia::NavigateBack() {
  if (std::find(layoutsException.begin(), layoutsException.end(), currentLayout) != layoutsException.end()) return false;
  const std::string target = PopLayoutStack();
  GoToScene(target);
  return !target.empty();
}

void Gaia::UpdateServerTime() {
  // One tick at a time: a second run of first loading (Retry) must not make the clock run
  // twice as fast.
  if (m_serverClockRunning) CancelInvoke();
  m_serverClockRunning = true;
  // Both UTC readings: their difference is how far the device's clock is off.
  m_serviceClockOffset = serverTime.ToUniversalTime() - Framework().clock().UtcNow();
  InvokeRepeating([this] { OnServerTimeTick(); }, 0, 1);
}

engine::DateTime Gaia::ServiceCorrectedLocalNow() const {
  const engine::DateTime device = Framework().clock().LocalNow();
  return m_serviceClockOffset ? device + *m_serviceClockOffset : device;
}

void Gaia::OnServerTimeTick() { serverTime = serverTime.AddSeconds(1); }

void Gaia::SetupPopupError(engine::Element* go, std::function<void()> actionRetry) {
  const std::string title = Framework().hermes().GetStringOr("PLAYFAB_ERROR_TITLE", "Error");
  const std::string caption = Framework().hermes().GetStringOr("PLAYFAB_ERROR_RETRY", "Retry");
  popupError = go;
  if (go == nullptr) return;
  go->SetActive(false);
  auto* popup = go->GetComponent<PopupError>();
  if (popup == nullptr) return;
  if (popup->txtTitle != nullptr) popup->txtTitle->text = title;
  if (popup->btnRetry == nullptr) return;
  if (auto* label = popup->btnRetry->element()->GetComponentInChildren<engine::Text>()) label->text = caption;
  engine::Ref<engine::Element> target(go);
  popup->btnRetry->onClick.AddListener([target, actionRetry = std::move(actionRetry)] {
    if (target) target->SetActive(false);
    if (actionRetry) actionRetry();
  });
}

void Gaia::AddPopup(const std::string& key, PopupBase* popup) {
  if (popup == nullptr) return;
  popup->element()->SetActive(false);
  mapPopup[key] = popup;
}

void Gaia::ShowPopupError() {
  engine::Element* go = popupError.get();
  if (go == nullptr) return;
  if (auto* popup = go->GetComponent<PopupError>(); popup != nullptr && popup->txtDesc != nullptr) {
    popup->txtDesc->text = Framework().pandora().m_txtPopup;
  }
  go->SetActive(true);
  KeepBannerUnderPopups();
}

void Gaia::ClosePopupError() {
  if (engine::Element* go = popupError.get()) go->SetActive(false);
  KeepBannerUnderPopups();
}

bool Gaia::IsPopupErrorAppear() const {
  const engine::Element* go = popupError.get();
  return go != nullptr && go->activeSelf();
}

void Gaia::ClearPopups() { mapPopup.clear(); }

void Gaia::OpenPopup(const std::string& id) {
  if (mapPopup.empty()) return;
  auto it = mapPopup.find(id);
  engine::Ref<PopupBase> popup = it == mapPopup.end() ? nullptr : it->second;
  if (!popup) {
    // An unknown key forgets the current popup, without closing it.
    ForgetCurrentPopup();
    return;
  }
  // One current popup: a popup opened over another takes its place, and the back key with it.
  currentPopup = popup;
  m_popupBackKey = m_backKeys.Push(BackKeyStack::Layer::Popup, [this, popup] { return PopupBackKey(popup); });
  PlayButtonSound(Framework());
  currentPopupID = id;
  popup->OpenPopup();
  popup->element()->SetActive(true);
  KeepBannerUnderPopups();
}

void Gaia::ClosePopup() {
  PopupBase* popup = currentPopup.get();
  if (popup == nullptr) return;
  PlayButtonSound(Framework());
  popup->ClosePopup();
  popup->element()->SetActive(false);
  ForgetCurrentPopup();
  currentPopupID.clear();
  KeepBannerUnderPopups();
}

bool Gaia::IsAnyPopupOpen() const { return currentPopup.get() != nullptr; }

bool Gaia::IsPopupCanClose() const { return IsAnyPopupOpen() && currentPopup->isCanClose; }

bool Gaia::IsSpecificPopupOpen(const std::string& ID) const { return IsAnyPopupOpen() && currentPopupID == ID; }

void Gaia::AddLayoutStack(LayoutBase* layout) {
  if (layout != nullptr) layoutStack.push_back({layout->nameLayout, layout->isCanBack});
}

void Gaia::ResetLayoutStack() {
  if (layoutStack.empty()) return;
  layoutStack.clear();
  currentLayout.clear();
}

void Gaia::SetLayoutsException(const std::vector<std::string>& lst) { layoutsException = lst; }

// Removes both the top entry and the one below it, since the screen returned to pushes itself
// again when it shows. With [Home, Shop] and Shop allowing back, it returns "Home" and leaves the
// stack empty; Home's AddSceneStack then makes it [Home]. Keeping Home here would list it twice.
std::string Gaia::PopLayoutStack() {
  if (layoutStack.size() < 2) return {};
  const LayoutEntry top = layoutStack.back();
  layoutStack.pop_back();
  if (!top.isCanBack) return {};
  const LayoutEntry below = layoutStack.back();
  layoutStack.pop_back();
  return below.nameLayout;
}

void Gaia::GoToScene(const std::string& targetScene) {
  if (targetScene.empty()) return;
  // The popups and the current screen's name change with the screen, not before: a screen that
  // cannot be loaded leaves everything as it was.
  engine::Ref<Gaia> self(this);
  Framework().engine().LoadScene(targetScene, [self, targetScene] {
    if (!self) return;
    self->ClearPopups();
    self->currentLayout = targetScene;
  });
}

void Gaia::BackHandling() { GoToScene(PopLayoutStack()); }

void Gaia::OnButtonBackHandling() {
  PlayButtonSound(Framework());
  GoToScene(PopLayoutStack());
}

void Gaia::OnButtonChangeScene(const std::string& target) {
  PlayButtonSound(Framework());
  GoToScene(target);
}

void Gaia::BindSceneButton(engine::Button* button, const std::string& target, std::function<void()> beforeLeaving) {
  if (button == nullptr) return;
  if (!Framework().engine().screens().Has(target)) {
    button->interactable = false;
    return;
  }
  button->onClick.AddListener([gaia = engine::Ref<Gaia>(this), target, beforeLeaving = std::move(beforeLeaving)] {
    if (beforeLeaving) beforeLeaving();
    if (gaia) gaia->OnButtonChangeScene(target);
  });
}

void Gaia::OnApplicationPause(bool pause) {
  OnUploadServer(pause, false);
  DebugLog::Write(std::string("App Pause : ") + (pause ? "True" : "False"));
}

void Gaia::OnApplicationFocus(bool focus) {
  // Losing focus counts as going to the background, hence the inverted flag. If a pause follows
  // while the upload is in flight, the check on m_upload stops a second one.
  OnUploadServer(!focus, false);
  DebugLog::Write(std::string("App Focus : ") + (focus ? "True" : "False"));
}

void Gaia::OnApplicationQuit() { DebugLog::Write("App Quit"); }

void Gaia::OnUploadServer(bool val, bool ignoreCheckTimestamp) {
  AdsManager& ads = Framework().ads();
  const bool adsPlaying = ads.IsAdsPlaying();
  if (!val) {
    if (adsPlaying) ads.OnAdsResume();
    return;
  }
  if (adsPlaying) ads.OnAdsPause();
  const Pandora& pandora = Framework().pandora();
  if (!pandora.isUserLogged) return;
  if (m_accountSwitchRunning) {
    m_uploadAskedInSwitch = true;
    return;
  }
  if (!MaySendRecordTo(pandora)) return;
  if (!ignoreCheckTimestamp && b_firstLoadingDone) {
    Hestia& hestia = Framework().hestia();
    if (hestia.dataPlayer.TimeStamp() >= hestia.GetTimestamp()) return;
  }
  if (!m_upload.done()) return;
  StartCoroutine(UploadSaveDataPlayer());
}

bool Gaia::MaySendRecordTo(const Pandora& pandora) const {
  return m_recordOwner.empty() || m_recordOwner == pandora.SignedInPlayerId();
}

void Gaia::BeginAccountSwitch() {
  const Pandora& pandora = Framework().pandora();
  // The record in memory is the account's signed in now, unless an earlier switch left it
  // with another one's.
  if (m_recordOwner.empty()) m_recordOwner = pandora.SignedInPlayerId();
  m_accountSwitchRunning = true;
  m_uploadAskedInSwitch = false;
}

void Gaia::EndAccountSwitch(bool recordTaken) {
  if (!m_accountSwitchRunning) return;
  m_accountSwitchRunning = false;
  const bool asked = std::exchange(m_uploadAskedInSwitch, false);
  if (recordTaken) {
    // With the owner empty again, MaySendRecordTo accepts the account now signed in.
    m_recordOwner.clear();
    return;
  }
  // Made at Gaia's next step, not here: the switch may end as its screen is being destroyed.
  m_uploadAfterSwitch = asked;
}

engine::Task Gaia::UploadSaveDataPlayer() {
  Hestia& hestia = Framework().hestia();
  if (hestia.IsOffline() || !hestia.dataPlayer.JsonData().has_value()) co_return;
  Pandora& pandora = Framework().pandora();
  if (!pandora.playerPandora) co_return;
  m_upload = pandora.playerPandora->SavePlayerDataOnline();
  // Only this upload's own success marks the record as sent: after a failure the next pause
  // sends it again.
  const bool uploaded = co_await m_upload;
  if (!uploaded) co_return;
  hestia.UpdateTimestamp();
  hestia.dataPlayer.SetTimeStamp(Framework().clock().LocalNow());
  hestia.SaveDataPlayer();
}

}  // namespace vastion
