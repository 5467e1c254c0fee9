#pragma once
// Group commit per key (a player) on a database with many writers: writes to one key that arrive
// while one of them runs queue behind it and go in the next batch, one transaction and one commit
// (see WriteBatcher); writes to different keys run side by side, each batch on a connection the
// pool lends it. A key's batcher lives while someone uses it.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "Server/Histogram.h"
#include "Server/Storage/WriteBatcher.h"

namespace server {

class KeyedWriteBatcher {
 public:
  using MakeConnections = std::function<std::unique_ptr<WriteBatcher::Connections>()>;
  // Runs first in each batch of a key, such as locking that key's row.
  using Opening = std::function<Status(DbConnection&, const std::string& key)>;

  KeyedWriteBatcher(MakeConnections makeConnections, Opening opening);
  KeyedWriteBatcher(const KeyedWriteBatcher&) = delete;
  KeyedWriteBatcher& operator=(const KeyedWriteBatcher&) = delete;

  // As WriteBatcher::Run, batched with the other writes to `key` only.
  Status Run(const std::string& key, const WriteBatcher::Work& work);
  // Requests carried by each commit, all keys together.
  const Histogram& batchSizes() const { return m_batchSizes; }

 private:
  struct Entry {
    std::unique_ptr<WriteBatcher::Connections> connections;
    std::unique_ptr<WriteBatcher> batcher;
    int users = 0;
  };

  MakeConnections m_makeConnections;
  Opening m_opening;
  Histogram m_batchSizes;
  std::mutex m_mutex;
  std::unordered_map<std::string, Entry> m_entries;  // nodes stay put while others come and go
};

}  // namespace server
