#pragma once
// What every connection shares: the routes, the worker pool that runs them (database work never
// runs on the I/O threads), the stop flag and the registry that closes connections at shutdown.
#include <boost/asio/thread_pool.hpp>

#include <atomic>
#include <chrono>

#include "Server/Http/ConnectionRegistry.h"
#include "Server/Http/Router.h"

namespace server {

struct HttpHost {
  const Router& router;
  boost::asio::thread_pool& workers;
  const std::atomic<bool>& stopping;
  ConnectionRegistry& registry;
  std::chrono::seconds idleTimeout{60};
};

}  // namespace server
