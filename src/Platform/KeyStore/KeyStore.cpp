/*
 * Seals and unseals short texts with one random key that lives in a file. Open prepares the
 * folder, then reads the key file and, when it is missing or holds no key, makes one and reads it
 * back, so the key in use is the one on disk. Encrypt and Decrypt share that key and a fixed
 * layout of version byte, nonce and encrypted text with tag. Temporary buffers that held key bytes
 * are wiped before they go out of use. A moved-from store has no key, so neither Encrypt nor
 * Decrypt may be called on it.
 */
#include "Platform/KeyStore/KeyStore.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "Platform/Files/AtomicFile.h"
#include "Platform/Files/UniqueFd.h"

namespace platform {

// Holds the only lasting copy of the key in memory: it cannot be copied, moving a KeyStore moves
// just the pointer to it, and the destructor wipes the bytes. sodium_memzero is used because a
// plain memset before destruction may be optimised away.
struct KeyStore::SecretKey {
  std::array<unsigned char, crypto_aead_xchacha20poly1305_ietf_KEYBYTES> bytes{};
  SecretKey() = default;
  SecretKey(const SecretKey&) = delete;
  SecretKey& operator=(const SecretKey&) = delete;
  ~SecretKey() { sodium_memzero(bytes.data(), bytes.size()); }
};

namespace {

namespace fs = std::filesystem;
using Key = std::array<unsigned char, crypto_aead_xchacha20poly1305_ietf_KEYBYTES>;

// Key file: "PKEY", a format version byte, then the raw key.
constexpr std::string_view KeyMagic = "PKEY";
constexpr unsigned char KeyFormatVersion = 1;
// 4 bytes of magic, 1 of version and 32 of key make 37.
constexpr std::size_t KeyFileSize = KeyMagic.size() + 1 + Key{}.size();
// Ciphertext: a format version byte, the nonce, then the encrypted text with its tag.
constexpr unsigned char SealFormatVersion = 1;
constexpr std::size_t NonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t TagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;

// Reads errno, so it must be called straight after the call that failed.
std::string Describe(const std::string& what, const fs::path& path) {
  return what + " " + path.string() + ": " + std::strerror(errno);
}

// Makes the parents first, then the folder itself with mkdir so that it has its narrow mode from
// the first moment. An error from the parents is not looked at, as mkdir then fails and reports
// it.
bool EnsureFolder(const fs::path& folder, std::string& problem) {
  std::error_code error;
  if (folder.has_parent_path()) fs::create_directories(folder.parent_path(), error);
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    problem = Describe("cannot make the key folder", folder);
    return false;
  }
  // EEXIST only says that the name is taken, perhaps by a file.
  if (!fs::is_directory(folder, error)) {
    problem = "the key folder " + folder.string() + " is not a folder";
    return false;
  }
  return true;
}

// Decides what Open does next: Missing leads to a new key, NotAKey to the same after the file is
// moved away, and Refused ends the attempt without replacing the file.
enum class KeyFileState { Missing, Usable, NotAKey, Refused };

// Reads the key file; only a plain file owned by this user is trusted, and one that others
// could read is closed to them first.
KeyFileState ReadKeyFile(const fs::path& path, Key& key, std::string& problem) {
  // O_NOFOLLOW makes a symbolic link at this path fail to open, which ends as Refused and not as
  // Missing.
  const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (!fd) {
    if (errno == ENOENT) return KeyFileState::Missing;
    problem = Describe("cannot open the key file", path);
    return KeyFileState::Refused;
  }
  // Checked on the open descriptor and not on the path, so the file examined is the very one that
  // is read below.
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid()) {
    problem = "the key file " + path.string() + " is not a plain file of this user";
    return KeyFileState::Refused;
  }
  // The mask picks the bits of group and others: 0644 & 077 leaves 044 and the file is closed to
  // them, 0600 & 077 leaves 0. The text put in `problem` here is a notice, as the read goes on.
  if ((status.st_mode & 077) != 0) {
    if (::fchmod(fd.get(), 0600) != 0) {
      problem = Describe("cannot close the key file to others", path);
      return KeyFileState::Refused;
    }
    problem = "the key file " + path.string() + " was readable by others; closed to them";
  }
  // One byte larger than a key file, so that a longer file shows: 37 bytes read can be a key, 38
  // cannot.
  std::array<unsigned char, KeyFileSize + 1> content{};
  ssize_t size = 0;
  do {
    size = ::read(fd.get(), content.data(), content.size());
  } while (size < 0 && errno == EINTR);
  if (size != static_cast<ssize_t>(KeyFileSize) || std::memcmp(content.data(), KeyMagic.data(), KeyMagic.size()) != 0 ||
      content[KeyMagic.size()] != KeyFormatVersion) {
    sodium_memzero(content.data(), content.size());
    return KeyFileState::NotAKey;
  }
  std::memcpy(key.data(), content.data() + KeyMagic.size() + 1, key.size());
  sodium_memzero(content.data(), content.size());
  return KeyFileState::Usable;
}

