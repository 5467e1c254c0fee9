#pragma once
// Title-wide content: the events and update configurations and the daily rewards (title data),
// the title news and the server's clock. Each field holds the last successful result.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Backend/TitleRecords.h"
#include "Vastion/Context.h"
#include "Vastion/Pandora/PandoraReply.h"
#include "Vastion/Pandora/PandoraRequest.h"

namespace vastion {

class ContentPandora {
 public:
  explicit ContentPandora(Context& context) : m_context(context) {}

  // The title data under one key each (events, update configuration, daily rewards), and the
  // news: each the reply of its own request.
  PandoraReply<platform::GetTitleDataResult> GetEventsData();
  PandoraReply<platform::GetTitleDataResult> GetUpdateConfig();
  PandoraReply<platform::GetTitleNewsResult> GetNews();
  // Sets Gaia's server clock.
  PandoraRequest GetServerTime();
  PandoraReply<platform::GetTitleDataResult> GetDailyRewardsConfig();

 private:
  Context& Framework() const { return m_context; }
  Context& m_context;
};

}  // namespace vastion
