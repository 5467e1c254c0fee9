#pragma once
// The localization table: the interface texts of the chosen language, by key.
//
// A language resource holds one `KEY=TEXT` per line. A line without "=" carries no entry and
// is skipped; when a key repeats, its first line wins. Both are content faults that the
// content tests catch before shipping; at run time they never stop the game.
#include <string>
#include <unordered_map>
#include <vector>

#include "Engine/Core/Component.h"
#include "Engine/Resources/TextResource.h"
#include "Engine/Ui/Event.h"
#include "Engine/Ui/Text.h"
#include "Vastion/Enums.h"
#include "Vastion/Context.h"

namespace vastion {

class Hermes : public ContextBehaviour {
 public:
  void Init(std::vector<engine::TextResource> list);
  void SetLanguage(Enums::Language lang);
  // After a language's table has loaded: what the game shows outside its own screens (the web
  // page's turn-the-phone notice) follows the language.
  engine::Event<> onLanguageChanged;
  std::string GetString(const std::string& ID) const;
  std::string GetString(const std::string& ID, const std::string& value_1) const;
  std::string GetString(const std::string& ID, const std::string& value_1, const std::string& value_2) const;
  // A text that counts `count` things, with "{0}" = the count: the key's "_ONE" form for one
  // thing where the language has one ("buy 1 item"), the key itself otherwise.
  std::string GetPlural(const std::string& ID, long long count) const;

  // For texts that must never show empty: the text for `ID`, or `fallback` when the table has
  // none (the error popup's "Error" and "Retry", the backend failure texts).
  std::string GetStringOr(const std::string& ID, const char* fallback) const {
    std::string text = GetString(ID);
    return text.empty() ? std::string(fallback) : text;
  }

  // Puts the current language's text for `key` into `text`; nothing when there is no text (a
  // layout without that element).
  void SetLocalized(engine::Text* text, const std::string& key) const {
    if (text != nullptr) text->text = GetString(key);
  }
  // The same for the text of `control`'s child element named `child` (a button's caption).
  void SetLocalizedChild(const engine::Component* control, const char* child, const std::string& key) const;

  // The resource name of a language ("bundlestring_en"); empty for an unknown value.
  static std::string ResourceName(Enums::Language lang);

 private:
  void LoadTable();

  std::unordered_map<std::string, std::string> textTable;
  std::vector<engine::TextResource> localizationList;
  const engine::TextResource* selectedLanguage = nullptr;
};

}  // namespace vastion
