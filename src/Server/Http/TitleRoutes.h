#pragma once
// Title content: /v1/title/data, news, time, catalog, store.
#include "Server/Http/ReplyCache.h"
#include "Server/Http/Router.h"
#include "Server/Services/TitleService.h"

namespace server {

class TitleRoutes {
 public:
  explicit TitleRoutes(TitleService& title) : m_title(title) {}
  void Register(Router& router);

 private:
  TitleService& m_title;
  ReplyCache m_replies;
};

}  // namespace server
