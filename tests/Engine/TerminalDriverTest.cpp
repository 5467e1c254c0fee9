// The terminal driver: each command on a small screen, its one-line errors, and whole scripts.
#include <gmock/gmock.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "Engine/EngineTestFixture.h"
#include "Engine/Headless/TerminalDriver.h"
#include "Engine/Time/Time.h"
#include "Engine/Ui/Button.h"
#include "Engine/Ui/Image.h"
#include "Engine/Ui/InputField.h"
#include "Engine/Ui/Slider.h"
#include "Engine/Ui/Text.h"

namespace enginetest {
namespace {

using engine::TerminalDriver;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Runs typed commands against a small game and checks three things: the returned outcome, the text
// written to out, and what the game itself noticed. The fixture registers two screens, shows Home
// and runs one frame, so a test starts with the controls in place. Run hands the driver a single
// line, while RunScript further down feeds it several. Listeners and the Probe on Home's root
// write plays, playedAt, backSeen and pauses, which is how a test tells that a command reached the
// game and not just that it reported success. Tables of printed output and of errors reuse the
// same screen.
class TerminalDriverTest : public EngineTest {
 protected:
  TerminalDriverTest() {
    // The names and positions here are part of the expected results below. Only btnCovered and
    // cover share a position, so moving another control under one of them would change which taps
    // succeed.
    RegisterScreen("Home", [this](engine::Element& root) {
      Place(root, "txtTitle", {0, 250}, {400, 60}).AddComponent<engine::Text>().text = "Pairly";
      engine::Element& play = AddButton(root, "btnPlay", {0, 0}, "Play");
      // playedAt holds the virtual time of the latest press. Home's update counts its one-second
      // delay from it, and the wait-screen test compares against it.
      play.GetComponent<engine::Button>()->onClick.AddListener([this] {
        ++plays;
        playedAt = engine::Time::time();
      });
      Place(root, "inputName", {0, -100}, {300, 50}).AddComponent<engine::InputField>();
      Place(root, "sldVolume", {0, -200}, {300, 30}).AddComponent<engine::Slider>();
      // Only the popup is switched off, not the button in it, so btnHidden is hidden through its
      // parent. The tree has to leave both out, while inspect still finds the button and marks it
      // hidden.
      engine::Element& popup = Place(root, "popup", {-400, 0}, {300, 300});
      AddButton(popup, "btnHidden", {0, 0}, "Hidden");
      popup.SetActive(false);
      AddButton(root, "btnCovered", {400, 200}, "Covered");
      // Added after btnCovered at the same position and larger than it (300 by 200 against 200 by
      // 80), with raycastTarget on, so it takes the press meant for the button.
      Place(root, "cover", {400, 200}, {300, 200}).AddComponent<engine::Image>().raycastTarget = true;

      auto& screen = root.AddComponent<Probe>();
      screen.onUpdate = [this](Probe&) {
        // The flag is kept once set, since later frames in which the key is no longer reported
        // would otherwise wipe out the sighting.
        backSeen = backSeen || engine->backKeyUp();
        // A second after Play was pressed, the next screen comes.
        if (plays > 0 && engine::Time::time() >= playedAt + 1 && engine->activeScene() == "Home") {
          // The check for Home in the condition keeps this from loading Next again on later
          // frames, as plays stays above zero.
          engine->LoadScene("Next");
        }
      };
      // Keeps the order as well as the values, so a test can tell on-then-off from the reverse.
      screen.onPause = [this](bool paused) { pauses.push_back(paused); };
    });
    // No builder is given: the tests need only the name of this screen to become the active one.
    RegisterScreen("Next", nullptr);
    // A manager as the game keeps them: a survivor with nothing to show.
    auto manager = std::make_unique<engine::Element>("Manager (Singleton)");
    // Needed so the manager outlives the change from Home to Next.
    manager->MarkDontDestroyOnLoad();
    // Gives inspect a component to list: the expected line is the element's name followed by
    // [Probe].
    manager->AddComponent<Probe>();
    // Ownership passes to the world here, so the local pointer is empty afterwards.
    engine->world().AttachRoot(std::move(manager));
    ShowScreen("Home");
    Frames(1);
  }

