#pragma once
// The loading screen between the menus and the match board: it runs what must finish before the
// next screen shows (charging and dealing before a match, paying out and saving after it,
// linking or signing in to another account), then loads that screen in the background.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "Engine/Engine.h"
#include "Scripts/GameBehaviour.h"
#include "Vastion/Gaia/Base/LayoutBase.h"
#include "Vastion/Gaia/AccountSwitchHold.h"
#include "Vastion/Gaia/Base/PopupError.h"
#include "Vastion/Hestia/Base/DataCredential.h"
#include "Vastion/Pandora/PandoraRequest.h"
#include "Platform/Backend/BackendError.h"
#include "Scripts/EnumsGame.h"
#include "Scripts/Popups/PopupAccountSwitch.h"

namespace pairly {

class Loading : public GameScreen {
 public:
  std::shared_ptr<const engine::AsyncLoad> loadScene;
  // Why an account operation did not work, with the way back to the screen that asked for it.
  vastion::PopupError* popupAccountError = nullptr;
  // What to do instead, when the other side has no account yet or belongs to another one.
  PopupAccountSwitch* popupAccountSwitch = nullptr;

  // Hands an account operation (`type`: a link or a sign-in) to this screen: `chosen` is what
  // to link or sign in with. The credential the game signed in with is kept, to go back to
  // whenever the operation does not happen.
  static void StartAccountOperation(const GameContext& game, EnumsGame::LoadingType type, const vastion::DataCredential& chosen);

  void Awake() override;
  void Start() override;

  // Back to the device sign-in, and the popup that says why an account operation (`link`, or
  // a sign-in) failed: `reasonKey` and the service's `detail`, either may be empty.
  void ShowAccountFailure(bool link, const char* reasonKey, const std::string& detail);

 private:
  engine::Task Sequence();
  engine::Task ToActionPhase();
  engine::Task BackToMenu();
  engine::Task UnlockAllMissions();
  engine::Task ResetGame();
  // Starts the background load of `screen` (at most once per visit) and waits for it.
  engine::Task LoadInBackground(const char* screen);
  // Pays the reward of a won match through the server functions and counts the achievements.
  void PayOut(const class ActionPhaseManager& match) const;
  // A seasonal win: gold and trophies up to the running season's target; reaching it marks the
  // season's reward as waiting.
  void PayOutSeasonal(std::int32_t rewards) const;
  engine::Task SaveOnline();
  // The result's Retry or Next, once the finished match is paid: given to the match manager
  // when the energy it costs is there (true); otherwise the menu is told what is missing.
  bool TakeMatchAfterResult();

  // Links the signed-in account to the stored method (`link`), or signs in with it.
  engine::Task AccountOperation(bool link);
  // Sends the link or sign-in of the stored method as `m_account`; for the game services once
  // the platform has handed over its server auth code (`m_noAuthCode` when it did not in time).
  engine::Task SendAccountRequest(bool link);
  // Signed in: the account's balances, owned items and records replace the device's.
  engine::Task AccountTail();
  // The player said no to the other operation offered: nothing changed, back where they were.
  void CancelAccountOperation();
  // What the refusal of the request (`link` or a sign-in with `method`) lets the player do
  // instead: the question and its button's key; none when nothing else would help.
  struct Offer {
    std::string question;
    const char* goKey = nullptr;
  };
  std::optional<Offer> OfferInstead(bool link, const vastion::DataCredential& chosen) const;
  // Asks `offer` and waits for the answer, kept in `m_answer`.
  engine::Task Ask(Offer offer);
  void ReturnToCaller();
  vastion::PandoraRequest m_account;
  bool m_noAuthCode = false;
  // Why the last account request was refused, as the service said it.
  std::shared_ptr<std::optional<platform::BackendError>> m_refusal;
  std::optional<bool> m_answer;
  vastion::DataCredential m_credentialBefore;
  // From the account request until the account's record is in memory, or the operation ends.
  std::optional<vastion::AccountSwitchHold> m_accountSwitch;
};

}  // namespace pairly
