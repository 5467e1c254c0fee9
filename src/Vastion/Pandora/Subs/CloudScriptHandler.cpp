#include "Vastion/Pandora/Subs/CloudScriptHandler.h"

#include "Engine/Engine.h"
#include "Vastion/Pandora/Pandora.h"
#include "Vastion/Utils/DebugLog.h"

namespace vastion {

PandoraRequest CloudScriptHandler::CloudScriptRun(const std::string& function, std::int32_t val,
                                                  const std::string& reasonAdd) {
  nlohmann::ordered_json arguments;
  arguments["amount"] = val;
  arguments["reason"] = reasonAdd;
  return Execute(function, std::move(arguments));
}

PandoraRequest CloudScriptHandler::CloudScriptVirtualCurrencies(Enums::Currencies cur, const std::string& function,
                                                                std::int32_t val, const std::string& reason) {
  (void)reason;  // accepted, never sent
  nlohmann::ordered_json arguments;
  arguments["amount"] = val;
  arguments["currency"] = std::string(Enums::CurrencyCode(cur));
  return Execute(function, std::move(arguments));
}

PandoraRequest CloudScriptHandler::Execute(const std::string& function, nlohmann::ordered_json arguments) const {
  // Nothing to grant or charge (a balance of 0 emptied, a win at the trophy cap): the call
  // would change nothing, so it is not sent, and the service's refusal of it is never shown.
  if (arguments["amount"] == 0) {
    const PandoraRequest nothing = PandoraRequest::Start();
    nothing.Succeed();
    return nothing;
  }
  platform::ExecuteFunctionRequest request;
  request.FunctionName = function;
  request.FunctionParameter = std::move(arguments);
  request.RecordEvent = true;
  Pandora& pandora = Framework().pandora();
  const PandoraRequest call = pandora.StartServerFunction();
  pandora.client().ExecuteFunction(
      request,
      [call](const platform::ExecuteFunctionResult& result) {
        OnSuccessExecute(result);
        call.Succeed();
      },
      [call, pandora = engine::Ref<Pandora>(&pandora)](const platform::BackendError& error) {
        if (pandora) OnFailExecute(*pandora, error);
        call.GiveUp();
      });
  Framework().engine().Hold(PauseMilliseconds / 1000);
  return call;
}

void CloudScriptHandler::OnSuccessExecute(const platform::ExecuteFunctionResult&) {
  DebugLog::Write("Cloud Script Success");
}

void CloudScriptHandler::OnFailExecute(Pandora& pandora, const platform::BackendError& error) {
  pandora.errorPandora.PlayfabFailure(error);
  DebugLog::Write("Cloud Script Failure");
}

}  // namespace vastion
