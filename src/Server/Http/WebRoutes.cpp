#include "Server/Http/WebRoutes.h"

#include <fstream>
#include <iterator>

namespace server {

namespace {

void AddCommonHeaders(HttpResponse& response) {
  response.headers.emplace_back("Content-Security-Policy", WebRoutes::kContentSecurityPolicy);
  response.headers.emplace_back("X-Content-Type-Options", "nosniff");
  response.headers.emplace_back("Referrer-Policy", "no-referrer");
  // Cross-origin isolation: the game's threads share memory, which browsers allow only then.
  response.headers.emplace_back("Cross-Origin-Opener-Policy", "same-origin");
  response.headers.emplace_back("Cross-Origin-Embedder-Policy", "require-corp");
  response.headers.emplace_back("Cross-Origin-Resource-Policy", "same-origin");
}

HttpResponse NotFound(const std::string& path) {
  HttpResponse response = Router::ErrorResponse(ApiError::Make(ErrorCode::RouteNotFound, "There is no file " + path + "."));
  AddCommonHeaders(response);
  return response;
}

std::string Trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

bool WebRoutes::Matches(const std::string& ifNoneMatch, const std::string& etag) {
  const auto opaque = [](std::string tag) { return tag.rfind("W/", 0) == 0 ? tag.substr(2) : tag; };
  std::size_t start = 0;
  while (start <= ifNoneMatch.size()) {
    std::size_t end = ifNoneMatch.find(',', start);
    if (end == std::string::npos) end = ifNoneMatch.size();
    const std::string candidate = Trimmed(ifNoneMatch.substr(start, end - start));
    if (candidate == "*" || (!candidate.empty() && opaque(candidate) == opaque(etag))) return true;
    start = end + 1;
  }
  return false;
}

void WebRoutes::Register(Router& router) {
  router.AddRaw("GET", kPrefix, [this](const HttpRequest& request, const std::string& rest) { return Serve(request, rest); });
}

HttpResponse WebRoutes::Serve(const HttpRequest& request, const std::string& rest) const {
  if (rest.empty()) {
    // The page's relative addresses resolve against /play/, not against the root.
    HttpResponse response;
    response.status = 301;
    response.contentType = "text/plain; charset=utf-8";
    response.headers.emplace_back("Location", std::string(kPrefix) + "/" + (request.query.empty() ? "" : "?" + request.query));
    AddCommonHeaders(response);
    return response;
  }
  if (rest.front() != '/') {
    return Router::ErrorResponse(ApiError::Make(ErrorCode::RouteNotFound, "There is no route " + request.path + "."));
  }
  const auto file = m_root.Find(rest.substr(1), request.acceptEncoding);
  if (!file) return NotFound(request.path);

  HttpResponse response;
  response.contentType = file->contentType;
  response.headers.emplace_back("ETag", file->etag);
  response.headers.emplace_back("Cache-Control",
                                file->immutable ? "public, max-age=31536000, immutable" : "no-cache");
  response.headers.emplace_back("Vary", "Accept-Encoding");
  AddCommonHeaders(response);
  if (Matches(request.ifNoneMatch, file->etag)) {
    response.status = 304;
    return response;
  }
  std::ifstream in(file->path, std::ios::binary);
  std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.good() && !in.eof()) return NotFound(request.path);
  if (!file->contentEncoding.empty()) response.headers.emplace_back("Content-Encoding", file->contentEncoding);
  response.body = std::move(body);
  return response;
}

}  // namespace server
