#pragma once
// What every connection shares: the routes, the worker pool that runs them (database work never
// runs on the I/O threads), the stop flag, the registry that closes connections at shutdown, and
// the limits with the budget of body bytes that bound what peers can make the service hold, and
// the proxies trusted to name the client.
#include <boost/asio/thread_pool.hpp>

#include <atomic>

#include "Server/Http/BodyBudget.h"
#include "Server/Http/ConnectionRegistry.h"
#include "Server/Http/HttpLimits.h"
#include "Server/Http/Router.h"
#include "Server/Http/TrustedProxies.h"

namespace server {

struct HttpHost {
  const Router& router;
  boost::asio::thread_pool& workers;
  const std::atomic<bool>& stopping;
  ConnectionRegistry& registry;
  const HttpLimits& limits;
  BodyBudget& bodyBudget;
  // Whose Forwarded / X-Forwarded-For is believed, and who the per-address connection cap spares.
  const TrustedProxies& trustedProxies;
  // Set by a drain before a stop: every answer closes its connection, so a balancer keeps none
  // idle that the stop would cut under a request it is sending.
  const std::atomic<bool>& draining;
};

}  // namespace server
