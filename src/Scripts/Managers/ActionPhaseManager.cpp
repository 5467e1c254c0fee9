#include "Scripts/Managers/ActionPhaseManager.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "Deal/Board.h"
#include "Engine/Core/Random.h"
#include "Scripts/Managers/SaveManager.h"
#include "Vastion/Hestia/Hestia.h"

namespace pairly {
namespace {

constexpr std::string_view FaceFolder = "cards/";
// The same faces told apart by shape and pattern as well as colour, for a player who chose them.
constexpr std::string_view DistinctFaceFolder = "cards_cb/";

std::string FacePath(const GameContext& game, const std::string& name) {
  const bool distinct = game.hestia().dataSettings.ColourBlindFaces();
  return std::string(distinct ? DistinctFaceFolder : FaceFolder) + name;
}

}  // namespace

std::vector<std::string> ActionPhaseManager::FaceNames() { return deal::Board::FaceNames(); }

std::optional<std::string> ActionPhaseManager::GetBackCard(EnumsGame::BackCardImage backCard) {
  return EnumsGame::ImagePath(backCard);
}

std::optional<std::string> ActionPhaseManager::GetBackground(EnumsGame::BackgroundAPImage background, bool isPreview) {
  return isPreview ? EnumsGame::PreviewPath(background) : EnumsGame::ImagePath(background);
}

void ActionPhaseManager::NewCards(int count) {
  const std::string back = GetBackCard(Game().save().playerData.BackCard()).value_or("");
  // A fresh vector each deal: the cards are new, and the board copies them before the next.
  cardsObject = std::vector<Card>(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    Card& card = cardsObject[static_cast<std::size_t>(i)];
    card.backCard = back;
    card.nameCard = "card" + std::to_string(i);
  }
}

void ActionPhaseManager::TutorialStuff() {
  NewCards(4);
  // Slots 0 and 3 pair on one face, 1 and 2 on the other: the same easy board every time.
  constexpr std::array<int, 4> partner{3, 2, 1, 0};
  const std::array<std::string, 4> faces{FacePath(Game(), "animal3"), FacePath(Game(), "animal11"), FacePath(Game(), "animal11"),
                                         FacePath(Game(), "animal3")};
  for (std::size_t i = 0; i < cardsObject.size(); ++i) {
    cardsObject[i].frontCard = faces[i];
    cardsObject[i].pairNameCard = "card" + std::to_string(partner[i]);
  }
}

void ActionPhaseManager::CreateCards(int lvlPair) {
  NewCards(2 * std::clamp(lvlPair, 0, MaxPairs));
}

void ActionPhaseManager::PairingCards(int lvlPair) { PairingCards(lvlPair, Game().random()); }

void ActionPhaseManager::PairingCards(int lvlPair, deal::Random& random) {
  // The plain deal the service replays a daily challenge on: the same seed, the same board.
  const deal::Board board = deal::Board::Deal(static_cast<int>(cardsObject.size()) / 2, lvlPair, random);
  const std::vector<std::string> faces = FaceNames();
  for (int i = 0; i < board.size(); ++i) {
    const int partner = board.Partner(i);
    if (partner < 0) continue;
    Card& card = cardsObject[static_cast<std::size_t>(i)];
    card.pairNameCard = cardsObject[static_cast<std::size_t>(partner)].nameCard;
    card.frontCard = FacePath(Game(), faces[static_cast<std::size_t>(board.Face(i))]);
  }
}

}  // namespace pairly
