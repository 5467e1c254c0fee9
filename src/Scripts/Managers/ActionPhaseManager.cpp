#include "Scripts/Managers/ActionPhaseManager.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "Engine/Core/Random.h"
#include "Scripts/Managers/SaveManager.h"
#include "Vastion/Hestia/Hestia.h"

namespace pairly {
namespace {

constexpr std::array<std::string_view, 4> FacePrefixes{"animal", "vege", "school", "party"};
constexpr int FacesPerSet = 16;
constexpr std::string_view FaceFolder = "cards/";
// The same faces told apart by shape and pattern as well as colour, for a player who chose them.
constexpr std::string_view DistinctFaceFolder = "cards_cb/";

std::string FacePath(const std::string& name) {
  const vastion::Hestia* hestia = vastion::Hestia::Instance();
  const bool distinct = hestia != nullptr && hestia->dataSettings.ColourBlindFaces();
  return std::string(distinct ? DistinctFaceFolder : FaceFolder) + name;
}

}  // namespace

std::vector<std::string> ActionPhaseManager::FaceNames() {
  std::vector<std::string> names;
  names.reserve(MaxPairs);
  for (int i = 0; i < MaxPairs; ++i) {
    names.push_back(std::string(FacePrefixes[static_cast<std::size_t>(i / FacesPerSet)]) +
                    std::to_string(i % FacesPerSet + 1));
  }
  return names;
}

std::optional<std::string> ActionPhaseManager::GetBackCard(EnumsGame::BackCardImage backCard) {
  return EnumsGame::ImagePath(backCard);
}

std::optional<std::string> ActionPhaseManager::GetBackground(EnumsGame::BackgroundAPImage background, bool isPreview) {
  return isPreview ? EnumsGame::PreviewPath(background) : EnumsGame::ImagePath(background);
}

void ActionPhaseManager::NewCards(int count) {
  const std::string back = GetBackCard(SaveManager::Instance()->playerData.BackCard()).value_or("");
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
  const std::array<std::string, 4> faces{FacePath("animal3"), FacePath("animal11"), FacePath("animal11"),
                                         FacePath("animal3")};
  for (std::size_t i = 0; i < cardsObject.size(); ++i) {
    cardsObject[i].frontCard = faces[i];
    cardsObject[i].pairNameCard = "card" + std::to_string(partner[i]);
  }
}

void ActionPhaseManager::CreateCards(int lvlPair) {
  listNamesFront = FaceNames();
  NewCards(2 * std::clamp(lvlPair, 0, MaxPairs));
}

void ActionPhaseManager::PairingCards(int lvlPair) {
  engine::Random& random = engine::Random::Shared();
  const int n = static_cast<int>(cardsObject.size());
  // More pairs than free cards would never find a free pair; more than the faces left would
  // take a face that is not there.
  const int pairs = std::min({lvlPair, n / 2, static_cast<int>(listNamesFront.size())});
  // Which positions have a partner, kept apart from the cards: the rejection loop below reads
  // it many thousands of times for a large board.
  std::vector<unsigned char> partnered(static_cast<std::size_t>(n), 0);
  for (int i = 0; i < n; ++i) partnered[static_cast<std::size_t>(i)] = !cardsObject[static_cast<std::size_t>(i)].pairNameCard.empty();
  auto hasPartner = [&partnered](int i) { return partnered[static_cast<std::size_t>(i)] != 0; };
  for (int made = 0; made < pairs; ++made) {
    int a = 0;
    int b = 0;
    // Rejection: draw two distinct positions until both are free.
    do {
      b = random.Range(0, n);
      do {
        a = random.Range(0, n);
      } while (a == b);
    } while (hasPartner(b) || hasPartner(a));
    partnered[static_cast<std::size_t>(a)] = 1;
    partnered[static_cast<std::size_t>(b)] = 1;
    Card& cardA = cardsObject[static_cast<std::size_t>(a)];
    Card& cardB = cardsObject[static_cast<std::size_t>(b)];
    cardB.pairNameCard = cardA.nameCard;
    cardA.pairNameCard = cardB.nameCard;

    const int k = random.Range(0, static_cast<int>(listNamesFront.size()));
    const auto face = listNamesFront.begin() + k;
    cardA.frontCard = FacePath(*face);
    cardB.frontCard = cardA.frontCard;
    listNamesFront.erase(face);
  }
}

}  // namespace pairly
