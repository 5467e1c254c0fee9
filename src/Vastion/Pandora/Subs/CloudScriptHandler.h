#pragma once
// Server functions: every grant or charge of a currency (other than catalog purchases) is a
// call of a named function on the service. Each call holds the game for a fixed 2000 ms: nothing
// moves on and input is dropped, while the window keeps drawing with a busy indicator (two calls
// in a row, 4000 ms). Requests leave in the order they were sent, so the balance read that
// follows sees the call's effect. A call's handle settles with its reply; it is not counted in
// Pandora's status, and a failure is only shown.
// A call of amount 0 is not sent: it settles at once as succeeded, without the hold.
#include <cstdint>
#include <string>

#include "Platform/Backend/BackendError.h"
#include "Platform/Backend/FunctionRecords.h"
#include "Vastion/Context.h"
#include "Vastion/Enums.h"
#include "Vastion/Pandora/PandoraRequest.h"

namespace vastion {

class Pandora;

class CloudScriptHandler {
 public:
  explicit CloudScriptHandler(Context& context) : m_context(context) {}
  static constexpr double PauseMilliseconds = 2000;

  // {"amount": val, "reason": reasonAdd}
  PandoraRequest CloudScriptRun(const std::string& function, std::int32_t val, const std::string& reasonAdd);
  // {"amount": val, "currency": the code of cur}; `reason` is not sent.
  PandoraRequest CloudScriptVirtualCurrencies(Enums::Currencies cur, const std::string& function, std::int32_t val,
                                    const std::string& reason);

  static void OnSuccessExecute(const platform::ExecuteFunctionResult& result);
  static void OnFailExecute(Pandora& pandora, const platform::BackendError& error);

 private:
  PandoraRequest Execute(const std::string& function, nlohmann::ordered_json arguments) const;
  Context& Framework() const { return m_context; }
  Context& m_context;
};

}  // namespace vastion
