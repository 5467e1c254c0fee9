/*
 * Builds a tree of elements from JSON layout files. LoadScreen and LoadPrefab read a file and hand
 * it to Build, which merges in a prefab if the node includes one, creates the element, adds its
 * components and then calls itself for the children. Behaviours come from the current engine's
 * registry, so an engine must be current when a layout names one. Bad input ends the load with a
 * LayoutError, and the part of the tree built so far is freed by its unique_ptr.
 */
#include "Engine/Layout/LayoutLoader.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "Engine/App/Application.h"
#include "Engine/Audio/AudioSource.h"
#include "Engine/Engine.h"
#include "Engine/Layout/LayoutResources.h"
#include "Engine/Ui/Button.h"
#include "Engine/Ui/Grid.h"
#include "Engine/Ui/Image.h"
#include "Engine/Ui/InputField.h"
#include "Engine/Ui/ScrollList.h"
#include "Engine/Ui/Slider.h"
#include "Engine/Ui/Stack.h"
#include "Engine/Ui/Text.h"
#include "Engine/Ui/Toggle.h"

namespace engine {
namespace {

using nlohmann::json;

json ReadJsonFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw LayoutError("layout file not found: " + path);
  // The last two arguments turn parse exceptions off and allow comments in the file. A syntax
  // error then comes back as a discarded value, which the next line turns into a LayoutError with
  // the path.
  json document = json::parse(in, nullptr, false, true);
  if (document.is_discarded()) throw LayoutError("layout file is not valid JSON: " + path);
  return document;
}

// Only a missing key gives the fallback. A pair that is too short or holds no numbers throws a
// json exception, which Build reports with the element's name.
Vec2 ReadVec2(const json& node, const char* key, Vec2 fallback) {
  if (!node.contains(key)) return fallback;
  const json& pair = node.at(key);
  return Vec2{pair.at(0).get<float>(), pair.at(1).get<float>()};
}

// "#RRGGBB" or "#RRGGBBAA".
Color ReadColor(const json& node, const char* key, Color fallback) {
  if (!node.contains(key)) return fallback;
  const std::string text = node.at(key).get<std::string>();
  // Checked whole: stoul alone would take "+1", " 1" or "5Z" as numbers.
  const bool hex = std::all_of(text.begin() + (text.empty() ? 0 : 1), text.end(),
                               [](unsigned char c) { return std::isxdigit(c) != 0; });
  // The length is tested first, so text[0] is read only when there is a character.
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#' || !hex) {
    throw LayoutError("colour must be #RRGGBB or #RRGGBBAA: " + text);
  }
  // Each channel is two hex digits starting at `at`: "#FF8000" gives 255, 128 and 0, and alpha 255
  // because the text has only seven characters.
  auto channel = [&](std::size_t at) { return static_cast<unsigned char>(std::stoul(text.substr(at, 2), nullptr, 16)); };
  return Color{channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : static_cast<unsigned char>(255)};
}

TextAlign ReadAlign(const json& node) {
  const std::string align = node.value("align", "center");
  if (align == "left") return TextAlign::Left;
  if (align == "right") return TextAlign::Right;
  // Any other word is taken as centred rather than refused, unlike the keys read with ReadChoice.
  return TextAlign::Center;
}

// One of `names`, or a layout error naming the key and the choices.
template <class T>
T ReadChoice(const json& spec, const char* key, const std::vector<std::pair<std::string, T>>& names, T fallback) {
  if (!spec.contains(key)) return fallback;
  const std::string given = spec.at(key).get<std::string>();
  // Collected while searching, so the list is complete when nothing matched: "axis must be
  // horizontal|vertical: diagonal".
  std::string choices;
  for (const auto& [name, value] : names) {
    if (name == given) return value;
    choices += (choices.empty() ? "" : "|") + name;
  }
  throw LayoutError(std::string(key) + " must be " + choices + ": " + given);
}

float ReadNonNegative(const json& spec, const char* key, float fallback) {
  const float value = spec.value(key, fallback);
  if (value < 0) throw LayoutError(std::string(key) + " must not be negative");
  return value;
}

// An input field's limit in characters: a whole number from 0 (no limit) up; anything else is a
// layout error rather than a number cut into range.
std::size_t CharacterLimit(const json& spec) {
  const auto found = spec.find("limit");
  if (found == spec.end()) return 0;
  // The parser marks whole numbers without a minus sign as unsigned, so -1, 5.0 and "5" all fail
  // here.
  if (!found->is_number_unsigned()) throw LayoutError("limit must be a whole number, 0 or more");
  return found->get<std::size_t>();
}

