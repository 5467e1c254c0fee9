#pragma once
// Retention of the currency ledger (pairly-server admin archive-ledger): rows older than a cut-off
// move out of the database into a JSON-lines file, and each player's old rows of one currency
// fold into the newest of them, which keeps its place, its balance after and the sum of all the
// deltas it stands for. So the ledger still adds up to every balance, row by row from the first,
// and the service can go on writing while it runs.
//
// The file is new (an existing one is refused), readable by its owner only, and every batch of
// lines is on the disk before the batch's rows leave the database. A batch whose transaction
// fails takes its lines back out of the file; after a crash between the two, a line whose `id`
// is still in the database with its old source was not archived and is to be ignored.
#include <cstdint>
#include <string>

#include "Server/Result.h"
#include "Server/Storage/DbPool.h"

namespace server {

class LedgerArchive {
 public:
  explicit LedgerArchive(DbPool& pool) : m_pool(pool) {}
  // Archives the rows created before `cutoffMs` into `file`; tells what it moved.
  Result<std::string> Run(std::int64_t cutoffMs, const std::string& file);

 private:
  DbPool& m_pool;
};

}  // namespace server
