#pragma once
// Files kept per player entity. An upload is initiated (one pending upload per file name: a
// second one answers 1350), its bytes arrive by HTTP PUT at the address returned, and finalizing
// makes it the entity's file; an abort drops the pending upload. Files are listed with download
// addresses that work with a plain HTTP GET. Addresses carry unguessable tokens.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Server/Clock.h"
#include "Server/Http/Caller.h"
#include "Server/Result.h"
#include "Server/Storage/DbPool.h"

namespace server {

class FileService {
 public:
  static constexpr std::int64_t kUploadLifetimeMs = 15 * 60 * 1000;
  static constexpr const char* kUploadPath = "/v1/files/upload/";
  static constexpr const char* kDownloadPath = "/v1/files/download/";

  FileService(DbPool& pool, const Clock& clock, std::size_t maxFileBytes)
      : m_pool(pool), m_clock(clock), m_maxFileBytes(maxFileBytes) {}

  // Where the addresses point: "http://127.0.0.1:8390", known once the server listens.
  void SetBaseUrl(std::string baseUrl);
  std::size_t maxFileBytes() const { return m_maxFileBytes; }

  static bool ValidFileName(const std::string& name);

  Result<nlohmann::json> InitiateUpload(const Caller& caller, const std::vector<std::string>& names);
  // Whether `token` names an upload still waiting for its bytes: checked before they are read.
  Status UploadPending(const std::string& token);
  Status Upload(const std::string& token, const std::string& bytes);
  Result<nlohmann::json> FinalizeUpload(const Caller& caller, const std::vector<std::string>& names);
  Result<nlohmann::json> AbortUpload(const Caller& caller, const std::vector<std::string>& names);
  Result<nlohmann::json> List(const Caller& caller);
  Result<std::string> Download(const std::string& token);

 private:
  Result<nlohmann::json> ListLocked(DbConnection& db, const Caller& caller);
  std::string BaseUrl() const;

  DbPool& m_pool;
  const Clock& m_clock;
  std::size_t m_maxFileBytes;
  mutable std::mutex m_mutex;
  std::string m_baseUrl;
};

}  // namespace server
