#pragma once
// What the player is told before an account operation: which account they play on, how it is
// reached, and what a switch to another account leaves behind and how to come back to it. The
// texts are built from plain facts, so that a table test can check them without a screen.
#include <cstdint>
#include <optional>
#include <string>

#include "Platform/Backend/AuthRecords.h"
#include "Vastion/Enums.h"

namespace pairly {

class GameContext;

class AccountNotice {
 public:
  // The account played now: its balances and its sign-ins.
  struct Account {
    std::int32_t gold = 0;
    std::int32_t energy = 0;
    std::string email;          // the linked e-mail address; empty: none
    bool gameServices = false;  // a game-services account is linked
    bool thisDevice = false;    // it is this device's own account
    bool known = false;         // the sign-ins above were read from the service
  };
  enum class Switch { ToEmail, ToGameServices, ToDevice };

  // The account now: balances from the wallet, sign-ins from the service's account record
  // (`info`, the one the options screen read), else what the stored credential tells.
  static Account Of(std::int32_t gold, std::int32_t energy, const std::optional<platform::AccountInfo>& info,
                    const std::string& deviceId, vastion::Enums::LoginMethod storedMethod);
  // The account now, from the running game.
  static Account Current(const GameContext& game);

  // What a switch to `to` means, what it leaves and how to come back to it.
  static std::string BeforeSwitch(const GameContext& game, Switch to, const Account& leaving);
  // How the account can be reached again once the player plays on another one.
  static std::string WayBack(const GameContext& game, const Account& leaving);
  // The options screen's line on which account the player plays on.
  static std::string PlayingOn(const GameContext& game, const Account& account, vastion::Enums::LoginMethod storedMethod);
};

}  // namespace pairly
