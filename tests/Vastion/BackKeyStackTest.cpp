// The stack of back-key handlers on its own: which handler the key goes to, whatever order the
// screen and its popups pushed theirs in, and the tokens that pop them.
#include "Vastion/Gaia/BackKeyStack.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace vastion {
namespace {

using Layer = BackKeyStack::Layer;

class BackKeyStackTest : public ::testing::Test {
 protected:
  // A handler that notes its name and uses the key when `uses`.
  BackKeyStack::Token Push(Layer layer, std::string name, bool uses = true) {
    return stack.Push(layer, [this, name, uses] {
      asked.push_back(name);
      return uses;
    });
  }
  BackKeyStack stack;
  std::vector<std::string> asked;
};

TEST_F(BackKeyStackTest, PopupsAnswerBeforeTheScreenTheNewestFirstInWhateverOrderTheyCame) {
  struct Case {
    const char* name;
    std::vector<std::pair<Layer, std::string>> pushed;
    std::string first;
  };
  const Case cases[] = {
      {"a screen alone", {{Layer::Screen, "board"}}, "board"},
      {"a popup over the screen", {{Layer::Screen, "board"}, {Layer::Popup, "pause"}}, "pause"},
      {"a popup shown before its screen's handler", {{Layer::Popup, "tutorial"}, {Layer::Screen, "board"}}, "tutorial"},
      {"two popups", {{Layer::Screen, "board"}, {Layer::Popup, "result"}, {Layer::Popup, "pause"}}, "pause"},
      {"a second screen's handler", {{Layer::Popup, "popup"}, {Layer::Screen, "old"}, {Layer::Screen, "new"}}, "popup"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    asked.clear();
    std::vector<BackKeyStack::Token> tokens;
    for (const auto& [layer, name] : c.pushed) tokens.push_back(Push(layer, name));
    EXPECT_TRUE(stack.Dispatch());
    EXPECT_EQ(asked, std::vector<std::string>{c.first}) << "asked once, and only the top";
  }
  EXPECT_EQ(stack.size(), 0u) << "every token popped its handler";
}

TEST_F(BackKeyStackTest, AHandlerThatDoesNotUseTheKeyPassesItDown) {
  const auto screen = Push(Layer::Screen, "screen");
  const auto below = Push(Layer::Popup, "below", false);
  const auto top = Push(Layer::Popup, "top", false);
  EXPECT_TRUE(stack.Dispatch());
  EXPECT_EQ(asked, (std::vector<std::string>{"top", "below", "screen"}));
}

TEST_F(BackKeyStackTest, WithNoHandlerOrNoneUsingItTheKeyIsLeftToTheCaller) {
  EXPECT_FALSE(stack.Dispatch());
  const auto passes = Push(Layer::Screen, "passes", false);
  EXPECT_FALSE(stack.Dispatch());
}

TEST_F(BackKeyStackTest, ATokenPopsItsOwnHandlerWhereverItIs) {
  auto screen = Push(Layer::Screen, "screen");
  auto lower = Push(Layer::Popup, "lower");
  auto upper = Push(Layer::Popup, "upper");
  lower.Reset();  // hidden while another popup is over it
  EXPECT_TRUE(stack.Dispatch());
  upper = BackKeyStack::Token();  // replaced: the old handler goes
  EXPECT_TRUE(stack.Dispatch());
  EXPECT_EQ(asked, (std::vector<std::string>{"upper", "screen"}));
  // Moved, a token still pops its handler once, from its new place.
  BackKeyStack::Token moved = std::move(screen);
  EXPECT_FALSE(static_cast<bool>(screen));
  EXPECT_TRUE(static_cast<bool>(moved));
  moved.Reset();
  EXPECT_EQ(stack.size(), 0u);
}

TEST_F(BackKeyStackTest, AHandlerMayPopItselfAndPushAnotherWhileItRuns) {
  std::optional<BackKeyStack::Token> self;
  BackKeyStack::Token pushed;
  const auto screen = Push(Layer::Screen, "screen");
  self.emplace(stack.Push(Layer::Popup, [&] {
    asked.push_back("closing");
    self.reset();
    pushed = Push(Layer::Popup, "opened");
    return true;
  }));
  EXPECT_TRUE(stack.Dispatch());
  EXPECT_TRUE(stack.Dispatch());
  EXPECT_EQ(asked, (std::vector<std::string>{"closing", "opened"}));
}

TEST_F(BackKeyStackTest, ATokenThatOutlivesItsStackDoesNothing) {
  BackKeyStack::Token token;
  {
    BackKeyStack gone;
    token = gone.Push(Layer::Screen, [] { return true; });
    EXPECT_TRUE(static_cast<bool>(token));
  }
  EXPECT_FALSE(static_cast<bool>(token));
  token.Reset();
}

}  // namespace
}  // namespace vastion
