/*
 * Keeps the account as a small JSON file: the id in plain text, the secret sealed by the key store
 * and written as hex. Load() goes the other way, from file to JSON to sealed bytes to secret, and
 * a failure in any of these steps gets the file moved aside. Load() and Save() open the key store
 * in the same folder as the file, so the two must stay together.
 */
#include "Platform/GameServices/GameServicesAccount.h"

#include <nlohmann/json.hpp>

#include "Platform/Files/AtomicFile.h"
#include "Platform/KeyStore/KeyStore.h"

namespace platform {
namespace {

// Encrypt and Decrypt are both given this context, so sealing and opening must go on using the
// same one.
constexpr const char* SecretContext = "game-services/account-secret";
constexpr std::string_view HexDigits = "0123456789abcdef";

// The sealed secret is bytes; the file is JSON text.
std::string ToHex(std::string_view bytes) {
  std::string hex;
  for (const unsigned char byte : bytes) {
    // `byte` is unsigned, so the shift gives 0 to 15: 0xAF picks digit 10 and then digit 15, "af".
    hex += HexDigits[byte >> 4];
    hex += HexDigits[byte & 0xF];
  }
  return hex;
}

// Accepts just the form ToHex() writes, pairs of lower-case digits: "af" gives 10 * 16 + 15 = 175,
// while "AF" or an odd length gives none.
std::optional<std::string> FromHex(std::string_view hex) {
  if (hex.size() % 2 != 0) return std::nullopt;
  std::string bytes;
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const auto high = HexDigits.find(hex[i]);
    const auto low = HexDigits.find(hex[i + 1]);
    if (high == std::string_view::npos || low == std::string_view::npos) return std::nullopt;
    bytes += static_cast<char>(high * 16 + low);
  }
  return bytes;
}

std::optional<GameServicesAccount> Read(const std::string& bytes, const KeyStore& keys) {
  // With exceptions turned off, bad JSON gives a discarded value, which the is_object() test turns
  // away.
  const auto json = nlohmann::json::parse(bytes, nullptr, false);
  if (!json.is_object() || !json.contains("AccountId") || !json["AccountId"].is_string() ||
      !json.contains("SealedSecret") || !json["SealedSecret"].is_string()) {
    return std::nullopt;
  }
  const auto sealed = FromHex(json["SealedSecret"].get<std::string>());
  if (!sealed) return std::nullopt;
  auto secret = keys.Decrypt(*sealed, SecretContext);
  if (!secret || json["AccountId"].get<std::string>().empty()) return std::nullopt;
  return GameServicesAccount{json["AccountId"].get<std::string>(), std::move(*secret)};
}

}  // namespace

std::optional<GameServicesAccount> GameServicesAccount::Load(const std::filesystem::path& folder,
                                                             std::string& problem) {
  const std::filesystem::path path = folder / FILE_NAME;
  const AtomicFile::Content content = AtomicFile::Read(path);
  if (!content.exists) return std::nullopt;
  // A key store that does not open says nothing about the account file, so the file stays where it
  // is and is not set aside.
  auto keys = KeyStore::Open(folder / KEYSTORE_FOLDER, problem);
  if (!keys) return std::nullopt;
  std::optional<GameServicesAccount> account;
  if (content.bytes) account = Read(*content.bytes, *keys);
  if (!account) {
    std::string setAside;
    const auto moved = AtomicFile::SetAside(path, AtomicFile::UtcStamp(), setAside);
    problem = "the game-services account file " + path.string() + " cannot be read; " +
              (moved ? "it was moved to " + *moved : "it could not be moved aside: " + setAside);
  }
  return account;
}

bool GameServicesAccount::Save(const std::filesystem::path& folder, std::string& problem) const {
  auto keys = KeyStore::Open(folder / KEYSTORE_FOLDER, problem);
  if (!keys) return false;
  const nlohmann::json json{{"AccountId", accountId}, {"SealedSecret", ToHex(keys->Encrypt(secret, SecretContext))}};
  return AtomicFile::Write(folder / FILE_NAME, json.dump(), problem);
}

}  // namespace platform
