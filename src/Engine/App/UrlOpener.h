#pragma once
// Opens the links the game asks for (mail, web and store pages) in the device's browser or
// mail program. The engine asks it on the main thread and tells the game about every link that
// could not be opened (Engine::onUrlNotOpened), so the player can be shown the address instead.
#include <string>
#include <vector>

namespace engine {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  // Starts opening `url`; false when that fails at once.
  virtual bool Open(const std::string& url) = 0;
  // The links found not opened since the last call (a launcher that ended in failure later).
  virtual std::vector<std::string> TakeFailed() { return {}; }
};

// The headless opener: opens nothing and says so, or, told to fail, says no link opened (a
// device without a browser).
class HeadlessUrlOpener : public UrlOpener {
 public:
  explicit HeadlessUrlOpener(bool opens = true) : m_opens(opens) {}
  bool Open(const std::string&) override { return m_opens; }

 private:
  bool m_opens;
};

}  // namespace engine
