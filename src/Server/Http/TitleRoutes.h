#pragma once
// Title content: /v1/title/data, news, time, catalog, store.
#include "Server/Http/Router.h"
#include "Server/Services/TitleService.h"

namespace server {

class TitleRoutes {
 public:
  explicit TitleRoutes(TitleService& title) : m_title(title) {}
  void Register(Router& router);

 private:
  TitleService& m_title;
};

}  // namespace server
