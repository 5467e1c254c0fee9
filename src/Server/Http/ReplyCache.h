#pragma once
// Replies that depend on the title configuration alone (catalog, store, title data), serialized
// once and kept until the configuration changes: building and writing the catalog's JSON on
// every request was most of what those routes cost.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "Server/Result.h"

namespace server {

class ReplyCache {
 public:
  // Request kinds with arbitrary arguments (title data by any keys) cannot fill it without bound.
  static constexpr std::size_t kCapacity = 256;

  // The reply kept under `key` for configuration `generation`, or the one `make` builds, which
  // is kept when it is not an error.
  Result<std::string> Get(std::uint64_t generation, const std::string& key,
                          const std::function<Result<nlohmann::json>()>& make);
  std::size_t size() const;

 private:
  mutable std::mutex m_mutex;
  std::uint64_t m_generation = 0;
  std::map<std::string, std::shared_ptr<const std::string>, std::less<>> m_replies;
};

}  // namespace server
