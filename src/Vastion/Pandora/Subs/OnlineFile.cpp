#include "Vastion/Pandora/Subs/OnlineFile.h"

#include <filesystem>

#include "Engine/App/Application.h"
#include "Engine/Engine.h"
#include "Platform/Files/AtomicFile.h"
#include "Vastion/Pandora/Pandora.h"
#include "Vastion/Utils/DebugLog.h"

namespace vastion {
namespace {

void Log(const std::string& line) { DebugLog::Write(line); }

// Puts everything on one log line: the code name, a colon, the message, then each detail message
// after a space, as in "Code: message first second". The detail keys are left out.
std::string Report(const platform::BackendError& error) {
  std::string text = error.CodeName() + ": " + error.errorMessage;
  for (const auto& [detail, messages] : error.errorDetails) {
    for (const auto& message : messages) text += " " + message;
  }
  return text;
}

// The file's handlers run later, on the owner's sub-client as it is then (Init may replace it).
OnlineFile* Current(Context& context) { return context.pandora().onlineFile.get(); }

}  // namespace

// Takes the name unchecked; UploadFile and DownloadFile test it before they send anything.
void OnlineFile::SettingLocalFile(const std::string& name) { FILE_NAME = name; }

bool OnlineFile::HasUsableName() const {
  // A plain name: the same name is read and written in the private folder.
  const std::filesystem::path name(FILE_NAME);
  // "save.json" passes. "dir/save.json" fails because its last part differs from the whole. "."
  // and ".." equal their own last part, so they need the tests after it; the search for ".." also
  // refuses a name such as "a..b".
  return !FILE_NAME.empty() && name.filename() == name && FILE_NAME != "." && FILE_NAME.find("..") == std::string::npos;
}

std::string OnlineFile::LocalPath() const { return Framework().engine().app().persistentDataPath + "/" + FILE_NAME; }

// The same entity and single file name go into starting, finalizing and aborting an upload, so the
// three calls speak of the same file.
platform::FileNamesRequest OnlineFile::Names() const {
  return {{ENTITY_PLAYER_ID, ENTITY_PLAYER_TYPE}, {FILE_NAME}};
}

void OnlineFile::UploadFile() {
  if (!HasUsableName()) {
    Log("Error Init Upload : not a plain file name: " + FILE_NAME);
    return;
  }
  Framework().pandora().client().InitiateFileUploads(
      Names(),
      [context = &Framework()](const platform::InitiateFileUploadsResult& result) {
        if (OnlineFile* file = Current(*context)) file->OnInitFileUpload(result);
      },
      [context = &Framework()](const platform::BackendError& error) {
        if (OnlineFile* file = Current(*context)) file->OnInitFailureUpload(error);
      });
}

void OnlineFile::OnInitFileUpload(const platform::InitiateFileUploadsResult& result) {
  auto content = platform::AtomicFile::Read(LocalPath());
  if (!content.bytes || result.UploadDetails.empty()) return;
  Framework().pandora().client().UploadBytes(
      result.UploadDetails.front().UploadUrl, std::move(*content.bytes),
      [context = &Framework()] {
        if (OnlineFile* file = Current(*context)) file->FinalizeUpload();
      },
      [](const platform::BackendError& error) { Log("Error : " + Report(error)); });
}

void OnlineFile::FinalizeUpload() {
  Framework().pandora().client().FinalizeFileUploads(
      Names(),
      [context = &Framework()](const platform::FinalizeFileUploadsResult& result) {
        OnlineFile* file = Current(*context);
        if (file == nullptr) return;
        file->m_isFileUploaded = true;
        Log("Finalize upload : " + std::to_string(result.Metadata.size()) + " files, version " +
            std::to_string(result.ProfileVersion));
      },
      [](const platform::BackendError& error) { Log("Error Finalize Upload : " + Report(error)); });
}

void OnlineFile::OnInitFailureUpload(const platform::BackendError& error) {
  if (error.code != platform::BackendErrorCode::EntityFileOperationPending) {
    Log("Error Init Upload : " + Report(error));
    return;
  }
  // The pending upload is given up; this one is not started again.
  Framework().pandora().client().AbortFileUploads(
      Names(), [](const platform::AbortFileUploadsResult&) { Log("Abort file upload success"); },
      [](const platform::BackendError& failure) { Log(Report(failure)); });
}

void OnlineFile::DownloadFile() {
  if (!HasUsableName()) {
    Log("Error : not a plain file name: " + FILE_NAME);
    return;
  }
  platform::ListFilesRequest request{{ENTITY_PLAYER_ID, ENTITY_PLAYER_TYPE}};
  Framework().pandora().client().ListFiles(
      request,
      [context = &Framework()](const platform::ListFilesResult& result) {
        if (OnlineFile* file = Current(*context)) file->OnDownloadResponse(result);
      },
      [](const platform::BackendError& error) { Log(Report(error)); });
}

void OnlineFile::OnDownloadResponse(const platform::ListFilesResult& result) {
  for (const auto& [name, metadata] : result.Metadata) {
    Framework().pandora().client().DownloadBytes(
        metadata.DownloadUrl,
        [context = &Framework()](const std::string& bytes) {
          if (OnlineFile* file = Current(*context)) file->OnSuccessGetBytes(bytes);
        },
        [](const platform::BackendError& error) { Log("Error : " + Report(error)); });
  }
}

void OnlineFile::OnSuccessGetBytes(const std::string& bytes) {
  std::string problem;
  if (!platform::AtomicFile::Write(LocalPath(), bytes, problem)) {
    WarningLog("the downloaded file could not be written: " + FILE_NAME + " (" + problem + ")");
    return;
  }
  // Reached only when the write succeeded; after a failed write the flag keeps its earlier value.
  m_isFileDownloaded = true;
}

}  // namespace vastion
