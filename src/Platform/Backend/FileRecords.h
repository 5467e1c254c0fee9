#pragma once
// Entity files: initiate an upload (an address to PUT the bytes to), finalize or abort it,
// and list the entity's files with their download addresses.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "Engine/Time/DateTime.h"
#include "Platform/Backend/AuthRecords.h"

namespace platform {

struct FileNamesRequest {
  EntityKey Entity;  // an empty id: the signed-in player's entity
  std::vector<std::string> FileNames;
};
using InitiateFileUploadsRequest = FileNamesRequest;
using FinalizeFileUploadsRequest = FileNamesRequest;
using AbortFileUploadsRequest = FileNamesRequest;

struct FileUploadDetails {
  std::string FileName;
  std::string UploadUrl;
};
struct InitiateFileUploadsResult {
  std::vector<FileUploadDetails> UploadDetails;
  std::int32_t ProfileVersion = 0;
};

struct FileMetadata {
  std::string FileName;
  std::int64_t Size = 0;
  std::string Checksum;
  std::optional<engine::DateTime> LastModified;
  std::string DownloadUrl;
};

struct ListFilesRequest {
  EntityKey Entity;
};
struct ListFilesResult {
  std::map<std::string, FileMetadata> Metadata;
  std::int32_t ProfileVersion = 0;
};
using FinalizeFileUploadsResult = ListFilesResult;

struct AbortFileUploadsResult {
  std::int32_t ProfileVersion = 0;
};

nlohmann::json ToJson(const FileNamesRequest& request);
nlohmann::json ToJson(const ListFilesRequest& request);

void from_json(const nlohmann::json& json, InitiateFileUploadsResult& result);
void from_json(const nlohmann::json& json, ListFilesResult& result);
void from_json(const nlohmann::json& json, AbortFileUploadsResult& result);

}  // namespace platform