void MakeContainer(Element& element, const json& node) {
  // Tested before anything is added, as both would place the same children.
  if (node.contains("grid") && node.contains("stack")) throw LayoutError("a grid or a stack, not both");
  if (node.contains("grid")) {
    const json& spec = node.at("grid");
    auto& grid = element.AddComponent<Grid>();
    // The component's own default is the fallback, so a key left out of the file keeps the value
    // set in the Grid class. The stack's keys work the same way.
    grid.spacing = ReadNonNegative(spec, "spacing", grid.spacing);
    grid.padding = ReadNonNegative(spec, "padding", grid.padding);
  }
  if (node.contains("stack")) {
    const json& spec = node.at("stack");
    const std::vector<std::pair<std::string, StackAlign>> places{
        {"start", StackAlign::Start}, {"center", StackAlign::Center}, {"end", StackAlign::End}};
    auto& stack = element.AddComponent<Stack>();
    stack.axis = ReadChoice<StackAxis>(spec, "axis", {{"horizontal", StackAxis::Horizontal}, {"vertical", StackAxis::Vertical}},
                                       stack.axis);
    stack.spacing = ReadNonNegative(spec, "spacing", stack.spacing);
    stack.padding = ReadNonNegative(spec, "padding", stack.padding);
    stack.justify = ReadChoice(spec, "justify", places, stack.justify);
    stack.align = ReadChoice(spec, "align", places, stack.align);
  }
}

// "grid" or "stack": the element arranges its shown children.
void AddContainer(Element& element, const json& node, const std::string& source) {
  if (!node.contains("grid") && !node.contains("stack")) return;
  // MakeContainer's errors name only the key, so the file and the element are put in front here.
  // Json exceptions pass through to Build, which adds the same details itself.
  try {
    MakeContainer(element, node);
  } catch (const LayoutError& error) {
    throw LayoutError(source + ": element \"" + element.name() + "\": " + error.what());
  }
}

// Adds a component for each key the node has. The behaviour comes last, when the element's other
// components are in place. Build adopts the children only after this returns, so a behaviour
// cannot find them while it is being added.
void AddComponents(Element& element, const json& node, const std::string& source) {
  if (node.contains("image")) {
    const json& spec = node.at("image");
    auto& image = element.AddComponent<Image>();
    image.path = spec.value("path", "");
    image.color = ReadColor(spec, "color", image.color);
    image.cornerRadius = spec.value("radius", 0.0f);
    image.raycastTarget = spec.value("raycast", false);
    image.fillAmount = spec.value("fill", 1.0f);
  }
  if (node.contains("text")) {
    const json& spec = node.at("text");
    auto& text = element.AddComponent<Text>();
    text.text = spec.value("value", "");
    text.fontSize = spec.value("size", text.fontSize);
    text.bold = spec.value("bold", false);
    text.color = ReadColor(spec, "color", text.color);
    text.align = ReadAlign(spec);
  }
  if (node.contains("button")) {
    element.AddComponent<Button>().interactable = node.at("button").value("interactable", true);
  }
  if (node.contains("toggle")) {
    auto& toggle = element.AddComponent<Toggle>();
    // Set without a notification, because a starting state from the file is not a change made by
    // the player. The slider's value is set likewise.
    toggle.SetIsOnWithoutNotify(node.at("toggle").value("isOn", false));
  }
  if (node.contains("slider")) {
    const json& spec = node.at("slider");
    auto& slider = element.AddComponent<Slider>();
    // The range goes in before the value, so the slider already has its final limits when the
    // value arrives.
    slider.minValue = spec.value("min", 0.0f);
    slider.maxValue = spec.value("max", 1.0f);
    slider.interactable = spec.value("interactable", true);
    slider.SetValueWithoutNotify(spec.value("value", 0.0f));
  }
  if (node.contains("input")) {
    const json& spec = node.at("input");
    auto& field = element.AddComponent<InputField>();
    field.placeholder = spec.value("placeholder", "");
    field.characterLimit = CharacterLimit(spec);
    // Unknown words fall back to the standard content, with no error.
    const std::string content = spec.value("content", "standard");
    field.contentType = content == "password" ? InputContent::Password
                        : content == "email"  ? InputContent::Email
                                              : InputContent::Standard;
  }
  if (node.contains("scroll")) {
    element.AddComponent<ScrollList>().axis =
        node.at("scroll").value("axis", "vertical") == "horizontal" ? ScrollAxis::Horizontal : ScrollAxis::Vertical;
  }
  AddContainer(element, node, source);
  if (node.contains("audio")) {
    const json& spec = node.at("audio");
    auto& audio = element.AddComponent<AudioSource>();
    audio.clip = spec.value("clip", "");
    audio.loop = spec.value("loop", false);
  }
  if (node.contains("resources")) {
    auto& resources = element.AddComponent<LayoutResources>();
    // A single text becomes a list of one, so readers of `entries` deal with lists only: "hit":
    // "a" is stored as {"a"}.
    for (const auto& [field, value] : node.at("resources").items()) {
      resources.entries[field] = value.is_array() ? value.get<std::vector<std::string>>()
                                                  : std::vector<std::string>{value.get<std::string>()};
    }
  }
  if (node.contains("behaviour")) {
    const std::string name = node.at("behaviour").get<std::string>();
    if (!Engine::Current().behaviours().Add(name, element)) {
      throw LayoutError(source + ": element \"" + element.name() + "\" names unknown behaviour \"" + name + "\"");
    }
  }
}

