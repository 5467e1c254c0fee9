#include "Vastion/Hermes/Hermes.h"

#include "Engine/Core/Element.h"
#include "Vastion/Utils/DebugLog.h"

namespace vastion {
namespace {

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  // The search resumes after the inserted text, so a value that itself contains `from` is not
  // replaced again, which could otherwise loop forever.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// Lines end at "\n", "\r" or "\r\n"; a final terminator gives no extra line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(std::move(line));
      line.clear();
      // Takes "\r\n" as one terminator; otherwise the "\n" would add an empty line.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  if (!line.empty()) lines.push_back(std::move(line));
  return lines;
}

}  // namespace

void Hermes::Init(std::vector<engine::TextResource> list) {
  localizationList = std::move(list);
  // The pointer refers into the list just replaced, so it must not outlive it.
  selectedLanguage = nullptr;
  textTable.clear();
}

void Hermes::SetLocalizedChild(const engine::Component* control, const char* child, const std::string& key) const {
  if (control == nullptr) return;
  if (engine::Element* label = control->element()->Find(child)) SetLocalized(label->GetComponent<engine::Text>(), key);
}

std::string Hermes::ResourceName(Enums::Language lang) {
  switch (lang) {
    case Enums::Language::ENGLISH: return "bundlestring_en";
    case Enums::Language::INDONESIA: return "bundlestring_in";
    case Enums::Language::ITALY: return "bundlestring_it";
    case Enums::Language::SPAIN: return "bundlestring_sp";
  }
  return {};
}

void Hermes::SetLanguage(Enums::Language lang) {
  const std::string wanted = ResourceName(lang);
  for (const auto& resource : localizationList) {
    DebugLog::Write(resource.name);
    if (resource.name == wanted) {
      selectedLanguage = &resource;
      break;
    }
  }
  if (selectedLanguage == nullptr) return;
  LoadTable();
  onLanguageChanged.Invoke();
}

void Hermes::LoadTable() {
  textTable.clear();
  for (const std::string& line : Lines(selectedLanguage->text)) {
    const auto first = line.find('=');
    if (first == std::string::npos) continue;
    const auto second = line.find('=', first + 1);
    const std::string key = line.substr(0, first);
    // The text stops at a second "=": "A=B=C" has them at 1 and 3, giving key "A" and text "B".
    const std::string text = line.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    DebugLog::Write("key : " + key);
    DebugLog::Write("value : " + text);
    textTable.emplace(key, text);
  }
}

std::string Hermes::GetString(const std::string& ID) const {
  auto it = textTable.find(ID);
  return it == textTable.end() ? std::string() : it->second;
}

std::string Hermes::GetString(const std::string& ID, const std::string& value_1) const {
  std::string text = GetString(ID);
  ReplaceAll(text, "{0}", value_1);
  return text;
}

std::string Hermes::GetString(const std::string& ID, const std::string& value_1, const std::string& value_2) const {
  std::string text = GetString(ID, value_1);
  ReplaceAll(text, "{1}", value_2);
  return text;
}

std::string Hermes::GetPlural(const std::string& ID, long long count) const {
  const std::string one = count == 1 ? GetString(ID + "_ONE") : std::string();
  std::string text = one.empty() ? GetString(ID) : one;
  ReplaceAll(text, "{0}", std::to_string(count));
  return text;
}

}  // namespace vastion
