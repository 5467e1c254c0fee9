#pragma once
// Who gets the device back key: the handlers held now, popups above screens, the one pushed
// last first. A screen pushes its handler when it shows, and Gaia one for a popup when it
// becomes the current one; each is popped when its token goes (the screen destroyed, the popup
// closed or replaced), so what answers the key never depends on who woke first or on the order
// of the frame's updates. A handler answers whether it used the key; one that does not passes
// it on to the handler under it.
//
//   m_backKey = gaia.PushBackKeyHandler([this] { return OpenPauseMenu(); });
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vastion {

class BackKeyStack {
 public:
  enum class Layer { Screen, Popup };
  using Handler = std::function<bool()>;

 private:
  struct Entry {
    std::uint64_t id = 0;
    Layer layer = Layer::Screen;
    Handler handler;
  };
  using Entries = std::vector<Entry>;

 public:
  // Pops its handler when it goes, wherever it is in the stack; nothing when the stack went
  // first (the engine's end may take Gaia before a screen).
  class Token {
   public:
    Token() = default;
    Token(Token&& other) noexcept;
    Token& operator=(Token&& other) noexcept;
    Token(const Token&) = delete;
    Token& operator=(const Token&) = delete;
    ~Token() { Reset(); }
    void Reset();
    explicit operator bool() const { return m_id != 0 && !m_entries.expired(); }

   private:
    friend class BackKeyStack;
    Token(std::weak_ptr<Entries> entries, std::uint64_t id) : m_entries(std::move(entries)), m_id(id) {}
    std::weak_ptr<Entries> m_entries;
    std::uint64_t m_id = 0;
  };

  [[nodiscard]] Token Push(Layer layer, Handler handler);
  // Offers the key from the top down until a handler uses it; false when none did.
  bool Dispatch();
  std::size_t size() const { return m_entries->size(); }

 private:
  std::shared_ptr<Entries> m_entries = std::make_shared<Entries>();
  std::uint64_t m_nextId = 1;
};

}  // namespace vastion
