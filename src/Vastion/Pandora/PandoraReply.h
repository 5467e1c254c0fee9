#pragma once
// A request's handle that also gives its own reply: `co_await` yields the result, or no result
// and why (the service's or the connection's error) when the request was given up or settled by
// a request that took its place (a recovery sign-in). Nothing is stored anywhere else:
//
//   const auto bought = co_await pandora.storePandora->PurchaseCatalogItem(item, Currencies::GD);
//   if (!bought) co_return;  // bought.error: why, when the service said
//   for (const platform::ItemInstance& instance : bought->Items) { ... }
//
// (As with PandoraRequest, the handle goes through a variable before `co_await` inside an `if`.)
#include <memory>
#include <optional>
#include <utility>

#include "Vastion/Pandora/PandoraRequest.h"

namespace vastion {

// What a request gave: its own reply, or none and, when the request failed, why.
template <class Result>
struct PandoraResult {
  std::optional<Result> value;
  std::optional<platform::BackendError> error;

  explicit operator bool() const { return value.has_value(); }
  const Result& operator*() const { return *value; }
  const Result* operator->() const { return &*value; }
};

template <class Result>
class PandoraReply {
 public:
  using Slot = std::shared_ptr<std::optional<Result>>;

  PandoraReply() = default;
  PandoraReply(PandoraRequest request, Slot reply) : m_request(std::move(request)), m_reply(std::move(reply)) {}

  const PandoraRequest& request() const { return m_request; }
  bool done() const { return m_request.done(); }
  // The reply, once this request's own answer has come.
  std::optional<Result> reply() const {
    return m_request.succeeded() && m_reply ? *m_reply : std::nullopt;
  }
  // Why it failed; none while it has not.
  const std::optional<platform::BackendError>& error() const { return m_request.error(); }

  bool await_ready() const noexcept { return m_request.done(); }
  void await_suspend(engine::Task::Handle task) const { m_request.await_suspend(task); }
  PandoraResult<Result> await_resume() const { return {reply(), error()}; }

 private:
  PandoraRequest m_request;
  Slot m_reply;
};

}  // namespace vastion
