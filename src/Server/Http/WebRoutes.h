#pragma once
// The web build at /play/, from the same origin as the API so the page needs no cross-origin
// rules: files of the web root with their types, ETags and 304s, a year's immutable caching for
// content-hashed names and revalidation for the rest (the page itself), the precompressed copy
// the browser accepts, a Content-Security-Policy that lets the page run its WebAssembly and reach
// only its own origin, and the cross-origin isolation its threads need.
#include <string>

#include "Server/Http/Router.h"
#include "Server/Http/WebRoot.h"

namespace server {

class WebRoutes {
 public:
  static constexpr const char* kPrefix = "/play";
  static constexpr const char* kContentSecurityPolicy =
      "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'; img-src 'self' data: blob:; "
      "font-src 'self'; connect-src 'self'; media-src 'self' blob:; worker-src 'self' blob:; object-src 'none'; "
      "base-uri 'none'; frame-ancestors 'none'; form-action 'none'";

  explicit WebRoutes(const WebRoot& root) : m_root(root) {}
  void Register(Router& router);

  // Whether If-None-Match names this tag (or is "*"); weak tags compare by their opaque part.
  static bool Matches(const std::string& ifNoneMatch, const std::string& etag);

 private:
  HttpResponse Serve(const HttpRequest& request, const std::string& rest) const;

  const WebRoot& m_root;
};

}  // namespace server