// The key file appears whole or not at all, and a key another process made first is never
// overwritten.
bool CreateKeyFile(const fs::path& path, std::string& problem) {
  // The new key is not handed back to the caller; Open gets it by reading the file again.
  std::array<unsigned char, KeyFileSize> content{};
  std::memcpy(content.data(), KeyMagic.data(), KeyMagic.size());
  content[KeyMagic.size()] = KeyFormatVersion;
  crypto_aead_xchacha20poly1305_ietf_keygen(content.data() + KeyMagic.size() + 1);
  const std::string_view bytes(reinterpret_cast<const char*>(content.data()), content.size());
  const bool written = AtomicFile::Write(path, bytes, problem, AtomicFile::Existing::Keep);
  sodium_memzero(content.data(), content.size());
  return written;
}

// Renames a broken key file out of the way, keeping it for whoever wants to look at it.
bool SetAside(const fs::path& path, std::string& problem) {
  const auto aside = AtomicFile::SetAside(path, AtomicFile::UtcStamp(), problem);
  if (!aside) return false;
  problem = "the key file " + path.string() + " held no key; kept as " + *aside +
            " and replaced by a new key (secrets sealed with the old one are lost)";
  return true;
}

}  // namespace

KeyStore::KeyStore(std::unique_ptr<SecretKey> key) : m_key(std::move(key)) {}
KeyStore::KeyStore(KeyStore&&) noexcept = default;
KeyStore& KeyStore::operator=(KeyStore&&) noexcept = default;
KeyStore::~KeyStore() = default;

std::optional<KeyStore> KeyStore::Open(const std::filesystem::path& folder, std::string& problem) {
  problem.clear();
  // Must come before any other libsodium call. It returns 1 when the library was already started,
  // so only a negative result is a failure.
  if (sodium_init() < 0) {
    problem = "the crypto library did not start";
    return std::nullopt;
  }
  if (!EnsureFolder(folder, problem)) return std::nullopt;
  const fs::path path = folder / KeyFileName;
  auto key = std::make_unique<SecretKey>();
  // Two rounds at most: a missing or broken key is replaced once, then read back.
  for (int round = 0; round < 2; ++round) {
    // Reads straight into the heap object that the store will own, which leaves no further copy of
    // the key to wipe.
    switch (ReadKeyFile(path, key->bytes, problem)) {
      case KeyFileState::Usable:
        return KeyStore(std::move(key));
      case KeyFileState::Refused:
        return std::nullopt;
      case KeyFileState::NotAKey:
        // With the broken file out of the way the case is the same as a missing key, hence the
        // fall through.
        if (!SetAside(path, problem)) return std::nullopt;
        [[fallthrough]];
      case KeyFileState::Missing: {
        // A separate text, so that a successful creation leaves the notice from SetAside in
        // `problem` for the caller.
        std::string created;
        if (!CreateKeyFile(path, created)) {
          problem = created;
          return std::nullopt;
        }
        break;
      }
    }
  }
  problem = "the key file " + path.string() + " could not be read back";
  return std::nullopt;
}

std::string KeyStore::Encrypt(std::string_view clearText, std::string_view context) const {
  // The result is 41 bytes longer than the text (1 version, 24 nonce, 16 tag): "s3cret" with its 6
  // bytes gives 47.
  std::string sealed(1 + NonceSize + clearText.size() + TagSize, '\0');
  auto* out = reinterpret_cast<unsigned char*>(sealed.data());
  out[0] = SealFormatVersion;
  unsigned char* nonce = out + 1;
  // The nonce need not be secret and is stored in front of the ciphertext, where Decrypt finds it.
  // At 24 bytes it can be drawn at random without keeping count of those used.
  randombytes_buf(nonce, NonceSize);
  unsigned long long sealedSize = 0;
  // `context` goes in as associated data: it is covered by the tag but not stored, so Decrypt must
  // be given the same text again.
  crypto_aead_xchacha20poly1305_ietf_encrypt(
      nonce + NonceSize, &sealedSize, reinterpret_cast<const unsigned char*>(clearText.data()), clearText.size(),
      reinterpret_cast<const unsigned char*>(context.data()), context.size(), nullptr, nonce, m_key->bytes.data());
  return sealed;
}

std::optional<std::string> KeyStore::Decrypt(std::string_view sealed, std::string_view context) const {
  // The length check comes first: it keeps sealed[0] off an empty text and the subtractions below
  // from wrapping around. Exactly 41 bytes is valid and stands for an empty text.
  if (sealed.size() < 1 + NonceSize + TagSize || static_cast<unsigned char>(sealed[0]) != SealFormatVersion) {
    return std::nullopt;
  }
  const auto* in = reinterpret_cast<const unsigned char*>(sealed.data());
  const unsigned char* nonce = in + 1;
  const std::size_t cipherSize = sealed.size() - 1 - NonceSize;
  std::string clear(cipherSize - TagSize, '\0');
  unsigned long long clearSize = 0;
  // The tag is verified here, and a mismatch gives no text at all, whether the bytes, the key or
  // the context differ.
  if (crypto_aead_xchacha20poly1305_ietf_decrypt(
          reinterpret_cast<unsigned char*>(clear.data()), &clearSize, nullptr, nonce + NonceSize, cipherSize,
          reinterpret_cast<const unsigned char*>(context.data()), context.size(), nonce, m_key->bytes.data()) != 0) {
    return std::nullopt;
  }
  return clear;
}

}  // namespace platform
