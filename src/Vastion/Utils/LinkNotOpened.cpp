#include "Vastion/Utils/LinkNotOpened.h"

#include <string_view>

#include "Engine/Core/Element.h"
#include "Engine/Core/Ref.h"
#include "Engine/Engine.h"
#include "Vastion/Hermes/Hermes.h"

namespace vastion {
namespace {

constexpr std::string_view MailScheme = "mailto:";
constexpr std::string_view StoreScheme = "market:";

}  // namespace

std::string LinkNotOpened::Message(const Hermes& hermes, const std::string& url) {
  if (url.starts_with(MailScheme)) {
    // The subject and the body are no use to someone writing by hand.
    const std::string address = url.substr(MailScheme.size(), url.find('?') - MailScheme.size());
    return hermes.GetString("EMAIL_NOT_OPENED") + "\n" + address;
  }
  const char* key = url.starts_with(StoreScheme) ? "STORE_NOT_OPENED" : "LINK_NOT_OPENED";
  return hermes.GetString(key) + "\n" + url;
}

void LinkNotOpened::Show(const Hermes& hermes, engine::Text* text, const std::string& url) {
  if (text == nullptr) return;
  text->text = Message(hermes, url);
  text->element()->SetActive(true);
}

void LinkNotOpened::Listen(const ContextBehaviour& owner, std::function<void(const std::string& url)> told) {
  owner.Framework().engine().onUrlNotOpened.AddListenerWhile(
      [owner = engine::Ref<const engine::Component>(&owner)] { return static_cast<bool>(owner); }, std::move(told));
}

}  // namespace vastion
