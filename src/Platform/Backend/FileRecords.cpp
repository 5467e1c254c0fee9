/*
 * Converts the entity file records to and from JSON. Request bodies name their entity through the
 * shared AddEntity, and replies are read with the profile version first, then the list or map of
 * files if the reply has one of the right type.
 */
#include "Platform/Backend/FileRecords.h"

#include "Platform/Backend/RecordJson.h"

namespace platform {

using recordjson::Read;

namespace {

void AddEntity(nlohmann::json& body, const EntityKey& entity) {
  // The id alone decides: without it the whole Entity member is left out, even if a type is set,
  // and the service falls back to the signed-in player's entity.
  if (entity.Id.empty()) return;
  body["Entity"] = {{"Id", entity.Id}, {"Type", entity.Type}};
}

}  // namespace

// Serves initiate, finalize and abort alike, since their request types are aliases of
// FileNamesRequest.
nlohmann::json ToJson(const FileNamesRequest& request) {
  nlohmann::json body = {{"FileNames", request.FileNames}};
  AddEntity(body, request.Entity);
  return body;
}

nlohmann::json ToJson(const ListFilesRequest& request) {
  nlohmann::json body = nlohmann::json::object();
  AddEntity(body, request.Entity);
  return body;
}

void from_json(const nlohmann::json& json, InitiateFileUploadsResult& result) {
  Read(json, "ProfileVersion", result.ProfileVersion);
  const auto details = json.find("UploadDetails");
  // The version is already read by now, so a reply without upload details still delivers it, with
  // no uploads added.
  if (details == json.end() || !details->is_array()) return;
  for (const auto& entry : *details) {
    FileUploadDetails upload;
    Read(entry, "FileName", upload.FileName);
    Read(entry, "UploadUrl", upload.UploadUrl);
    result.UploadDetails.push_back(std::move(upload));
  }
}

// Also reads the finalize reply, whose type is an alias of this one.
void from_json(const nlohmann::json& json, ListFilesResult& result) {
  Read(json, "ProfileVersion", result.ProfileVersion);
  const auto metadata = json.find("Metadata");
  if (metadata == json.end() || !metadata->is_object()) return;
  for (const auto& [name, entry] : metadata->items()) {
    FileMetadata file;
    Read(entry, "FileName", file.FileName);
    Read(entry, "Size", file.Size);
    Read(entry, "Checksum", file.Checksum);
    recordjson::ReadTime(entry, "LastModified", file.LastModified);
    Read(entry, "DownloadUrl", file.DownloadUrl);
    // Keyed by the member name in the reply; the FileName inside the entry is read separately and
    // is not compared with it.
    result.Metadata.emplace(name, std::move(file));
  }
}

void from_json(const nlohmann::json& json, AbortFileUploadsResult& result) {
  Read(json, "ProfileVersion", result.ProfileVersion);
}

}  // namespace platform
