#pragma once
// Title-wide content: the events and update configurations and the daily rewards (title data),
// the title news and the server's clock. Each field holds the last successful result.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Backend/TitleRecords.h"
#include "Vastion/Context.h"
#include "Vastion/Pandora/PandoraRequest.h"

namespace vastion {

class ContentPandora {
 public:
  explicit ContentPandora(Context& context) : m_context(context) {}
  std::optional<platform::GetTitleDataResult> eventsData;
  std::optional<platform::GetTitleDataResult> updateConfig;
  std::optional<std::map<std::string, std::string>> dailyRewardsData;
  std::vector<platform::TitleNewsItem> titleNewsItems;

  PandoraRequest GetEventsData();
  PandoraRequest GetUpdateConfig();
  PandoraRequest GetNews();
  PandoraRequest GetServerTime();
  PandoraRequest GetDailyRewardsConfig();

 private:
  Context& Framework() const { return m_context; }
  Context& m_context;
};

}  // namespace vastion
