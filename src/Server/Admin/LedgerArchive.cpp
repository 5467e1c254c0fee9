/*
 * Moves old ledger rows out of the database into a file of JSON lines and leaves one folded row
 * per player and currency. Run goes through the players in batches, each with its own write
 * transaction: FoldPlayer changes the rows and collects their lines, and ArchiveFile syncs those
 * lines before the commit. The file and the database are kept in step by cutting the file back to
 * the last committed length when a batch fails.
 */
#include "Server/Admin/LedgerArchive.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "Server/TimeText.h"
#include "Server/Utf8Text.h"

namespace server {

namespace {

// Players per transaction: short enough that the service's writers never wait long for one.
constexpr std::int64_t kPlayersPerBatch = 200;
// Marks a folded row, and is how FoldPlayer recognises one on a later run.
const std::string kArchiveSource = "archive";

struct OldRow {
  std::int64_t id = 0;
  std::string playerId;
  std::string code;
  std::int64_t delta = 0;
  std::int64_t balanceAfter = 0;
  std::string source;
  std::string reason;
  std::int64_t createdAt = 0;
};

std::string ArchiveLine(const OldRow& row) {
  const nlohmann::json line = {{"id", row.id},
                               {"player", row.playerId},
                               {"currency", row.code},
                               {"delta", row.delta},
                               {"balance_after", row.balanceAfter},
                               {"source", row.source},
                               {"reason", row.reason},
                               {"created_at", TimeText::Format(row.createdAt)},
                               {"created_at_ms", row.createdAt}};
  // dump would throw on text that is not valid UTF-8; the replace handler substitutes the bad
  // bytes, so one odd reason cannot stop the archive. The output has no line breaks inside, which
  // keeps one row to a line.
  return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

ApiError FileError(const std::string& what, const std::string& file) {
  return ApiError::Make(ErrorCode::InternalError,
                        what + " " + Utf8Text::Escape(file) + ": " + std::strerror(errno) + ".");
}

// The archive file: appended to batch by batch, each batch synced before its rows go, and cut
// back when its transaction does not commit.
class ArchiveFile {
 public:
  // Takes over the descriptor, which the destructor closes; a copy would close it a second time.
  ArchiveFile(int fd, std::string path) : m_fd(fd), m_path(std::move(path)) {}
  ~ArchiveFile() { ::close(m_fd); }
  ArchiveFile(const ArchiveFile&) = delete;
  ArchiveFile& operator=(const ArchiveFile&) = delete;

  static Result<std::unique_ptr<ArchiveFile>> Create(const std::string& path) {
    // O_EXCL refuses an existing file, so each run needs a new name, also after a run that stopped
    // half-way.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return FileError(errno == EEXIST ? "Will not overwrite" : "Cannot create", path);
    return std::make_unique<ArchiveFile>(fd, path);
  }
  // Everything written from here on belongs to the batch that starts now.
  Status StartBatch() {
    // ftruncate does not move the write position, so without the seek the next write would leave a
    // gap of zero bytes after a cut.
    if (::ftruncate(m_fd, m_committed) != 0 || ::lseek(m_fd, m_committed, SEEK_SET) < 0) {
      return FileError("Cannot cut back", m_path);
    }
    m_written = m_committed;
    return Ok{};
  }
  Status WriteAndSync(const std::string& text) {
    // write may take only part of the text: if 4,096 of 10,000 bytes go out, the next call starts
    // at 4,096 with 5,904 left. A call interrupted by a signal is simply repeated.
    for (std::size_t done = 0; done < text.size();) {
      const ssize_t n = ::write(m_fd, text.data() + done, text.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) return FileError("Cannot write", m_path);
      done += static_cast<std::size_t>(n);
    }
    m_written += static_cast<off_t>(text.size());
    if (::fsync(m_fd) != 0) return FileError("Cannot sync", m_path);
    return Ok{};
  }
  // To be called only once the transaction has committed, since StartBatch never cuts below this
  // length.
  void BatchCommitted() { m_committed = m_written; }

 private:
  int m_fd;
  std::string m_path;
  off_t m_committed = 0;
  off_t m_written = 0;
};

// What a batch reports to Run: the totals for the message, and lastPlayer and more, which steer
// the next round.
struct BatchCount {
  std::int64_t rows = 0;
  std::int64_t players = 0;
  std::string lastPlayer;
  bool more = false;
};

// The rows must come oldest first, because FoldPlayer takes the last one of each currency as the
// newest.
Result<std::vector<OldRow>> OldRows(DbConnection& db, const std::string& playerId, std::int64_t cutoffMs) {
  auto rows = db.Run("archive.rows", {playerId, cutoffMs});
  if (!rows) return rows.error();
  std::vector<OldRow> old;
  for (const DbRow& row : rows->rows) {
    old.push_back({row.Int(0), playerId, row.Text(1), row.Int(2), row.Int(3), row.Text(4), row.Text(5), row.Int(6)});
  }
  return old;
}

// Folds one player's old rows of each currency into the newest of them. A currency whose old
// rows are already just one folded row is left as it is (archiving again moves nothing).
Result<std::int64_t> FoldPlayer(DbConnection& db, const std::vector<OldRow>& rows, std::string& lines,
                                std::int64_t cutoffMs) {
  // The pointers refer into `rows`, which has to outlive the map, and each group keeps the order
  // of the rows.
  std::map<std::string, std::vector<const OldRow*>> byCode;
  for (const OldRow& row : rows) byCode[row.code].push_back(&row);
  std::int64_t archived = 0;
  for (const auto& [code, group] : byCode) {
    const OldRow& newest = *group.back();
    if (group.size() == 1 && newest.source == kArchiveSource) continue;
    // For old rows of +100, -30 and +50 with balances 100, 70 and 120, the newest row gets the
    // delta 120 and the other two are dropped. The sum of the ledger stays the same, and all three
    // original rows are in the file.
    std::int64_t sum = 0;
    for (const OldRow* row : group) {
      sum += row->delta;
      lines += ArchiveLine(*row);
    }
    const std::string reason = std::to_string(group.size()) + " rows up to " + TimeText::Format(newest.createdAt) +
                               " archived before " + TimeText::Format(cutoffMs);
    auto folded = db.Run("archive.fold", {newest.id, sum, kArchiveSource, reason});
    if (!folded) return folded.error();
    // Passes the newest row's id so that the drop can spare the row just folded into.
    auto dropped = db.Run("archive.drop", {newest.playerId, code, cutoffMs, newest.id});
    if (!dropped) return dropped.error();
    archived += static_cast<std::int64_t>(group.size());
  }
  return archived;
}

}  // namespace

// Batches committed before a failure stay archived, with their lines in the file; only the failing
// batch is undone.
Result<std::string> LedgerArchive::Run(std::int64_t cutoffMs, const std::string& file) {
  auto created = ArchiveFile::Create(file);
  if (!created) return created.error();
  ArchiveFile& archive = *created.value();
  std::int64_t totalRows = 0;
  std::int64_t totalPlayers = 0;
  std::string after;  // players are taken in id order, a batch at a time
  for (bool more = true; more;) {
    auto batch = m_pool.Transact(TxMode::Write, [&](DbConnection& db) -> Result<BatchCount> {
      if (Status started = archive.StartBatch(); !started) return started.error();
      auto players = db.Run("archive.players", {cutoffMs, after, kPlayersPerBatch});
      if (!players) return players.error();
      BatchCount count;
      // A full batch means there may be more. With 400 players the batches hold 200, 200 and 0,
      // and the empty one ends the loop.
      count.more = static_cast<std::int64_t>(players->rows.size()) == kPlayersPerBatch;
      std::string lines;
      for (const DbRow& player : players->rows) {
        count.lastPlayer = player.Text(0);
        auto rows = OldRows(db, count.lastPlayer, cutoffMs);
        if (!rows) return rows.error();
        auto archived = FoldPlayer(db, rows.value(), lines, cutoffMs);
        if (!archived) return archived.error();
        count.rows += archived.value();
        // A player whose currencies were all folded already has nothing archived and is not
        // counted.
        count.players += archived.value() > 0 ? 1 : 0;
      }
      // On the disk before the rows leave the database.
      if (Status written = archive.WriteAndSync(lines); !written) return written.error();
      return count;
    });
    if (!batch) {
      (void)archive.StartBatch();  // the rows stay in the database, so their lines go
      return batch.error();
    }
    // Must follow the commit and precede the next StartBatch, which would otherwise cut these
    // lines off although their rows are gone.
    archive.BatchCommitted();
    totalRows += batch->rows;
    totalPlayers += batch->players;
    after = batch->lastPlayer;
    more = batch->more;
  }
  return "archived " + std::to_string(totalRows) + " ledger row(s) of " + std::to_string(totalPlayers) +
         " player(s) created before " + TimeText::Format(cutoffMs) + " into " + Utf8Text::Escape(file) +
         "; every balance still equals its ledger's sum\n";
}

}  // namespace server
