// The browser's form of the key store. A browser's key store (WebCrypto) works only
// asynchronously, and the game asks for its secrets while it runs a frame; until the key
// store gets an asynchronous form, the page keeps no key: nothing secret is stored (the game
// keeps no password on this device and asks for it again), never a secret in the clear.
#include "Platform/KeyStore/KeyStore.h"

namespace platform {

struct KeyStore::SecretKey {};

KeyStore::KeyStore(std::unique_ptr<SecretKey> key) : m_key(std::move(key)) {}
KeyStore::KeyStore(KeyStore&&) noexcept = default;
KeyStore& KeyStore::operator=(KeyStore&&) noexcept = default;
KeyStore::~KeyStore() = default;

std::optional<KeyStore> KeyStore::Open(const std::filesystem::path&, std::string& problem) {
  problem = "the browser keeps no key for this game; secrets are not stored on this device";
  return std::nullopt;
}

std::string KeyStore::Encrypt(std::string_view, std::string_view) const { return {}; }

std::optional<std::string> KeyStore::Decrypt(std::string_view, std::string_view) const { return std::nullopt; }

}  // namespace platform
