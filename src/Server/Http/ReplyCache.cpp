/*
 * Looks a reply up under the lock, builds a missing one with the lock released, then locks again
 * to keep it. All kept replies belong to one generation; asking with a different one empties the
 * map first.
 */
#include "Server/Http/ReplyCache.h"

#include "Server/Http/Router.h"

namespace server {

Result<std::string> ReplyCache::Get(std::uint64_t generation, const std::string& key,
                                    const std::function<Result<nlohmann::json>()>& make) {
  {
    std::lock_guard lock(m_mutex);
    if (generation != m_generation) {
      m_replies.clear();
      m_generation = generation;
    }
    if (const auto found = m_replies.find(key); found != m_replies.end()) return std::string(*found->second);
  }
  Result<nlohmann::json> built = make();
  if (!built) return built.error();
  auto text = std::make_shared<const std::string>(Router::Serialize(built.value()));
  std::lock_guard lock(m_mutex);
  // The generation is compared again because another thread may have moved it during make().
  if (generation == m_generation && m_replies.size() < kCapacity) m_replies.emplace(key, text);
  return std::string(*text);
}

std::size_t ReplyCache::size() const {
  std::lock_guard lock(m_mutex);
  return m_replies.size();
}

}  // namespace server
