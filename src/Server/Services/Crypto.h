#pragma once
// Random identifiers and tickets, one-way hashes of tickets, and password hashing (argon2id).
#include <cstdint>
#include <optional>
#include <string>

namespace server {

struct PasswordHashCost {
  unsigned long long operations;
  std::size_t memoryBytes;
  static PasswordHashCost Interactive();
  // The smallest cost argon2id allows: for tests only, where hashing speed matters.
  static PasswordHashCost Minimal();
};

class Crypto {
 public:
  // Must run once before any other call (it is cheap and safe to call again).
  static bool Init();
  static std::string RandomHex(std::size_t bytes);
  // 256-bit session tickets and one-time codes.
  static std::string NewToken() { return RandomHex(32); }
  // Player, entity and item instance ids: 16 upper-case hex digits.
  static std::string NewId();
  static std::string Sha256Hex(const std::string& text);
  static std::optional<std::string> HashPassword(const std::string& password, const PasswordHashCost& cost);
  static bool VerifyPassword(const std::string& hash, const std::string& password);
};

}  // namespace server
