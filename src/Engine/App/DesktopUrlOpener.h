#pragma once
// Links opened on a Linux desktop with xdg-open, without waiting for it: a missing xdg-open
// fails at once, and one that ends in failure (no browser, no handler for the link) is found in
// a later frame. One still running (a browser started in the foreground) counts as opened.
#include <sys/types.h>

#include <string>
#include <vector>

#include "Engine/App/UrlOpener.h"

namespace engine {

class DesktopUrlOpener : public UrlOpener {
 public:
  // `launcher`: the program given the link (a test may name another).
  explicit DesktopUrlOpener(std::string launcher = "xdg-open") : m_launcher(std::move(launcher)) {}

  bool Open(const std::string& url) override;
  std::vector<std::string> TakeFailed() override;

 private:
  struct Launch {
    pid_t pid;
    std::string url;
  };
  std::string m_launcher;
  std::vector<Launch> m_running;
};

}  // namespace engine
