#pragma once
// A title configuration as an operator reads it: sections (currencies, catalog, stores, events,
// grants, titledata, news, statistics, achievements), each a list of named entries ("MainCatalog
// / BC_BLUE", "EventsGame / type 1", "MaxAmount / giftGold") whose fields keep the names the seed
// files give them. The console shows these and the title diff compares them, so what the diff
// calls a change is what the page shows. Events are the rows of any title-data value holding a
// listEvents list (the game's events format); the rest of such a value stays under titledata.
#include <nlohmann/json.hpp>

#include "Server/Seed/TitleConfig.h"

namespace server {

class TitleSections {
 public:
  // {section: {entry key: value}}, sections and entries in a fixed, readable order.
  static nlohmann::ordered_json Of(const TitleConfig& config);
};

}  // namespace server