  // Returns the new child, which the parent keeps, so a caller can add a component in the same
  // expression.
  static engine::Element& Place(engine::Element& parent, const std::string& name, engine::Vec2 at, engine::Vec2 size) {
    engine::Element& element = parent.AddChild(name);
    element.localPosition = at;
    element.size = size;
    return element;
  }
  // The text sits in a child named label, not on the button. Home therefore has three elements of
  // that name (Play, Hidden and Covered), which the ambiguous-tap case counts, and the text
  // command has to look below btnPlay to print Play.
  static engine::Element& AddButton(engine::Element& parent, const std::string& name, engine::Vec2 at,
                                    const std::string& label) {
    engine::Element& button = Place(parent, name, at, {200, 80});
    button.AddComponent<engine::Button>();
    Place(button, "label", {0, 0}, {180, 60}).AddComponent<engine::Text>().text = label;
    return button;
  }

  TerminalDriver::Outcome Run(const std::string& line) { return driver.RunLine(line); }

  // Has to stay above driver: members are initialised in the order they are declared, and driver
  // is handed this stream.
  std::ostringstream out;
  TerminalDriver driver{*engine, out};
  int plays = 0;
  double playedAt = 0;
  bool backSeen = false;
  std::vector<bool> pauses;
};

// The same button is reached by its bare name and by its path from the screen. The second tap
// counts only because Home is still up, less than a second after the first.
TEST_F(TerminalDriverTest, TapPressesAndReleasesAtTheElementsCentre) {
  EXPECT_TRUE(Run("tap btnPlay").ok);
  EXPECT_EQ(plays, 1);
  EXPECT_TRUE(Run("tap Home/btnPlay").ok);
  EXPECT_EQ(plays, 2);
}

// A script saved with Windows line ends leaves a carriage return on each line. The two taps
// account for the two plays; the text command presses nothing.
TEST_F(TerminalDriverTest, TrailingBlanksAndLineEndsAreNotPartOfThePath) {
  EXPECT_TRUE(Run("tap btnPlay  ").ok);
  EXPECT_TRUE(Run("tap btnPlay\r").ok);
  EXPECT_TRUE(Run("text txtTitle \r").ok);
  EXPECT_EQ(plays, 2);
}

// backSeen is set only in the Probe's update, so the command has to run a frame by itself for the
// key to be noticed.
TEST_F(TerminalDriverTest, BackPressesTheBackKey) {
  EXPECT_TRUE(Run("back").ok);
  EXPECT_TRUE(backSeen);
}

// Only the first blank after the path separates; the one inside the name belongs to the text.
TEST_F(TerminalDriverTest, TypeEntersTheRestOfTheLine) {
  EXPECT_TRUE(Run("type inputName Ada Lovelace").ok);
  EXPECT_EQ(engine->world().Find("inputName")->GetComponent<engine::InputField>()->text(), "Ada Lovelace");
}

TEST_F(TerminalDriverTest, SlideMovesTheSlider) {
  EXPECT_TRUE(Run("slide sldVolume 0.4").ok);
  EXPECT_FLOAT_EQ(engine->world().Find("sldVolume")->GetComponent<engine::Slider>()->value(), 0.4f);
}

TEST_F(TerminalDriverTest, FramesAndAdvanceRunTheGame) {
  const auto frames = engine->frameCount();
  EXPECT_TRUE(Run("frames 3").ok);
  EXPECT_EQ(engine->frameCount(), frames + 3);
  const double before = engine->time();
  EXPECT_TRUE(Run("advance 2").ok);
  EXPECT_GE(engine->time() - before, 2 - 1e-9);
  // Time moves in whole frames, so advance may overshoot, but by less than one frame. The small
  // allowance in the lower bound covers rounding in the summed frame lengths.
  EXPECT_LT(engine->time() - before, 2 + TerminalDriver::FrameSeconds);
}

TEST_F(TerminalDriverTest, WaitScreenRunsUntilTheScreenShows) {
  EXPECT_TRUE(Run("tap btnPlay").ok);
  // The tap alone doesn't change the screen. The wait must run frames until Home's update sees
  // that a second has passed and loads Next.
  EXPECT_TRUE(Run("wait-screen Next").ok);
  EXPECT_EQ(engine->activeScene(), "Next");
  EXPECT_GE(engine->time(), playedAt + 1);
}

TEST_F(TerminalDriverTest, WaitScreenGivesUpAfterItsBoundOfVirtualTime) {
  const double before = engine->time();
  const auto outcome = Run("wait-screen Never");
  EXPECT_FALSE(outcome.ok);
  // The bound appears as text here and as WaitBoundSeconds below, so changing the constant means
  // changing this message too.
  EXPECT_THAT(outcome.error, HasSubstr("wait-screen Never: not reached within 120 s"));
  EXPECT_GE(engine->time() - before, TerminalDriver::WaitBoundSeconds - 1e-6);
  EXPECT_LT(engine->time() - before, TerminalDriver::WaitBoundSeconds + 1);
}

TEST_F(TerminalDriverTest, WaitPopupAsksTheGameWhetherThePopupIsOpen) {
  // The answer turns true only once virtual time reaches 5 seconds, so the command has to ask
  // again as frames go by. For popupNever it stays false, and the wait has to give up.
  driver.popupOpen = [](const std::string& key) { return key == "popupRate" && engine::Time::time() >= 5; };
  EXPECT_TRUE(Run("wait-popup popupRate").ok);
  EXPECT_GE(engine->time(), 5);
  EXPECT_FALSE(Run("wait-popup popupNever").ok);
}

// One command and what its output must and must not contain. Both lists hold substrings, so a case
// needn't spell out the whole output.
struct PrintCase {
  const char* name;
  const char* line;
  std::vector<std::string> shows;
  std::vector<std::string> hides;
};

class TerminalPrintTest : public TerminalDriverTest, public ::testing::WithParamInterface<PrintCase> {};

TEST_P(TerminalPrintTest, PrintsWhatThePlayerSees) {
  // Stops at a failed command, since the checks for absent text would pass on empty output.
  ASSERT_TRUE(Run(GetParam().line).ok);
  for (const auto& shown : GetParam().shows) EXPECT_THAT(out.str(), HasSubstr(shown));
  for (const auto& hidden : GetParam().hides) EXPECT_THAT(out.str(), Not(HasSubstr(hidden)));
}

// Line ends and leading blanks in the expected text are deliberate: the tree indents by two blanks
// a level, so label under btnPlay has four. Slider values print with two decimals. The manager's
// name contains a blank, so inspect must take the rest of the line as its path.
INSTANTIATE_TEST_SUITE_P(
    Terminal, TerminalPrintTest,
    ::testing::Values(
        PrintCase{"Screen", "screen", {"Home\n"}, {}},
        PrintCase{"Text", "text txtTitle", {"Pairly\n"}, {}},
        PrintCase{"TextOfAButtonsLabel", "text btnPlay", {"Play\n"}, {}},
        PrintCase{"Tree",
                  "tree",
                  {"Home\n", "  txtTitle text=\"Pairly\"\n", "  btnPlay\n    label text=\"Play\"\n",
                   "  sldVolume value=\"0.00\"\n", "  inputName input=\"\"\n"},
                  {"popup", "btnHidden", "Manager (Singleton)"}},
        PrintCase{"Inspect", "inspect sldVolume", {"Home/sldVolume [Slider] value=\"0.00\"\n"}, {}},
        PrintCase{"InspectABareManager", "inspect Manager (Singleton)", {"Manager (Singleton) [Probe]\n"}, {}},
        PrintCase{"InspectHidden", "inspect btnHidden", {"Home/popup/btnHidden (hidden) [Button]\n"}, {}}),
    CaseName());

// A hold (the pause after a server call): the game stands still, the busy indicator shows, and
// taps made meanwhile are dropped rather than landing late.
TEST_F(TerminalDriverTest, WhileTheGameIsHeldTapsAreDroppedAndTheTreeShowsTheBusyIndicator) {
  engine->Hold(2);
  // A dropped tap still counts as a command that ran, so a script isn't stopped by it.
  ASSERT_TRUE(Run("tap btnPlay").ok);
  ASSERT_TRUE(Run("tree").ok);
  EXPECT_THAT(out.str(), HasSubstr("busyIndicator\n  dot0\n"));
  ASSERT_TRUE(Run("advance 2").ok);
  // Checked after the hold is over, because a tap that had merely been queued would show up by
  // now.
  EXPECT_EQ(plays, 0);

  // The stream collects the output of every command, so the busy indicator from the first tree
  // would still be found without this.
  out.str("");
  ASSERT_TRUE(Run("tree").ok);
  EXPECT_THAT(out.str(), Not(HasSubstr("busyIndicator")));
  ASSERT_TRUE(Run("tap btnPlay").ok);
  EXPECT_EQ(plays, 1);
}

TEST_F(TerminalDriverTest, PauseAndFocusNotifyTheGame) {
  EXPECT_TRUE(Run("pause on").ok);
  EXPECT_TRUE(Run("pause off").ok);
  EXPECT_TRUE(Run("focus off").ok);
  // Exactly two entries: losing focus is accepted as a command but doesn't count as a pause.
  EXPECT_THAT(pauses, ElementsAre(true, false));
}

// Quitting is a success with its own flag, so the script loop can stop without reporting an error,
// and the engine is told as well.
TEST_F(TerminalDriverTest, QuitEndsTheRun) {
  const auto outcome = Run("quit");
  EXPECT_TRUE(outcome.ok);
  EXPECT_TRUE(outcome.quit);
  EXPECT_TRUE(engine->quitRequested());
}

TEST_F(TerminalDriverTest, BlankAndCommentLinesDoNothing) {
  const auto frames = engine->frameCount();
  for (const char* line : {"", "   ", "# tap btnPlay"}) EXPECT_TRUE(Run(line).ok) << line;
  // Not even a frame may pass, or adding a comment to a script would shift the timing of the
  // commands after it.
  EXPECT_EQ(engine->frameCount(), frames);
  EXPECT_EQ(plays, 0);
}

struct ErrorCase {
  const char* name;
  const char* line;
  // A substring of the expected error, so a case can name just the part that matters.
  const char* says;
};

class TerminalErrorTest : public TerminalDriverTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(TerminalErrorTest, FailsWithAOneLineReason) {
  const auto outcome = Run(GetParam().line);
  EXPECT_FALSE(outcome.ok);
  EXPECT_THAT(outcome.error, HasSubstr(GetParam().says));
  EXPECT_EQ(outcome.error.find('\n'), std::string::npos) << outcome.error;
  // A refused command must not press Play on the way, as a tap on the wrong element might.
  EXPECT_EQ(plays, 0);
}

// Tapping label finds three elements because the one in the hidden popup counts too. The popup
// case relies on popupOpen being left unset. The limits are checked apart from the syntax:
// 2147483647 is a valid whole number but above 216000 frames.
INSTANTIATE_TEST_SUITE_P(
    Terminal, TerminalErrorTest,
    ::testing::Values(
        ErrorCase{"TapMissing", "tap nothing", "tap: no element matches \"nothing\""},
        ErrorCase{"TapAmbiguous", "tap label", "\"label\" names 3 elements"},
        ErrorCase{"TapHidden", "tap btnHidden", "\"btnHidden\" is hidden"},
        ErrorCase{"TapCovered", "tap btnCovered", "covered by \"Home/cover\""},
        ErrorCase{"TapNoControl", "tap txtTitle", "does not take presses"},
        ErrorCase{"TapWithoutPath", "tap", "usage: tap PATH"},
        ErrorCase{"TypeIntoAButton", "type btnPlay hello", "is not an input field"},
        ErrorCase{"TypeWithoutText", "type inputName", "usage: type PATH TEXT"},
        ErrorCase{"SlideNotANumber", "slide sldVolume loud", "\"loud\" is not a number"},
        ErrorCase{"SlideAButton", "slide btnPlay 0.5", "is not a slider"},
        ErrorCase{"FramesNegative", "frames -1", "is not a whole number"},
        ErrorCase{"FramesFraction", "frames 2.5", "is not a whole number"},
        ErrorCase{"FramesWord", "frames some", "is not a whole number"},
        ErrorCase{"FramesTooMany", "frames 1e12", "frames: \"1e12\""},
        ErrorCase{"AdvanceWord", "advance soon", "is not a number of seconds"},
        ErrorCase{"AdvanceNegative", "advance -3", "is not a number of seconds"},
        ErrorCase{"FramesForEver", "frames 2147483647", "is more than 216000 frames at a time"},
        ErrorCase{"AdvanceForEver", "advance 1e12", "is more than 3600 seconds at a time"},
        ErrorCase{"WaitPopupUnknownToTheGame", "wait-popup popupRate", "knows no popups"},
        ErrorCase{"UnknownCommand", "dance", "unknown command \"dance\""},
        ErrorCase{"TextMissing", "text nothing", "text: no element matches"},
        ErrorCase{"TextNone", "text sldVolume", "shows no text"},
        ErrorCase{"InspectMissing", "inspect nothing", "inspect: no element matches"},
        ErrorCase{"PauseWithoutState", "pause maybe", "usage: pause on|off"}),
    CaseName());

// What the driver echoes back is the player's own input: a huge line must not come back whole,
// and control characters in it must not reach the terminal as they are.
TEST_F(TerminalDriverTest, EchoedInputIsCutShortAndItsControlCharactersEscaped) {
  const std::string huge(1 << 20, 'Z');
  // Each line makes a different part too long: the path of a tap, the command word itself (no
  // blank follows dance), a slider value and the path of a text command.
  for (const std::string& line : {"tap " + huge, "dance" + huge, "slide sldVolume " + huge, "text " + huge}) {
    const auto outcome = Run(line);
    EXPECT_FALSE(outcome.ok);
    EXPECT_LT(outcome.error.size(), 400u) << line.substr(0, 20);
    EXPECT_THAT(outcome.error, HasSubstr("Z\u2026"));
    // The size limit above leaves room for the message around the echo; this one holds the echo
    // itself to its limit.
    EXPECT_LE(std::count(outcome.error.begin(), outcome.error.end(), 'Z'), TerminalDriver::EchoedCharacters);
  }
  const auto outcome = Run("tap btn\x1b[2J\x07\x7fPlay");
  EXPECT_FALSE(outcome.ok);
  EXPECT_THAT(outcome.error, HasSubstr("btn\\x1b[2J\\x07\\x7fPlay"));
  // The cast matters where char is signed: the bytes of a character such as the ellipsis would be
  // negative there and pass for control characters.
  for (const char c : outcome.error) EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 || c == 0x7f) << outcome.error;
  // A cut never leaves half a character behind.
  const auto accented = Run("tap " + std::string(TerminalDriver::EchoedCharacters - 1, 'x') + "\xc3\xa9\xc3\xa9");
  // The accented letter takes two bytes, and with one place left after the x's only its first byte
  // would fit. The whole letter is dropped, and the ellipsis follows the last x directly.
  EXPECT_THAT(accented.error, HasSubstr(std::string(TerminalDriver::EchoedCharacters - 1, 'x') + "\u2026"));
}

class TerminalScriptTest : public TerminalDriverTest {
 protected:
  // Runs the script from memory and returns the driver's status. Standard error is captured just
  // around the run, and errors is replaced on each call.
  int RunScript(const std::string& script, bool stopOnError) {
    std::istringstream in(script);
    ::testing::internal::CaptureStderr();
    const int status = driver.Run(in, stopOnError, false);
    errors = ::testing::internal::GetCapturedStderr();
    return status;
  }
  std::string errors;
};

TEST_F(TerminalScriptTest, AScriptStopsAtItsFirstFailureWithStatusOne) {
  EXPECT_EQ(RunScript("frames 1\ntap nothing\ntap btnPlay\n", true), 1);
  EXPECT_EQ(errors, "error: line 2: tap: no element matches \"nothing\"\n");
  EXPECT_EQ(plays, 0);
}

TEST_F(TerminalScriptTest, AScriptThatRunsThroughEndsWithStatusZero) {
  // Comments and empty lines pass through without stopping a script that ends at its first
  // failure.
  EXPECT_EQ(RunScript("# a short game\nframes 1\n\ntap btnPlay\nwait-screen Next\n", true), 0);
  EXPECT_EQ(errors, "");
  EXPECT_EQ(engine->activeScene(), "Next");
}

TEST_F(TerminalScriptTest, InteractivelyAFailureIsReportedAndTheRunGoesOn) {
  // With stopOnError off, the failure goes to out, without a line number, and the status is still
  // zero.
  EXPECT_EQ(RunScript("tap nothing\ntap btnPlay\n", false), 0);
  EXPECT_THAT(out.str(), HasSubstr("error: tap: no element matches \"nothing\"\n"));
  EXPECT_EQ(plays, 1);
}

TEST_F(TerminalScriptTest, QuitEndsTheScript) {
  // The second tap comes after quit and must not run, yet the status is that of a complete script.
  EXPECT_EQ(RunScript("tap btnPlay\nquit\ntap btnPlay\n", true), 0);
  EXPECT_EQ(plays, 1);
}

}  // namespace
}  // namespace enginetest
