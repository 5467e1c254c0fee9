#pragma once
// Links open in a new tab of the browser (window.open); a blocked one is a link not opened.
#include "Engine/App/UrlOpener.h"

namespace engine::web {

class WebUrlOpener final : public UrlOpener {
 public:
  bool Open(const std::string& url) override;
};

}  // namespace engine::web
