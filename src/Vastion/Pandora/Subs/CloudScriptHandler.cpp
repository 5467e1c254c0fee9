#include "Vastion/Pandora/Subs/CloudScriptHandler.h"

#include "Vastion/Pandora/Pandora.h"
#include "Vastion/Pandora/Subs/ErrorPandora.h"
#include "Vastion/Utils/DebugLog.h"
#include "Vastion/Utils/TimeHelper.h"

namespace vastion {

void CloudScriptHandler::CloudScriptRun(const std::string& function, std::int32_t val, const std::string& reasonAdd) {
  nlohmann::ordered_json arguments;
  arguments["amount"] = val;
  arguments["reason"] = reasonAdd;
  Execute(function, std::move(arguments));
}

void CloudScriptHandler::CloudScriptVirtualCurrencies(Enums::Currencies cur, const std::string& function,
                                                      std::int32_t val, const std::string& reason) {
  (void)reason;  // accepted, never sent
  nlohmann::ordered_json arguments;
  arguments["amount"] = val;
  arguments["currency"] = std::string(Enums::CurrencyCode(cur));
  Execute(function, std::move(arguments));
}

void CloudScriptHandler::Execute(const std::string& function, nlohmann::ordered_json arguments) {
  platform::ExecuteFunctionRequest request;
  request.FunctionName = function;
  request.FunctionParameter = std::move(arguments);
  request.RecordEvent = true;
  Pandora::Instance()->client().ExecuteFunction(request, &OnSuccessExecute, &OnFailExecute);
  TimeHelper::SleepTimeout(PauseMilliseconds);
}

void CloudScriptHandler::OnSuccessExecute(const platform::ExecuteFunctionResult&) {
  DebugLog::Write("Cloud Script Success");
}

void CloudScriptHandler::OnFailExecute(const platform::BackendError& error) {
  ErrorPandora::PlayfabFailure(error);
  DebugLog::Write("Cloud Script Failure");
}

}  // namespace vastion
