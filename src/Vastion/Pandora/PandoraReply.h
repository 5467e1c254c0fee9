#pragma once
// A request's handle that also gives its own reply: `co_await` yields the result, or none when
// the request was given up or settled by a request that took its place (a recovery sign-in):
//
//   const auto bought = co_await pandora.storePandora->PurchaseCatalogItem(item, Currencies::GD);
//   if (!bought) co_return;
//   for (const platform::ItemInstance& instance : bought->Items) { ... }
//
// (As with PandoraRequest, the handle goes through a variable before `co_await` inside an `if`.)
#include <memory>
#include <optional>
#include <utility>

#include "Vastion/Pandora/PandoraRequest.h"

namespace vastion {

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

  bool await_ready() const noexcept { return m_request.done(); }
  void await_suspend(engine::Task::Handle task) const { m_request.await_suspend(task); }
  std::optional<Result> await_resume() const { return reply(); }

 private:
  PandoraRequest m_request;
  Slot m_reply;
};

}  // namespace vastion