// The prefabs being included, innermost last, so that a prefab including itself (directly or
// through others) is a layout error rather than an endless recursion.
class PrefabInclusion {
 public:
  // The test comes before the push. When it throws, the object was never built and its destructor
  // does not run, so the list must still be as it was. If A includes B and B includes A, the list
  // holds A and B when the second A is refused.
  PrefabInclusion(const std::string& prefab, const std::string& source) {
    auto& open = Open();
    if (std::find(open.begin(), open.end(), prefab) != open.end()) {
      throw LayoutError(source + ": prefab \"" + prefab + "\" includes itself");
    }
    open.push_back(prefab);
  }
  // A copy would take a second name off the list when destroyed.
  PrefabInclusion(const PrefabInclusion&) = delete;
  PrefabInclusion& operator=(const PrefabInclusion&) = delete;
  // Removing the last name is right because the objects live on the stack of nested Build calls
  // and end in reverse order.
  ~PrefabInclusion() { Open().pop_back(); }

 private:
  static std::vector<std::string>& Open() {
    // One list per thread, so layouts loaded on different threads do not see each other's open
    // prefabs.
    thread_local std::vector<std::string> open;
    return open;
  }
};

std::string PrefabName(const json& node, const std::string& source) {
  // Checked by hand because this runs before Build's try block, where a json exception would leave
  // without being turned into a LayoutError.
  if (!node.at("prefab").is_string()) throw LayoutError(source + ": a prefab include does not name its prefab");
  return node.at("prefab").get<std::string>();
}

// Values of the including node win over the prefab's own.
json MergePrefab(const json& node, const std::string& prefab) {
  // The merge goes one level deep: a key given by the including node replaces the prefab's whole
  // value. A node with "text": {"value": "OK"} thus loses the size and colour in the prefab's
  // "text", and "children" replaces all of the prefab's children.
  json merged = ReadJsonFile(Application::contentPath() + "/layouts/prefabs/" + prefab + ".json");
  for (const auto& [key, value] : node.items()) {
    if (key != "prefab") merged[key] = value;
  }
  return merged;
}

}  // namespace

std::unique_ptr<Element> LayoutLoader::Build(const json& given, const std::string& source) {
  // Lives until Build returns, so the prefab stays on the list while the children are built, which
  // is where an inclusion of itself would turn up. Two siblings may use the same prefab, as the
  // first has left the list by then.
  std::optional<PrefabInclusion> inclusion;
  std::string prefab;
  if (given.contains("prefab")) {
    prefab = PrefabName(given, source);
    inclusion.emplace(prefab, source);
  }
  const json node = inclusion ? MergePrefab(given, prefab) : given;
  // Checked after the merge, so an including node may leave the name to its prefab.
  if (!node.contains("name")) throw LayoutError(source + ": an element has no name");
  if (!node.at("name").is_string()) {
    throw LayoutError(source + ": an element's name is not a text: " + node.at("name").dump());
  }
  auto element = std::make_unique<Element>(node.at("name").get<std::string>());
  try {
    element->localPosition = ReadVec2(node, "pos", {});
    element->size = ReadVec2(node, "size", {});
    element->pivot = ReadVec2(node, "pivot", {0.5f, 0.5f});
    element->SetActive(node.value("active", true));
    AddComponents(*element, node, source);
    if (node.contains("children")) {
      // File order becomes child order, which HitTest uses to decide what lies on top. A json
      // error in a child has already become a LayoutError inside its own Build, so the catch below
      // does not wrap it again and the message names the innermost element.
      for (const json& child : node.at("children")) element->AdoptChild(Build(child, source));
    }
  } catch (const json::exception& error) {
    throw LayoutError(source + ": element \"" + element->name() + "\": " + error.what());
  }
  return element;
}

std::unique_ptr<Element> LayoutLoader::LoadScreen(const std::string& name) {
  const std::string path = Application::contentPath() + "/layouts/" + name + ".json";
  // Messages carry this short name of the file instead of the full content path.
  auto root = Build(ReadJsonFile(path), "layouts/" + name + ".json");
  root->SetName(name);  // the screen's root carries the screen name, whatever the file says
  return root;
}

// The root keeps the name from the file, unlike a screen's. The prefab's own name is not put on
// the inclusion list here, so one that includes itself is caught one level further down.
std::unique_ptr<Element> LayoutLoader::LoadPrefab(const std::string& name) {
  return Build(ReadJsonFile(Application::contentPath() + "/layouts/prefabs/" + name + ".json"), "prefabs/" + name);
}

}  // namespace engine
