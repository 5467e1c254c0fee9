#include "Vastion/Gaia/BackKeyStack.h"

#include <algorithm>
#include <utility>

namespace vastion {

BackKeyStack::Token::Token(Token&& other) noexcept
    : m_entries(std::move(other.m_entries)), m_id(std::exchange(other.m_id, 0)) {}

BackKeyStack::Token& BackKeyStack::Token::operator=(Token&& other) noexcept {
  if (this == &other) return *this;
  Reset();
  m_entries = std::move(other.m_entries);
  m_id = std::exchange(other.m_id, 0);
  return *this;
}

void BackKeyStack::Token::Reset() {
  if (const std::shared_ptr<Entries> entries = m_entries.lock()) {
    std::erase_if(*entries, [id = m_id](const Entry& entry) { return entry.id == id; });
  }
  m_entries.reset();
  m_id = 0;
}

BackKeyStack::Token BackKeyStack::Push(Layer layer, Handler handler) {
  const std::uint64_t id = m_nextId++;
  // Kept in the order they are offered the key: a popup above every screen, the newest of a
  // layer above the older ones.
  const auto above = std::find_if(m_entries->begin(), m_entries->end(),
                                  [layer](const Entry& entry) { return entry.layer > layer; });
  m_entries->insert(above, Entry{id, layer, std::move(handler)});
  return Token(m_entries, id);
}

bool BackKeyStack::Dispatch() {
  // By id, not by place: a handler may pop itself or others, or push new ones, as it runs.
  std::vector<std::uint64_t> order;
  order.reserve(m_entries->size());
  for (auto it = m_entries->rbegin(); it != m_entries->rend(); ++it) order.push_back(it->id);
  for (const std::uint64_t id : order) {
    const auto found =
        std::find_if(m_entries->begin(), m_entries->end(), [id](const Entry& entry) { return entry.id == id; });
    if (found == m_entries->end() || !found->handler) continue;
    // A copy: the handler may pop its own entry while it runs.
    const Handler handler = found->handler;
    if (handler()) return true;
  }
  return false;
}

}  // namespace vastion
