// What the game reads from the service's replies: every result record, read the way the backend
// client reads a success (parse, then the record's from_json; any exception is a failed request),
// a failure reply as BackendError reads it, the service's date-times and upload addresses, and the
// title data and player data records the framework reads out of them (events, update
// configuration, daily rewards). Records that have a JSON form of their own must read back.
#include <cstdint>
#include <exception>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzInput.h"
#include "Platform/Backend/AuthRecords.h"
#include "Platform/Backend/BackendError.h"
#include "Platform/Backend/BackendTime.h"
#include "Platform/Backend/EconomyRecords.h"
#include "Platform/Backend/FileRecords.h"
#include "Platform/Backend/FunctionRecords.h"
#include "Platform/Backend/HttpConnection.h"
#include "Platform/Backend/LeaderboardRecords.h"
#include "Platform/Backend/PlayerDataRecords.h"
#include "Platform/Backend/TitleRecords.h"
#include "Vastion/Artemis/Base/DailyRewardsJson.h"
#include "Vastion/Pandora/Base/EventJson.h"
#include "Vastion/Pandora/Base/UpdateJson.h"

namespace {

template <class Result>
void Reply(std::string_view body) {
  try {
    const auto result = nlohmann::json::parse(body).template get<Result>();
    (void)result;
  } catch (const std::exception&) {
    // An unreadable reply: the client reports it as a failed request.
  }
}

void Failure(std::string_view body) {
  const platform::BackendError error = platform::BackendError::FromReply(400, body);
  (void)error.CodeName();
}

void Events(std::string_view text) {
  const auto events = vastion::EventJson::FromJson(text);
  if (!events) return;
  const auto again = vastion::EventJson::FromJson(events->ToJson());
  if (!again || again->listEvents != events->listEvents) fuzz::Broken("events do not read back");
}

void DailyRewards(std::string_view text) {
  const auto rewards = vastion::DailyRewardsJson::FromJson(text);
  if (rewards && vastion::DailyRewardsJson::FromJson(rewards->ToJson()) != rewards) {
    fuzz::Broken("daily rewards do not read back");
  }
}

using Reader = void (*)(std::string_view);

constexpr Reader Readers[] = {
    Reply<platform::SignInResult>,
    Reply<platform::LinkGameServicesResult>,
    Reply<platform::AddUsernamePasswordResult>,
    Reply<platform::SetDisplayNameResult>,
    Reply<platform::SetAvatarUrlResult>,
    Reply<platform::GetAccountInfoResult>,
    Reply<platform::GetPlayerDataResult>,
    Reply<platform::UpdatePlayerDataResult>,
    Reply<platform::GetInventoryResult>,
    Reply<platform::ConsumeItemResult>,
    Reply<platform::GetCatalogResult>,
    Reply<platform::GetStoreResult>,
    Reply<platform::PurchaseResult>,
    Reply<platform::GetTitleDataResult>,
    Reply<platform::GetTitleNewsResult>,
    Reply<platform::GetServerTimeResult>,
    Reply<platform::ExecuteFunctionResult>,
    Reply<platform::GetLeaderboardResult>,
    Reply<platform::UpdateStatisticsResult>,
    Reply<platform::InitiateFileUploadsResult>,
    Reply<platform::ListFilesResult>,
    Reply<platform::AbortFileUploadsResult>,
    Failure,
    [](std::string_view text) { platform::BackendTime::Parse(text); },
    [](std::string_view text) { platform::HttpAddress::Parse(text); },
    Events,
    [](std::string_view text) { vastion::UpdateJson::FromJson(text); },
    DailyRewards,
};

}  // namespace

// Selector: which reader gets the rest (see Readers).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  Readers[input.Byte() % std::size(Readers)](input.Rest());
  return 0;
}
