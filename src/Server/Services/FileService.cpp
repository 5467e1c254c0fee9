/*
 * Moves a player's files through a staged upload: initiating stores a token under the entity and
 * file name, uploading attaches bytes to that token, and finalizing turns those bytes into the
 * stored file and raises the player's files version. Operations that take a caller find their rows
 * by entity id, while UploadPending, Upload and Download work from a token alone. Database work
 * runs in pool transactions and stops at the first failing step. The base address is the one
 * member that changes after construction, so it is read and written under the mutex.
 */
#include "Server/Services/FileService.h"

#include "Server/Services/Crypto.h"
#include "Server/TimeText.h"
#include "Server/Utf8Text.h"

namespace server {

namespace {

ApiError NoToken() { return ApiError::Make(ErrorCode::FileNotFound, "There is no file at this address."); }

}  // namespace

void FileService::SetBaseUrl(std::string baseUrl) {
  std::lock_guard lock(m_mutex);
  m_baseUrl = std::move(baseUrl);
}

std::string FileService::BaseUrl() const {
  std::lock_guard lock(m_mutex);
  return m_baseUrl;
}

// Length is counted in code points, so 100 two-byte characters (200 bytes) still pass. Two dots
// are refused anywhere in the name: "a..b" fails while ".hidden" passes.
bool FileService::ValidFileName(const std::string& name) {
  const auto characters = Utf8Text::CodePoints(name);
  if (!characters || *characters == 0 || *characters > 100) return false;
  if (name == "." || name.find("..") != std::string::npos || Utf8Text::HasControlCharacters(name)) return false;
  return name.find_first_of("/\\:") == std::string::npos;
}

Result<nlohmann::json> FileService::InitiateUpload(const Caller& caller, const std::vector<std::string>& names) {
  // Copied once before the transaction, so the addresses in one reply share a base and the mutex
  // is not held during database work.
  const std::string base = BaseUrl();
  return m_pool.Transact(TxMode::Write, [&](DbConnection& db) -> Result<nlohmann::json> {
    const std::int64_t now = m_clock.NowMs();
    nlohmann::json details = nlohmann::json::array();
    for (const std::string& name : names) {
      auto pending = db.Run("upload.find", {caller.entityId, name});
      if (!pending) return pending.error();
      // Column 1 is the expiry. An upload initiated at 0 ms expires at 900000: at 899999 it still
      // blocks its name, at 900000 the name gets a new token.
      if (!pending->empty() && pending->front().Int(1) > now) {
        return ApiError::Make(ErrorCode::EntityFileOperationPending,
                              "An upload of " + name + " is already pending; finalize or abort it first.", "FileNames");
      }
      const std::string token = Crypto::NewToken();
      auto stored = db.Run("upload.put", {caller.entityId, name, token, now + kUploadLifetimeMs});
      if (!stored) return stored.error();
      details.push_back({{"FileName", name}, {"UploadUrl", base + kUploadPath + token}});
    }
    auto version = db.Run("player.filesVersion", {caller.playerId});
    if (!version) return version.error();
    return nlohmann::json{{"UploadDetails", details}, {"ProfileVersion", version->front().Int(0)}};
  });
}

// Changes nothing, and its answer can go stale while the bytes arrive, so Upload hands the token
// and the current time to the database again.
Status FileService::UploadPending(const std::string& token) {
  auto rows = m_pool.Transact(TxMode::Read, [&](DbConnection& db) { return db.Run("upload.pending", {token, m_clock.NowMs()}); });
  if (!rows) return rows.error();
  if (rows->empty()) return NoToken();
  return Ok{};
}

Status FileService::Upload(const std::string& token, const std::string& bytes) {
  if (bytes.size() > m_maxFileBytes) {
    return ApiError::Make(ErrorCode::FileTooLarge, "A file may hold at most " + std::to_string(m_maxFileBytes) + " bytes.");
  }
  return m_pool.Transact(TxMode::Write, [&](DbConnection& db) -> Status {
    auto stored = db.Run("upload.setContent", {token, Bytes{bytes}, m_clock.NowMs()});
    if (!stored) return stored.error();
    // No row changed means the token matched no upload that can take content, which gets the same
    // answer as in UploadPending.
    if (stored->affected == 0) return NoToken();
    return Ok{};
  });
}

Result<nlohmann::json> FileService::FinalizeUpload(const Caller& caller, const std::vector<std::string>& names) {
  return m_pool.Transact(TxMode::Write, [&](DbConnection& db) -> Result<nlohmann::json> {
    const std::int64_t now = m_clock.NowMs();
    for (const std::string& name : names) {
      auto pending = db.Run("upload.take", {caller.entityId, name, now});
      if (!pending) return pending.error();
      // Two cases share this answer: no row for the name, or a row whose content is still null
      // because no bytes were uploaded.
      if (pending->empty() || pending->front().IsNull(0)) {
        return ApiError::Make(ErrorCode::NoPendingUpload, "No uploaded content is waiting for " + name + ".", "FileNames");
      }
      const std::string content = pending->front().BytesAt(0);
      // Size and checksum are computed from the very bytes being stored, so the listing agrees
      // with the download. Each finalize also supplies a new download token.
      auto stored = db.Run("file.put", {caller.entityId, name, Bytes{content}, static_cast<std::int64_t>(content.size()),
                                        Crypto::Sha256Hex(content), now, Crypto::NewToken()});
      if (!stored) return stored.error();
    }
    // Raised once per call however many files were finalized, and before listing, so that the
    // reply carries the new version.
    if (auto bumped = db.Run("player.bumpFilesVersion", {caller.playerId}); !bumped) return bumped.error();
    return ListLocked(db, caller);
  });
}

Result<nlohmann::json> FileService::AbortUpload(const Caller& caller, const std::vector<std::string>& names) {
  return m_pool.Transact(TxMode::Write, [&](DbConnection& db) -> Result<nlohmann::json> {
    for (const std::string& name : names) {
      // The affected count is not looked at, so aborting a name without a pending upload is no
      // error. The version is read below but not raised, since the stored files are unchanged.
      auto dropped = db.Run("upload.drop", {caller.entityId, name});
      if (!dropped) return dropped.error();
    }
    auto version = db.Run("player.filesVersion", {caller.playerId});
    if (!version) return version.error();
    return nlohmann::json{{"ProfileVersion", version->front().Int(0)}};
  });
}

Result<nlohmann::json> FileService::List(const Caller& caller) {
  return m_pool.Transact(TxMode::Read, [&](DbConnection& db) { return ListLocked(db, caller); });
}

// Runs on the caller's connection, so FinalizeUpload lists what it has just written. It takes
// m_mutex itself through BaseUrl, and that mutex is not recursive: do not call this while holding
// it.
Result<nlohmann::json> FileService::ListLocked(DbConnection& db, const Caller& caller) {
  auto rows = db.Run("file.list", {caller.entityId});
  if (!rows) return rows.error();
  const std::string base = BaseUrl();
  nlohmann::json metadata = nlohmann::json::object();
  for (const DbRow& row : rows->rows) {
    metadata[row.Text(0)] = {{"FileName", row.Text(0)},
                             {"Size", row.Int(1)},
                             {"Checksum", row.Text(2)},
                             {"LastModified", TimeText::Format(row.Int(3))},
                             {"DownloadUrl", base + kDownloadPath + row.Text(4)}};
  }
  auto version = db.Run("player.filesVersion", {caller.playerId});
  if (!version) return version.error();
  return nlohmann::json{{"Metadata", metadata}, {"ProfileVersion", version->front().Int(0)}};
}

Result<std::string> FileService::Download(const std::string& token) {
  auto rows = m_pool.Transact(TxMode::Read, [&](DbConnection& db) { return db.Run("file.byToken", {token}); });
  if (!rows) return rows.error();
  if (rows->empty()) return NoToken();
  return rows->front().BytesAt(0);
}

}  // namespace server
