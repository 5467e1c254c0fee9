#pragma once
// The title as the operator console reads and changes it: the title this server runs, shown by
// section (TitleSections); a candidate seed checked as `admin reimport-seed` checks a folder and
// compared with it (TitleDiff); and the candidate applied by the same import as the command, in
// one transaction with its row in the admin history naming the operator and the reason. An
// apply names the revision its diff was taken against, so a title imported meanwhile is never
// replaced unseen.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

#include "Server/Clock.h"
#include "Server/Result.h"
#include "Server/Seed/TitleConfigHolder.h"
#include "Server/Storage/DbPool.h"

namespace server {

class TitleImportService {
 public:
  static constexpr std::size_t kMaxReasonCharacters = 500;
  static constexpr std::int64_t kImportsShown = 10;

  TitleImportService(DbPool& pool, TitleConfigHolder& config, const Clock& clock)
      : m_pool(pool), m_config(config), m_clock(clock) {}

  // {revision, storedRevision, problem (why a newer stored title is not running, or empty),
  // sections, imports: the latest imports from the admin history, newest first}
  Result<nlohmann::ordered_json> Running();
  // The stored title as a seed upload (SeedBundle), to edit and send back.
  Result<nlohmann::ordered_json> StoredSeed();
  // {baseRevision, runningRevision, changes: [...], counts: {added, removed, changed}}; a seed
  // that does not pass the import's checks is refused with their reason.
  Result<nlohmann::ordered_json> Diff(const nlohmann::ordered_json& seedUpload);
  // {revision, changes}: the seed stored as the title, when the stored title is still
  // `baseRevision` (else 4090, nothing written); this server runs it at once, the others at
  // their next title check.
  Result<nlohmann::ordered_json> Apply(const nlohmann::ordered_json& seedUpload, std::int64_t baseRevision,
                                       const std::string& operatorName, const std::string& reason);

 private:
  // The title to compare with (the one running here, after taking a newer stored one) and the
  // revision an apply must find stored.
  struct Base {
    std::shared_ptr<const TitleConfig> running;
    std::int64_t runningRevision = 0;
    std::int64_t storedRevision = 0;
    std::string problem;
  };
  Result<Base> CurrentBase();

  DbPool& m_pool;
  TitleConfigHolder& m_config;
  const Clock& m_clock;
};

}  // namespace server
