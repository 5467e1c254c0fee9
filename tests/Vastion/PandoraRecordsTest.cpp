/*
 * Feeds JSON text to the event list and update configuration readers and checks the records that
 * come out. Both readers return an optional, which is empty when the text is not a JSON object,
 * while flaws inside an object cost only the field or list entry concerned. The event list is also
 * written back with ToJson and read again, so its reader and writer have to agree.
 */
#include <gtest/gtest.h>

#include "Vastion/Pandora/Base/EventJson.h"
#include "Vastion/Pandora/Base/UpdateJson.h"

namespace vastion {
namespace {

using Enums::EventsType;

TEST(EventJson, ReadsTheExampleEvents) {
  const auto events = EventJson::FromJson(R"({"listEvents":[
      {"eventType":1,"rewardTLE":3000,"pairTLE":12,"missionCapsSeasonal":0,"eventStart":"10","eventEnd":"15",
       "title":"Gold rush","description":""},
      {"eventType":6,"rewardTLE":0,"pairTLE":0,"missionCapsSeasonal":100000,"eventStart":"20,10","eventEnd":"5,11",
       "title":"","description":""}]})");
  ASSERT_TRUE(events.has_value());
  ASSERT_EQ(events->listEvents.size(), 2u);
  const EventObject& rush = events->listEvents[0];
  EXPECT_EQ(rush.eventType, EventsType::TIME_LIMITED_EVENT_RUSH_GOLD);
  EXPECT_EQ(rush.rewardTLE, 3000);
  EXPECT_EQ(rush.pairTLE, 12);
  EXPECT_EQ(rush.eventStart, "10");
  const EventObject& halloween = events->listEvents[1];
  EXPECT_EQ(halloween.eventType, EventsType::SEASONAL_EVENT_HALLOWEN);
  EXPECT_EQ(halloween.missionCapsSeasonal, 100000);
  EXPECT_EQ(halloween.eventEnd, "5,11");
  // Reading back what ToJson wrote must give equal events, so a key renamed on one side only fails
  // here.
  EXPECT_EQ(EventJson::FromJson(events->ToJson())->listEvents, events->listEvents);
}

TEST(EventJson, AnEmptyListHasNoEvent) {
  ASSERT_TRUE(EventJson::FromJson(R"({"listEvents":[]})").has_value());
  EXPECT_TRUE(EventJson::FromJson(R"({"listEvents":[]})")->listEvents.empty());
  // An object without the list key still reads as a value, just with no events; only a text that
  // is no object gives none.
  EXPECT_TRUE(EventJson::FromJson(R"({})")->listEvents.empty());
}

TEST(EventJson, MissingOrMistypedKeysKeepTheirDefaultsAndOthersAreIgnored) {
  // The leniency runs one way: the text "12" does not become a number, so pairTLE stays 0, while
  // the number 20 does become a text. The bare 7 is no object and is dropped, leaving one event.
  const auto events = EventJson::FromJson(R"({"listEvents":[{"eventType":2,"pairTLE":"12","eventStart":20,
      "extra":true}, 7]})");
  ASSERT_TRUE(events.has_value());
  ASSERT_EQ(events->listEvents.size(), 1u);
  EXPECT_EQ(events->listEvents[0].eventType, EventsType::SEASONAL_EVENT_CHRISTMAS);
  EXPECT_EQ(events->listEvents[0].pairTLE, 0);
  EXPECT_EQ(events->listEvents[0].eventStart, "20");  // a number written for a day text
  EXPECT_EQ(events->listEvents[0].eventEnd, "");
}

TEST(EventJson, TextThatIsNoObjectReadsAsNone) {
  EXPECT_FALSE(EventJson::FromJson("").has_value());
  EXPECT_FALSE(EventJson::FromJson("[1]").has_value());
}

TEST(UpdateJson, ReadsTheConfiguration) {
  const auto config = UpdateJson::FromJson(R"({"updateType":1,"latestVersion":"1.2.0"})");
  ASSERT_TRUE(config.has_value());
  EXPECT_EQ(config->updateType, Enums::UpdateType::UPDATE_OPTIONAL);
  EXPECT_EQ(config->latestVersion, "1.2.0");
  EXPECT_FALSE(UpdateJson::FromJson("nope").has_value());
}

}  // namespace
}  // namespace vastion
