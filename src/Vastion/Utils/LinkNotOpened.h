#pragma once
// Telling the player of a link the device could not open (no browser, no mail program, no store
// app): a line on the screen that says what failed and gives the address to use by hand.
//
//   LinkNotOpened::Listen(*this, [this](const std::string& url) { LinkNotOpened::Show(hermes, text, url); });
#include <functional>
#include <string>

#include "Engine/Core/Component.h"
#include "Engine/Ui/Text.h"
#include "Vastion/Context.h"

namespace vastion {

class Hermes;

class LinkNotOpened {
 public:
  // The line for `url`: an e-mail link gives the e-mail address alone, a store link the store's
  // address, any other the page's address.
  static std::string Message(const Hermes& hermes, const std::string& url);
  // Puts the line for `url` on `text` and shows it.
  static void Show(const Hermes& hermes, engine::Text* text, const std::string& url);
  // `told` hears, in a coming frame, of every link the engine could not open from now on, for
  // as long as `owner` lives.
  static void Listen(const ContextBehaviour& owner, std::function<void(const std::string& url)> told);
};

}  // namespace vastion
