#include "Engine/Headless/TerminalDriver.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <iostream>
#include <limits>
#include <sstream>
#include <string_view>

#include "Engine/Engine.h"
#include "Engine/Ui/Image.h"
#include "Engine/Ui/InputField.h"
#include "Engine/Ui/Selectable.h"
#include "Engine/Ui/Text.h"
#include <optional>
#include "Engine/Ui/Slider.h"

namespace engine {
namespace {

// Gives at most `most` words, the last of which holds the whole rest of the line with its inner
// blanks. With 3, "type Form/Name  Ann Lee " gives "type", "Form/Name" and "Ann Lee"; with 2, the
// second word would be "Form/Name  Ann Lee".
std::vector<std::string> SplitWords(const std::string& line, std::size_t most) {
  std::vector<std::string> words;
  std::istringstream in(line);
  std::string word;
  while (words.size() + 1 < most && in >> word) words.push_back(word);
  std::string rest;
  std::getline(in >> std::ws, rest);
  // Trailing blanks and a script's CR line ends are no part of a path or a text.
  rest.erase(std::find_if_not(rest.rbegin(), rest.rend(), [](unsigned char c) { return std::isspace(c) != 0; }).base(),
             rest.end());
  // An empty rest is not pushed, so RunLine can tell a missing argument by the number of words.
  if (!rest.empty()) words.push_back(rest);
  return words;
}

TerminalDriver::Outcome Fail(std::string error) { return {false, false, std::move(error)}; }

// Input echoed in a message: cut to a readable length, and with its control characters
// escaped, so that no line of input can move the cursor, clear the screen or change the
// terminal's state when it is shown back.
std::string Shown(std::string_view input) {
  static constexpr char Hex[] = "0123456789abcdef";
  // The limit counts bytes, not letters, which is why the cut can fall inside a UTF-8 character.
  std::size_t kept = std::min(input.size(), TerminalDriver::EchoedCharacters);
  // Never half a character: back up to the start of the one the cut falls in.
  while (kept < input.size() && kept > 0 && (static_cast<unsigned char>(input[kept]) & 0xC0) == 0x80) --kept;
  std::string shown;
  for (std::size_t i = 0; i < kept; ++i) {
    const auto c = static_cast<unsigned char>(input[i]);
    // Control bytes become a backslash, an x and two hex digits: 0x1b is shown as \x1b. Bytes from
    // 0x80 up pass unchanged, which keeps multi-byte UTF-8 text readable.
    if (c < 0x20 || c == 0x7f) {
      shown += "\\x";
      shown += Hex[c >> 4];
      shown += Hex[c & 0xf];
    } else {
      shown += static_cast<char>(c);
    }
  }
  // An input of exactly EchoedCharacters bytes is shown whole and gets no mark.
  if (kept < input.size()) shown += "\u2026";
  return shown;
}

std::string Quote(std::string_view input) { return "\"" + Shown(input) + "\""; }

// Takes a text only when all of it is one finite number. The `ptr == end` test refuses "5s", and
// isfinite refuses "inf" and "nan", which from_chars accepts. An empty text or a leading blank or
// plus sign fails too.
bool ParseDouble(const std::string& text, double& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && ptr == end && std::isfinite(value);
}

// Builds the part of a line that follows an element's name. With `everything`, as for `inspect`,
// it starts with the component types, such as [Image,Button], and lists all that the components
// tell; without it, as for `tree`, only what they call visible.
std::string Describe(const Element& element, bool everything) {
  Description pairs;
  std::string kinds;
  for (const auto& component : element.components()) {
    if (everything) {
      component->DescribeAll(pairs);
      kinds += (kinds.empty() ? "" : ",") + component->TypeName();
    } else {
      component->DescribeVisible(pairs);
    }
  }
  std::string line = everything && !kinds.empty() ? " [" + kinds + "]" : "";
  // The arrow keys' focus shows where a player at a keyboard is.
  if (Engine::HasCurrent() && Engine::Current().keyboardFocus().IsFocused(element)) pairs.emplace_back("focused", "true");
  for (const auto& [key, value] : pairs) line += " " + key + "=\"" + value + "\"";
  return line;
}

// Whether a player sees anything of a shown element: a picture or panel, a text or a control of
// its own or of a shown descendant. Managers, sound holders and other bare holders show
// nothing, and `tree` leaves them out (`inspect` still reaches them).
bool ShowsSomething(const Element& element) {
  // The element's own flag is enough here: the walk comes down from the roots and stops at the
  // first hidden element, so whatever is below a hidden parent is not reached.
  if (!element.activeSelf()) return false;
  if (element.GetComponent<Image>() || element.GetComponent<Text>() || element.GetComponent<Selectable>()) return true;
  return std::any_of(element.children().begin(), element.children().end(),
                     [](const auto& child) { return ShowsSomething(*child); });
}

// Parents come before their children, indented by two blanks a level. An element that shows
// nothing ends its branch, while a bare holder with a shown button below it is printed, so the
// indentation still mirrors the tree.
void PrintVisible(std::ostream& out, const Element& element, int depth) {
  if (!ShowsSomething(element)) return;
  out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << element.name() << Describe(element, false) << '\n';
  for (const auto& child : element.children()) PrintVisible(out, *child, depth + 1);
}

}  // namespace

// Both are kept as references, so the engine and the stream must outlive the driver.
TerminalDriver::TerminalDriver(Engine& engine, std::ostream& out) : m_engine(engine), m_out(out) {}

// The quit request is tested before each frame, so no further frame runs once the game has asked
// to quit, even in the middle of a long count.
void TerminalDriver::RunFrames(int count) {
  for (int i = 0; i < count && !m_engine.quitRequested(); ++i) m_engine.RunFrame(FrameSeconds);
}

// Returns null with `error` filled in when the path gives no single element. FindAll runs only
// after Find has failed, to tell a path that matches nothing from one that matches several.
// Callers put their command's name before the text.
Element* TerminalDriver::Resolve(const std::string& path, std::string& error) const {
  if (Element* element = m_engine.world().Find(path)) return element;
  const auto matches = m_engine.world().FindAll(path);
  error = matches.empty() ? "no element matches " + Quote(path)
                          : Quote(path) + " names " + std::to_string(matches.size()) + " elements; give more of its path";
  return nullptr;
}

// Refuses to tap what a finger could not reach. An element outside the current view of the player,
// because it or a parent is hidden, fails before the hit test, which gives the clearer message.
TerminalDriver::Outcome TerminalDriver::Tap(const std::string& path) {
  std::string error;
  Element* element = Resolve(path, error);
  if (element == nullptr) return Fail("tap: " + error);
  if (!element->activeInHierarchy()) return Fail("tap: " + Quote(path) + " is hidden");
  const Rect rect = element->WorldRect();
  const Vec2 centre{rect.xMin + rect.width / 2, rect.yMin + rect.height / 2};
  // HitTest answers with the control that owns the part it hit. The path of a picture inside a
  // button therefore fails here, with the button named as the cover; the path to tap is the
  // button's own.
  Element* top = PointerRouter::HitTest(m_engine.world(), centre);
  if (top != element) {
    return Fail("tap: " + Quote(path) + " is covered by " + Quote(top ? top->Path() : std::string("nothing")) +
                " or does not take presses");
  }
  // Down and Up go in as a pair at the same point and in this order, since PointerRouter makes a
  // click only of a release on the element that was pressed.
  m_engine.QueuePointer({PointerPhase::Down, centre});
  m_engine.QueuePointer({PointerPhase::Up, centre});
  RunFrames(1);
  return {};
}

// Needs an InputField on the named element itself; one on a child is not looked for.
TerminalDriver::Outcome TerminalDriver::TypeText(const std::string& path, const std::string& text) {
  std::string error;
  Element* element = Resolve(path, error);
  if (element == nullptr) return Fail("type: " + error);
  auto* field = element->GetComponent<InputField>();
  if (field == nullptr) return Fail("type: " + Quote(path) + " is not an input field");
  if (!field->CanInteract()) return Fail("type: " + Quote(path) + " cannot be typed into now");
  // The queued action runs later, inside the frame, when the field may already be gone. The Ref is
  // tested at that moment, where a plain pointer could dangle; the text is captured by value.
  Ref<InputField> target(field);
  m_engine.QueueInput([target, text] {
    if (target) target->Type(text);
  });
  RunFrames(1);
  return {};
}

// VALUE reaches Slide in the slider's own units, the same ones PointerRouter::Drag passes: on a
// slider from 0 to 10, the middle is 5, not 0.5.
TerminalDriver::Outcome TerminalDriver::SlideTo(const std::string& path, const std::string& text) {
  std::string error;
  Element* element = Resolve(path, error);
  if (element == nullptr) return Fail("slide: " + error);
  auto* slider = element->GetComponent<Slider>();
  double value = 0;
  if (slider == nullptr) return Fail("slide: " + Quote(path) + " is not a slider");
  // The number is checked before the slider's state, so a mistyped value is reported as such even
  // when the slider cannot be moved.
  if (!ParseDouble(text, value)) return Fail("slide: " + Quote(text) + " is not a number");
  if (!slider->CanInteract()) return Fail("slide: " + Quote(path) + " cannot be moved now");
  Ref<Slider> target(slider);
  m_engine.QueueInput([target, value] {
    if (target) target->Slide(static_cast<float>(value));
  });
  RunFrames(1);
  return {};
}

// Unlike the input commands, it does not mind a hidden element, only marks it, and it runs no
// frame, so looking does not change the game.
TerminalDriver::Outcome TerminalDriver::Inspect(const std::string& path) const {
  std::string error;
  Element* element = Resolve(path, error);
  if (element == nullptr) return Fail("inspect: " + error);
  m_out << element->Path() << (element->activeInHierarchy() ? "" : " (hidden)") << Describe(*element, true) << '\n';
  return {};
}

TerminalDriver::Outcome TerminalDriver::PrintText(const std::string& path) const {
  std::string error;
  Element* element = Resolve(path, error);
  if (element == nullptr) return Fail("text: " + error);
  // The search goes into the children, so the path of a button can be given to read the caption
  // inside it.
  const auto* text = element->GetComponentInChildren<Text>();
  if (text == nullptr) return Fail("text: " + Quote(path) + " shows no text");
  m_out << text->text << '\n';
  return {};
}

// Tests `done` before each frame, so a condition that already holds succeeds without running one,
// and one met by the very last frame still counts. `bound` is game time added to the current time:
// 120 s is about 7200 frames of 1/60 s, however fast they run.
TerminalDriver::Outcome TerminalDriver::RunUntil(const std::function<bool()>& done, const std::string& what,
                                                 double bound) {
  const double until = m_engine.time() + bound;
  while (!done()) {
    if (m_engine.time() >= until) return Fail(what + ": not reached within " + std::to_string(static_cast<int>(bound)) + " s");
    if (m_engine.quitRequested()) return Fail(what + ": the game quit");
    m_engine.RunFrame(FrameSeconds);
  }
  return {};
}

TerminalDriver::Outcome TerminalDriver::Frames(const std::string& count) {
  // Read as a double so that a huge count such as "1e12" is still understood and gets the message
  // about the limit. "1e3" counts as 1000, while "2.5" and "-1" are refused.
  double frames = 0;
  if (!ParseDouble(count, frames) || frames < 0 || frames != std::floor(frames)) {
    return Fail("frames: " + Quote(count) + " is not a whole number");
  }
  if (frames > MostFrames) {
    return Fail("frames: " + Quote(count) + " is more than " + std::to_string(MostFrames) + " frames at a time");
  }
  // The limit above keeps the value within int, so the cast loses nothing.
  RunFrames(static_cast<int>(frames));
  return {};
}

// Runs whole frames until the time is reached, so a part of a frame is rounded up: 0.02 s takes
// two frames of 1/60 s, and 0 takes none.
TerminalDriver::Outcome TerminalDriver::Advance(const std::string& seconds) {
  double value = 0;
  if (!ParseDouble(seconds, value) || value < 0) return Fail("advance: " + Quote(seconds) + " is not a number of seconds");
  if (value > MostAdvanceSeconds) {
    return Fail("advance: " + Quote(seconds) + " is more than " + std::to_string(static_cast<int>(MostAdvanceSeconds)) +
                " seconds at a time");
  }
  // The tiny margin in the loop absorbs rounding in the summed frame times. Without it, 1 s could
  // end a hair short after 60 frames and run a 61st.
  const double until = m_engine.time() + value;
  while (m_engine.time() + 1e-9 < until && !m_engine.quitRequested()) m_engine.RunFrame(FrameSeconds);
  return {};
}

void TerminalDriver::PrintTree() const {
  for (const auto& root : m_engine.world().roots()) PrintVisible(m_out, *root, 0);
}

TerminalDriver::Outcome TerminalDriver::RunLine(const std::string& line) {
  const auto words = SplitWords(line, 3);
  if (words.empty() || words[0][0] == '#') return {};
  const std::string& command = words[0];
  auto argument = [&](std::size_t i) { return i < words.size() ? words[i] : std::string(); };
  auto needs = [&](std::size_t count, const char* usage) -> std::optional<Outcome> {
    if (words.size() < count + 1) return Fail(std::string("usage: ") + usage);
    return std::nullopt;
  };

  if (command == "tap") {
    if (auto usage = needs(1, "tap PATH")) return *usage;
    return Tap(SplitWords(line, 2)[1]);
  }
  if (command == "back") {
    m_engine.PressBackKey();
    RunFrames(1);
    return {};
  }
  if (command == "enter") {
    // The Enter key: the focused control, or the main button of what is on top.
    m_engine.keyboardFocus().Press(m_engine);
    RunFrames(1);
    return {};
  }
  if (command == "type") {
    if (auto usage = needs(2, "type PATH TEXT")) return *usage;
    return TypeText(words[1], words[2]);
  }
  if (command == "slide") {
    if (auto usage = needs(2, "slide PATH VALUE")) return *usage;
    return SlideTo(words[1], words[2]);
  }
  if (command == "frames") {
    if (auto usage = needs(1, "frames N")) return *usage;
    return Frames(argument(1));
  }
  if (command == "advance") {
    if (auto usage = needs(1, "advance SECONDS")) return *usage;
    return Advance(argument(1));
  }
  if (command == "wait-screen") {
    if (auto usage = needs(1, "wait-screen NAME")) return *usage;
    const std::string name = argument(1);
    Outcome outcome = RunUntil([&] { return m_engine.activeScene() == name; }, "wait-screen " + Shown(name), WaitBoundSeconds);
    // A screen is put in place at the end of a frame and shows (its Start runs) in the next:
    // the wait ends when the player sees it.
    if (outcome.ok) RunFrames(1);
    return outcome;
  }
  if (command == "wait-popup") {
    if (auto usage = needs(1, "wait-popup KEY")) return *usage;
    if (!popupOpen) return Fail("wait-popup: this game knows no popups");
    const std::string key = argument(1);
    return RunUntil([&] { return popupOpen(key); }, "wait-popup " + Shown(key), WaitBoundSeconds);
  }
  if (command == "tree") {
    PrintTree();
    return {};
  }
  if (command == "screen") {
    m_out << m_engine.activeScene() << '\n';
    return {};
  }
  if (command == "text") {
    if (auto usage = needs(1, "text PATH")) return *usage;
    return PrintText(SplitWords(line, 2)[1]);
  }
  if (command == "inspect") {
    if (auto usage = needs(1, "inspect PATH")) return *usage;
    return Inspect(SplitWords(line, 2)[1]);
  }
  if (command == "pause" || command == "focus") {
    const std::string state = argument(1);
    if (state != "on" && state != "off") return Fail("usage: " + Shown(command) + " on|off");
    if (command == "pause") {
      m_engine.NotifyPause(state == "on");
    } else {
      m_engine.NotifyFocus(state == "on");
    }
    RunFrames(1);
    return {};
  }
  if (command == "quit") {
    m_engine.NotifyQuit();
    return {true, true, {}};
  }
  return Fail("unknown command " + Quote(command) + " (tap, back, enter, type, slide, frames, advance, wait-screen, "
              "wait-popup, tree, screen, text, inspect, pause, focus, quit)");
}

// Returns 1 only when a line fails under `stopOnError`. The end of the input, the `quit` command
// and a game that quits by itself all give 0.
int TerminalDriver::Run(std::istream& in, bool stopOnError, bool prompt) {
  std::string line;
  int lineNumber = 0;
  // Tested before the read, so that a person whose game has just quit is not asked for one more
  // line.
  while (!m_engine.quitRequested()) {
    // The prompt has no line end, so without the flush it could stay in the buffer while the
    // driver waits for input.
    if (prompt) m_out << "> " << std::flush;
    if (!std::getline(in, line)) break;
    // Blank and comment lines count too, so the number in an error matches the script in an
    // editor.
    ++lineNumber;
    const Outcome outcome = RunLine(line);
    if (!outcome.ok) {
      if (stopOnError) {
        std::cerr << "error: line " << lineNumber << ": " << outcome.error << '\n';
        return 1;
      }
      // Without `stopOnError` the message goes to the same stream as the other output, in order
      // with it, and the next line is read.
      m_out << "error: " << outcome.error << '\n';
    }
    if (outcome.quit) break;
  }
  return 0;
}

}  // namespace engine
