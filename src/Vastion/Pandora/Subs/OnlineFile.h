#pragma once
// Copies one file of the private folder to and from the files the service keeps for the
// player's entity. It does not use the request status and reports to no popup: failures are
// only logged, in debug builds.
#include <string>

#include "Platform/Backend/BackendError.h"
#include "Platform/Backend/FileRecords.h"
#include "Vastion/Context.h"

namespace vastion {

class OnlineFile {
 public:
  explicit OnlineFile(Context& context) : m_context(context) {}
  std::string ENTITY_PLAYER_ID;
  std::string ENTITY_PLAYER_TYPE;

  bool IsFileUploaded() const { return m_isFileUploaded; }
  bool IsFileDownloaded() const { return m_isFileDownloaded; }

  void SettingLocalFile(const std::string& name);
  // Nothing is sent while the file name is not a plain name inside the private folder.
  void UploadFile();
  void DownloadFile();

 private:
  platform::FileNamesRequest Names() const;
  std::string LocalPath() const;
  bool HasUsableName() const;

  void OnInitFileUpload(const platform::InitiateFileUploadsResult& result);
  void OnInitFailureUpload(const platform::BackendError& error);
  void FinalizeUpload();
  void OnDownloadResponse(const platform::ListFilesResult& result);
  void OnSuccessGetBytes(const std::string& bytes);

  std::string FILE_NAME;
  bool m_isFileUploaded = false;
  bool m_isFileDownloaded = false;
  Context& Framework() const { return m_context; }
  Context& m_context;
};

}  // namespace vastion
