#include "Engine/Web/WebUrlOpener.h"

#include "Engine/Web/WebPage.h"

namespace engine::web {

bool WebUrlOpener::Open(const std::string& url) {
  // Only the kinds of link the game gives; anything else (javascript:, data:) is not opened.
  for (const char* scheme : {"https://", "http://", "mailto:"}) {
    if (url.rfind(scheme, 0) == 0) return pairly_open_url(url.c_str()) != 0;
  }
  return false;
}

}  // namespace engine::web
