#include "Server/Services/TitleImportService.h"

#include <algorithm>

#include "Server/Admin/AdminHistory.h"
#include "Server/Console/TitleDiff.h"
#include "Server/Console/TitleSections.h"
#include "Server/Seed/SeedBundle.h"
#include "Server/Seed/SeedImporter.h"
#include "Server/TimeText.h"
#include "Server/Utf8Text.h"

namespace server {

namespace {

nlohmann::ordered_json Counts(const std::vector<TitleChange>& changes) {
  nlohmann::ordered_json counts = {{"added", 0}, {"removed", 0}, {"changed", 0}};
  for (const TitleChange& change : changes) {
    const char* kind = change.kind == TitleChange::Kind::Added     ? "added"
                       : change.kind == TitleChange::Kind::Removed ? "removed"
                                                                   : "changed";
    counts[kind] = counts[kind].get<int>() + 1;
  }
  return counts;
}

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

}  // namespace

Result<TitleImportService::Base> TitleImportService::CurrentBase() {
  Base base;
  // A title imported elsewhere is taken now rather than at the next check, so the page and the
  // diff show what is stored.
  auto reloaded = m_config.ReloadIfChanged(m_pool);
  if (!reloaded) base.problem = reloaded.error().message;
  base.running = m_config.Get();
  base.runningRevision = m_config.revision();
  auto stored = SeedImporter::StoredRevision(m_pool);
  if (!stored) return stored.error();
  // The diff is taken against the title running here, so an apply must find that one stored (one
  // imported since is refused, not overwritten unseen); while a stored title is refused here, an
  // apply may replace the refused one.
  base.storedRevision = reloaded ? base.runningRevision : stored.value();
  return base;
}

Result<nlohmann::ordered_json> TitleImportService::Running() {
  auto base = CurrentBase();
  if (!base) return base.error();
  auto imports = m_pool.Transact(TxMode::Read, [](DbConnection& db) {
    return db.Run("title.imports", {std::int64_t{kImportsShown}});
  });
  if (!imports) return imports.error();
  nlohmann::ordered_json trail = nlohmann::ordered_json::array();
  for (const DbRow& row : imports->rows) {
    trail.push_back({{"at", TimeText::Format(row.Int(0))},
                     {"operator", row.Text(1)},
                     {"details", row.Text(2)},
                     {"reason", row.IsNull(3) ? std::string() : row.Text(3)}});
  }
  return nlohmann::ordered_json{{"revision", base->runningRevision},
                                {"storedRevision", base->storedRevision},
                                {"problem", base->problem},
                                {"sections", TitleSections::Of(*base->running)},
                                {"imports", trail}};
}

Result<nlohmann::ordered_json> TitleImportService::StoredSeed() {
  auto stored = SeedImporter::LoadStored(m_pool);
  if (!stored) return stored.error();
  nlohmann::ordered_json seed = SeedBundle::Write(stored->documents);
  seed["revision"] = stored->revision;
  return seed;
}

Result<nlohmann::ordered_json> TitleImportService::Diff(const nlohmann::ordered_json& seedUpload) {
  auto documents = SeedBundle::Read(seedUpload);
  if (!documents) return documents.error();
  auto candidate = TitleConfig::FromDocuments(*documents);
  if (!candidate) return candidate.error();
  auto base = CurrentBase();
  if (!base) return base.error();
  const auto changes = TitleDiff::Between(*base->running, *candidate);
  return nlohmann::ordered_json{{"baseRevision", base->storedRevision},
                                {"runningRevision", base->runningRevision},
                                {"problem", base->problem},
                                {"counts", Counts(changes)},
                                {"changes", TitleDiff::ToJson(changes)}};
}

Result<nlohmann::ordered_json> TitleImportService::Apply(const nlohmann::ordered_json& seedUpload, std::int64_t baseRevision,
                                                         const std::string& operatorName, const std::string& reason) {
  const std::string why = Trimmed(reason);
  const auto characters = Utf8Text::CodePoints(why);
  if (why.empty() || !characters || *characters > kMaxReasonCharacters || Utf8Text::HasControlCharacters(why)) {
    return ApiError::Make(ErrorCode::InvalidArguments,
                          "Say why the title changes: a reason of 1 to " + std::to_string(kMaxReasonCharacters) +
                              " characters on one line.",
                          "reason");
  }
  auto documents = SeedBundle::Read(seedUpload);
  if (!documents) return documents.error();
  auto candidate = TitleConfig::FromDocuments(*documents);
  if (!candidate) return candidate.error();
  const auto running = m_config.Get();
  const std::size_t changes = TitleDiff::Between(*running, *candidate).size();
  auto revision = SeedImporter::Replace(m_pool, *documents, baseRevision, [&](DbConnection& db, std::int64_t stored) {
    return AdminHistory::Record(
        db, m_clock,
        TrailEntry{operatorName, "reimport-seed",
                   "console upload as revision " + std::to_string(stored) + " (" + std::to_string(changes) + " changes)",
                   {}, why});
  });
  if (!revision) return revision.error();
  // Served here at once; the other servers take it at their next title check.
  if (Status loaded = m_config.Reload(m_pool); !loaded) return loaded.error();
  return nlohmann::ordered_json{{"revision", revision.value()}, {"changes", changes}};
}

}  // namespace server
