#pragma once
// What the next match is — its kind, its mission, the reward a win pays — and the deal of its
// cards: what passes between the screens around a match. The loading screen (or first loading,
// for the tutorial) deals; the match board copies the dealt cards into its slots when it is
// created, plays them by the rules of Deal/Match.h, and leaves the outcome and the reward here
// for the loading screen's payout.
//
// The deal is the plain one of Deal/Board.h, drawn only from the engine's shared random
// generator, so a seeded run deals the same board every time, and the service replays taps on
// the board a seed deals.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Deal/Board.h"
#include "Scripts/Base/Card.h"
#include "Scripts/Base/Mission.h"
#include "Scripts/EnumsGame.h"
#include "Scripts/GameBehaviour.h"

namespace pairly {

class ActionPhaseManager : public GameBehaviour<> {
 public:
  // Distinct faces there are: four sets of sixteen.
  static constexpr int MaxPairs = deal::Board::MaxPairs;

  EnumsGame::GameType gameType = EnumsGame::GameType::TUTORIAL_GAME;
  EnumsGame::ResultMatch resultMatchCampaign = EnumsGame::ResultMatch::NONE;
  // A row of the player's missions (campaign), or a mission carrying only the pair count.
  Mission selectedMission;
  // Gold (and, in a seasonal match, trophies) a win pays; 0 after payout.
  std::int32_t rewards = 0;

  void Init() {}
  // The fixed four-card board of the tutorial.
  void TutorialStuff();
  // 2 × lvlPair face-down cards without partners, and the full list of faces.
  void CreateCards(int lvlPair);
  // Pairs the cards at random and gives each pair a face. Counts beyond the cards made, or
  // beyond the 64 faces, are cut down to what there is instead of failing.
  void PairingCards(int lvlPair);
  // The same from a generator of the caller's (the daily challenge's seed), not the shared one.
  void PairingCards(int lvlPair, deal::Random& random);

  // The image path of a card back; none for values without one.
  static std::optional<std::string> GetBackCard(EnumsGame::BackCardImage backCard);
  // The image path of a background (its preview with "_prev"); none for values without one.
  static std::optional<std::string> GetBackground(EnumsGame::BackgroundAPImage background, bool isPreview);

  // The dealt cards, in board order.
  const std::vector<Card>& GetCardsObject() const { return cardsObject; }

  // The 64 face names in deal order: "animal1" … "animal16", "vege1" …, "school1" …, "party1" ….
  static std::vector<std::string> FaceNames();

 private:
  // `count` new face-down cards with the player's selected card back.
  void NewCards(int count);

  std::vector<Card> cardsObject;
};

}  // namespace pairly
