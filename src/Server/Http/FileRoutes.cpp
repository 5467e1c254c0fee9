/*
 * Connects the file routes to FileService and turns its results and errors into answers. The three
 * upload steps in JSON first pass their names through Names, so the service is called only with a
 * checked list and the caller. The raw transfers have no caller and go by the token in the path
 * alone. The registered handlers capture this object, so it must outlive the router's use of them.
 */
#include "Server/Http/FileRoutes.h"

#include "Server/Http/JsonArgs.h"

namespace server {

Result<std::vector<std::string>> FileRoutes::Names(const RouteContext& context) {
  JsonArgs args(context.body);
  const auto names = args.StringList("FileNames", Need::Required, 10, 200);
  // An empty list is reported through args like other problems, so ok() must be checked before
  // names is dereferenced below.
  if (names && names->empty()) args.Problem("FileNames", "FileNames must name at least one file.");
  if (!args.ok()) return args.error();
  for (const std::string& name : *names) {
    // The first bad name refuses the whole request; no shorter list is passed on.
    if (!FileService::ValidFileName(name)) {
      return ApiError::Make(ErrorCode::InvalidFileName,
                            "'" + name + "' is not a plain file name (no folders, '..', or control characters).",
                            "FileNames");
    }
  }
  return *names;
}

void FileRoutes::Register(Router& router) {
  router.AddJson("/v1/files/initiate-upload", Access::Player, [this](const RouteContext& context) -> Result<nlohmann::json> {
    auto names = Names(context);
    if (!names) return names.error();
    return m_files.InitiateUpload(*context.caller, *names);
  }, Effect::Write);
  router.AddJson("/v1/files/finalize-upload", Access::Player, [this](const RouteContext& context) -> Result<nlohmann::json> {
    auto names = Names(context);
    if (!names) return names.error();
    return m_files.FinalizeUpload(*context.caller, *names);
  }, Effect::Write);
  router.AddJson("/v1/files/abort-upload", Access::Player, [this](const RouteContext& context) -> Result<nlohmann::json> {
    auto names = Names(context);
    if (!names) return names.error();
    return m_files.AbortUpload(*context.caller, *names);
  }, Effect::Write);
  router.AddJson("/v1/files/list", Access::Player, [this](const RouteContext& context) -> Result<nlohmann::json> {
    return m_files.List(*context.caller);
  });
  router.AddRaw(
      "PUT", FileService::kUploadPath,
      [this](const HttpRequest& request, const std::string& token) {
        if (Status stored = m_files.Upload(token, request.body); !stored) return Router::ErrorResponse(stored.error());
        return Router::JsonResponse(200, nlohmann::json::object());
      },
      m_files.maxFileBytes());
  // Only an address handed out by initiate-upload may make the service receive a file's bytes.
  router.AdmitBefore("PUT", FileService::kUploadPath, [this](const std::string& token) { return m_files.UploadPending(token); });
  router.AddRaw("GET", FileService::kDownloadPath, [this](const HttpRequest&, const std::string& token) {
    auto content = m_files.Download(token);
    if (!content) return Router::ErrorResponse(content.error());
    HttpResponse response;
    // Replaces the JSON default of HttpResponse, since the body is the file's bytes as stored.
    response.contentType = "application/octet-stream";
    response.body = std::move(content.value());
    return response;
  });
}

}  // namespace server
