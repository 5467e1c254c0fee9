#pragma once
// Stand-in for the platform's secure key store: one secret key per installation, kept in a
// key file only its owner may read, used to protect short secrets (a stored password) with
// authenticated encryption. A changed or foreign ciphertext does not decrypt.
//
//   std::string problem;
//   auto keys = platform::KeyStore::Open(dataFolder / "keystore", problem);
//   std::string sealed = keys->Encrypt("s3cret", "credential/password");
//   std::optional<std::string> clear = keys->Decrypt(sealed, "credential/password");
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class KeyStore {
 public:
  static constexpr std::string_view KeyFileName = "installation.key";

  // The key kept in `folder`: the folder (mode 0700) and the key file (mode 0600, written in
  // full before it appears) are made when missing. A key file that is not a key is moved
  // aside and replaced; one that is not a plain file owned by this user is refused. `problem`
  // says why no key is given, or what was repaired on the way (empty when all went well).
  static std::optional<KeyStore> Open(const std::filesystem::path& folder, std::string& problem);

  KeyStore(KeyStore&&) noexcept;
  KeyStore& operator=(KeyStore&&) noexcept;
  ~KeyStore();

  // Random nonce each time; `context` binds the ciphertext to its use, so a ciphertext made
  // for one purpose does not decrypt for another.
  std::string Encrypt(std::string_view clearText, std::string_view context) const;
  // The clear text, or none when `sealed` was changed, made with another key or context, or
  // is not a ciphertext of this store.
  std::optional<std::string> Decrypt(std::string_view sealed, std::string_view context) const;

 private:
  struct SecretKey;
  explicit KeyStore(std::unique_ptr<SecretKey> key);
  std::unique_ptr<SecretKey> m_key;
};

}  // namespace platform
