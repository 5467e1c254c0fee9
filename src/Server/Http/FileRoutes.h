#pragma once
// Entity files: /v1/files/initiate-upload, finalize-upload, abort-upload, list (JSON, with the
// session ticket) and the plain transfers PUT /v1/files/upload/<token>, GET /v1/files/download/<token>.
#include "Server/Http/Router.h"
#include "Server/Services/FileService.h"

namespace server {

class FileRoutes {
 public:
  explicit FileRoutes(FileService& files) : m_files(files) {}
  void Register(Router& router);

 private:
  // Reads {Entity, FileNames}: the entity must be the caller's, every name a plain file name.
  Result<std::vector<std::string>> Names(const RouteContext& context);

  FileService& m_files;
};

}  // namespace server
