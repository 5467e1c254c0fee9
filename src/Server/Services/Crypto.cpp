/*
 * Wraps libsodium's buffers and return codes in strings, optionals and booleans. Random ids and
 * digests share the same hex conversion, and a password hash carries what its later check needs.
 */
#include "Server/Services/Crypto.h"

#include <sodium.h>

#include <cctype>
#include <vector>

namespace server {

PasswordHashCost PasswordHashCost::Interactive() {
  return {crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE};
}

PasswordHashCost PasswordHashCost::Minimal() { return {crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN}; }

bool Crypto::Init() { return sodium_init() >= 0; }

std::string Crypto::RandomHex(std::size_t bytes) {
  std::vector<unsigned char> raw(bytes);
  randombytes_buf(raw.data(), raw.size());
  // sodium_bin2hex also writes a terminating zero, which pop_back removes: 8 bytes take 17
  // characters here and leave 16.
  std::string hex(bytes * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), raw.data(), raw.size());
  hex.pop_back();
  return hex;
}

std::string Crypto::NewId() {
  std::string id = RandomHex(8);
  for (char& c : id) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return id;
}

std::string Crypto::Sha256Hex(const std::string& text) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(text.data()), text.size());
  std::string hex(sizeof digest * 2 + 1, '\0');
  sodium_bin2hex(hex.data(), hex.size(), digest, sizeof digest);
  hex.pop_back();
  return hex;
}

std::optional<std::string> Crypto::HashPassword(const std::string& password, const PasswordHashCost& cost) {
  char hash[crypto_pwhash_STRBYTES];
  // The text written holds the algorithm, salt and cost, so VerifyPassword takes no cost and
  // hashes made at an older cost still verify. The call fails when the memory it asks for cannot
  // be had.
  if (crypto_pwhash_str_alg(hash, password.data(), password.size(), cost.operations, cost.memoryBytes,
                            crypto_pwhash_ALG_ARGON2ID13) != 0) {
    return std::nullopt;
  }
  return std::string(hash);
}

bool Crypto::VerifyPassword(const std::string& hash, const std::string& password) {
  return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

}  // namespace server
