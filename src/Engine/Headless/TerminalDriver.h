#pragma once
// The terminal driver: plays the game without a display, from a script file or from a person
// at the terminal, and prints what a player would see.
//
//   tap PATH            press and release at the element's centre, as a finger would
//   back                the device back key
//   enter               the Enter key: the focused control, or the main button on top
//   type PATH TEXT      type TEXT into an input field
//   slide PATH VALUE    move a slider to VALUE (0..1)
//   frames N            run N frames (at most MostFrames)
//   advance SECONDS     run frames until SECONDS of game time have passed (at most an hour)
//   wait-screen NAME    run frames until the screen NAME shows (bounded), and one more so that
//                       it has started
//   wait-popup KEY      run frames until the popup KEY is open (bounded)
//   tree                what a player sees: the shown elements that show a picture, a text
//                       or a control, or hold one (bare holders such as managers are left out)
//   screen | text PATH | inspect PATH (any element, hidden or bare)
//   pause on|off, focus on|off   application notifications
//   quit
#include <cstddef>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace engine {

class Engine;
class Element;

class TerminalDriver {
 public:
  static constexpr double FrameSeconds = 1.0 / 60.0;
  static constexpr double WaitBoundSeconds = 120.0;
  // One command runs at most an hour of game time, so that a mistyped number ends with an
  // error instead of a run that never ends: `advance` up to 3600 seconds, `frames` up to as
  // many frames (216000).
  static constexpr double MostAdvanceSeconds = 3600.0;
  static constexpr int MostFrames = static_cast<int>(MostAdvanceSeconds / FrameSeconds + 0.5);
  // Input shown back in a message is cut after this many characters (then "…").
  static constexpr std::size_t EchoedCharacters = 200;

  struct Outcome {
    bool ok = true;
    bool quit = false;
    std::string error;
  };

  TerminalDriver(Engine& engine, std::ostream& out);

  // Tells whether the popup under a key is open (the navigation layer knows popups).
  std::function<bool(const std::string&)> popupOpen;
  // Runs one command line; blank lines and lines starting with '#' do nothing.
  Outcome RunLine(const std::string& line);
  // Runs every line. With `stopOnError` the first failing line ends the run: exit status 1.
  int Run(std::istream& in, bool stopOnError, bool prompt);

  void PrintTree() const;

 private:
  Outcome Tap(const std::string& path);
  Outcome TypeText(const std::string& path, const std::string& text);
  Outcome SlideTo(const std::string& path, const std::string& value);
  Outcome Inspect(const std::string& path) const;
  Outcome PrintText(const std::string& path) const;
  Outcome RunUntil(const std::function<bool()>& done, const std::string& what, double bound);
  Outcome Frames(const std::string& count);
  Outcome Advance(const std::string& seconds);
  // The element a path names, or a reason why there is none.
  Element* Resolve(const std::string& path, std::string& error) const;
  void RunFrames(int count);

  Engine& m_engine;
  std::ostream& m_out;
};

}  // namespace engine
