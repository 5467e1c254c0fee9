#include "Scripts/Layouts/About.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "Engine/App/Application.h"
#include "Engine/Engine.h"
#include "Engine/Layout/FieldBinder.h"
#include "Vastion/Gaia/Gaia.h"
#include "Vastion/GameSettings.h"
#include "Vastion/Hermes/Hermes.h"
#include "Vastion/Pandora/Pandora.h"

namespace pairly {
namespace {

// Each piece of the text after the line feeds that come before it.
struct Piece {
  int feeds;
  const char* key;
};

// In display order. The first feed ends the line before, so 1 starts the next line, 2 leaves one
// blank line between and 3 leaves two.
constexpr Piece Credits[] = {
    {3, "ABOUT_LICENSING"},
    {2, "ABOUT_IMAGE_TITLE"},          {1, "ABOUT_IMAGE_COPYRIGHT_TITLE"}, {1, "ABOUT_IMAGE_LINK"},
    {1, "ABOUT_IMAGE_COPYRIGHT_END"},  {2, "ABOUT_ART_TITLE"},            {1, "ABOUT_ART_COPYRIGHT_TITLE"},
    {1, "ABOUT_ART_COPYRIGHT"},        {2, "ABOUT_FONT_TITLE"},           {1, "ABOUT_FONT_COPYRIGHT"},
    {2, "ABOUT_SOUNDS_TITLE"},         {1, "ABOUT_SOUNDS_COPYRIGHT"},     {2, "ABOUT_WENDRIX_TITLE"},
    {1, "ABOUT_WENDRIX_COPYRIGHT_1"},  {1, "ABOUT_WENDRIX_COPYRIGHT_2"},  {1, "ABOUT_WENDRIX_COPYRIGHT_3"},
    {1, "ABOUT_WENDRIX_COPYRIGHT_4"},  {1, "ABOUT_WENDRIX_COPYRIGHT_5"},  {1, "ABOUT_WENDRIX_COPYRIGHT_6"},
    {1, "ABOUT_WENDRIX_COPYRIGHT_7"},  {1, "ABOUT_WENDRIX_COPYRIGHT_8"},
};

// A glyph's width as a part of the font size, taken wide so that a line is never thought
// shorter than it draws.
constexpr float GlyphWidth = 0.56f;
constexpr float LineHeight = 1.3f;


}  // namespace

void About::Awake() {
  engine::FieldBinder bind(*element(), "About");
  btnBack = bind.Get<engine::Button>("btnBack");
  aboutContent = bind.Get<engine::Text>("scroll/content/aboutContent");
  m_scroll = bind.Get<engine::ScrollList>("scroll");
  txtScrollHint = bind.Get<engine::Text>("txtScrollHint");
  Game().hermes().SetLocalized(txtScrollHint, "ABOUT_SCROLL_MORE");
  if (engine::Element* title = element()->Find("txtTitle")) {
    Game().hermes().SetLocalized(title->GetComponent<engine::Text>(), "SETTINGS_BTN_ABOUT");
  }
  FillTextContent();
  if (btnBack != nullptr) btnBack->onClick.AddListener([this] { Game().gaia().OnButtonBackHandling(); });
}

void About::Start() { AddSceneStack(true); }

void About::Update() {
  if (m_scroll == nullptr || txtScrollHint == nullptr) return;
  // Half a line short of the end counts as the end.
  const bool more = m_scroll->offset() + aboutContent->fontSize * 0.5f < m_scroll->MaxOffset();
  if (txtScrollHint->element()->activeSelf() != more) txtScrollHint->element()->SetActive(more);
}

void About::FillTextContent() {
  if (aboutContent == nullptr) return;
  aboutContent->text = ContentText(Game().pandora().SignedInPlayerId());
  FitHeight();
}

std::string About::ContentText(const std::string& playerId) const {
  const vastion::Hermes& hermes = Game().hermes();
  std::string text = "\n\n" + hermes.GetString("ABOUT_ZEMTORA");
  text += "\n\n" + hermes.GetString("ABOUT_VERSION", Game().engine().app().version);
  text += "\n\n\n" + hermes.GetString("ABOUT_SILO", vastion::GameSettings::PLAYFAB_ID_GAME);
  text += "\n" + hermes.GetString("ABOUT_PLAYER_ID", playerId);
  for (const Piece& piece : Credits) text += std::string(static_cast<std::size_t>(piece.feeds), '\n') + hermes.GetString(piece.key);
  return text + "\n\n\n";
}

// Estimates the wrapped lines instead of measuring them. With a box 600 wide and font size 20, a
// glyph takes 11.2 and 53 fit on a line; a line of 120 bytes then counts as 3 and adds 3 * 20 *
// 1.3 = 78 to the height.
void About::FitHeight() {
  engine::Element& box = *aboutContent->element();
  // At least one glyph per line, so a box narrower than a glyph does not lead to a division by
  // zero below.
  const float perLine = std::max(1.0f, std::floor(box.size.x / (aboutContent->fontSize * GlyphWidth)));
  float lines = 0;
  std::istringstream text(aboutContent->text);
  for (std::string line; std::getline(text, line);) {
    // An empty line still takes up a line, though its ceil is 0. size() counts bytes, so a
    // character of several bytes counts several times and the box errs towards too tall.
    lines += std::max(1.0f, std::ceil(static_cast<float>(line.size()) / perLine));
  }
  box.size.y = lines * aboutContent->fontSize * LineHeight;
}

}  // namespace pairly
