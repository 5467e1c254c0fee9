// The key store guards the one secret the device keeps (the e-mail password): the key must
// stay private to its owner, survive restarts, never be replaced behind a reader's back, and
// any change to a ciphertext must be caught rather than decrypt to garbage.

#include "Platform/KeyStore/KeyStore.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace platform {
namespace {

namespace fs = std::filesystem;

// The use a secret is sealed for. Decrypt must be given the same text as Encrypt, or it gives
// nothing.
constexpr std::string_view Context = "test password";

// Each test starts with an empty root folder. The key folder lies two levels below it and is not
// made here, so the first Open has to create both levels.
class KeyStoreTest : public ::testing::Test {
 protected:
  KeyStoreTest() {
    std::string pattern = (fs::temp_directory_path() / "keystore-test-XXXXXX").string();
    m_root = ::mkdtemp(pattern.data());
  }
  ~KeyStoreTest() override { fs::remove_all(m_root); }

  fs::path KeyFolder() const { return m_root / "private" / "keystore"; }
  fs::path KeyFile() const { return KeyFolder() / KeyStore::KeyFileName; }

  KeyStore OpenStore(const fs::path& folder) {
    std::string problem;
    auto store = KeyStore::Open(folder, problem);
    EXPECT_TRUE(store) << problem;
    // There is no empty KeyStore to return, and ASSERT cannot be used in a function that returns a
    // value, so a failed open ends the test by throwing.
    if (!store) throw std::runtime_error("no key store: " + problem);
    return std::move(*store);
  }
  KeyStore OpenStore() { return OpenStore(KeyFolder()); }

  static unsigned Mode(const fs::path& path) {
    struct stat status {};
    // lstat looks at the entry itself and does not follow a link.
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    // The mask drops the file type and leaves the permission bits to compare.
    return status.st_mode & 0777;
  }

  fs::path m_root;
};

TEST_F(KeyStoreTest, FirstOpenMakesAKeyOnlyItsOwnerCanRead) {
  const KeyStore store = OpenStore();
  EXPECT_EQ(Mode(KeyFolder()), 0700u);
  EXPECT_EQ(Mode(KeyFile()), 0600u);
  // Nothing but the key file is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(KeyFolder()), fs::directory_iterator()), 1);
}

TEST_F(KeyStoreTest, SecretsSurviveReopening) {
  // This store is gone at the end of the statement, so the next one can decrypt only with the key
  // it reads from the file.
  const std::string sealed = OpenStore().Encrypt("correct horse", Context);
  EXPECT_EQ(sealed.find("correct horse"), std::string::npos);
  EXPECT_EQ(OpenStore().Decrypt(sealed, Context), "correct horse");
  // An empty secret comes back as an empty text, which is not the same as the empty optional of a
  // failed Decrypt.
  EXPECT_EQ(OpenStore().Decrypt(OpenStore().Encrypt("", Context), Context), "");
}

TEST_F(KeyStoreTest, EachEncryptionUsesAFreshNonce) {
  const KeyStore store = OpenStore();
  // Equal texts must not give equal ciphertexts, or a reader of the file could see that two
  // secrets are the same.
  EXPECT_NE(store.Encrypt("same", Context), store.Encrypt("same", Context));
}

TEST_F(KeyStoreTest, AnyChangedByteIsDetected) {
  const KeyStore store = OpenStore();
  const std::string sealed = store.Encrypt("hunter2", Context);
  // Goes through each position, so whatever precedes the sealed text is covered as well as the
  // text itself.
  for (std::size_t i = 0; i < sealed.size(); ++i) {
    std::string changed = sealed;
    // Flipping the lowest bit always gives another value; writing a fixed byte could by chance
    // leave the old one.
    changed[i] = static_cast<char>(changed[i] ^ 0x01);
    EXPECT_FALSE(store.Decrypt(changed, Context)) << "byte " << i;
  }
}

TEST_F(KeyStoreTest, WhatIsNotOurCiphertextDoesNotDecrypt) {
  const KeyStore store = OpenStore();
  const std::string sealed = store.Encrypt("hunter2", Context);
  // Another folder means another key, as a second installation would have.
  const KeyStore otherInstallation = OpenStore(m_root / "other");
  struct Case {
    const char* name;
    std::optional<std::string> result;
  };
  // The Decrypt calls run while the table is built; the loop afterwards only looks at their
  // results.
  const Case cases[] = {
      {"empty", store.Decrypt("", Context)},
      {"cut short", store.Decrypt(sealed.substr(0, sealed.size() - 1), Context)},
      {"header only", store.Decrypt(sealed.substr(0, 25), Context)},
      {"longer", store.Decrypt(sealed + "x", Context)},
      {"other use", store.Decrypt(sealed, "another purpose")},
      {"other key", otherInstallation.Decrypt(sealed, Context)},
      {"clear text", store.Decrypt("hunter2", Context)},
  };
  for (const auto& c : cases) EXPECT_FALSE(c.result) << c.name;
}

TEST_F(KeyStoreTest, AKeyFileHoldingNoKeyIsKeptAsideAndReplaced) {
  const std::string sealed = OpenStore().Encrypt("hunter2", Context);
  { std::ofstream(KeyFile(), std::ios::trunc) << "garbage"; }
  std::string problem;
  const auto store = KeyStore::Open(KeyFolder(), problem);
  ASSERT_TRUE(store) << problem;
  // Open succeeds and still fills in `problem`, so callers have to judge by the returned store and
  // treat the text as something to report.
  EXPECT_NE(problem.find("unreadable"), std::string::npos) << problem;
  // The price of a new key: what was sealed with the old one can no longer be read.
  EXPECT_FALSE(store->Decrypt(sealed, Context));
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(KeyFolder())) names.push_back(entry.path().filename().string());
  ASSERT_EQ(names.size(), 2u);
  // A directory is listed in no fixed order, so the copy is whichever name is not that of the key
  // file.
  const auto aside = names[0] == KeyStore::KeyFileName ? names[1] : names[0];
  EXPECT_EQ(aside.rfind(std::string(KeyStore::KeyFileName) + ".unreadable-", 0), 0u) << aside;
  std::ifstream kept(KeyFolder() / aside);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "garbage");
}

TEST_F(KeyStoreTest, AKeyFileOpenToOthersIsClosedAndKept) {
  const std::string sealed = OpenStore().Encrypt("hunter2", Context);
  fs::permissions(KeyFile(), fs::perms(0644));
  std::string problem;
  const auto store = KeyStore::Open(KeyFolder(), problem);
  ASSERT_TRUE(store) << problem;
  EXPECT_FALSE(problem.empty());
  EXPECT_EQ(Mode(KeyFile()), 0600u);
  // Only the permissions are put right. The key stays the same, so existing secrets remain
  // readable.
  EXPECT_EQ(store->Decrypt(sealed, Context), "hunter2");
}

TEST_F(KeyStoreTest, RefusesWhatIsNotAPlainKeyFile) {
  OpenStore();
  const fs::path elsewhere = m_root / "elsewhere.key";
  // The real key is moved away and linked back, so a good key lies behind the link and the link
  // alone is the reason to refuse.
  fs::rename(KeyFile(), elsewhere);
  fs::create_symlink(elsewhere, KeyFile());
  std::string problem;
  EXPECT_FALSE(KeyStore::Open(KeyFolder(), problem));
  EXPECT_FALSE(problem.empty());

  { std::ofstream(m_root / "a file") << "x"; }
  // Here the folder's own path is taken by a file, so no key folder can be made there.
  EXPECT_FALSE(KeyStore::Open(m_root / "a file", problem));
  EXPECT_FALSE(problem.empty());
}

// Processes that start together on a fresh installation must end up sharing one key: the key
// file appears whole, once, and is never overwritten by a later creator.
TEST_F(KeyStoreTest, ProcessesStartingTogetherShareOneKey) {
  constexpr int Children = 4;
  // Nothing is ever written to this pipe; closing it is the starting signal that makes the
  // children open the store as close together as possible.
  int gate[2];
  ASSERT_EQ(::pipe(gate), 0);
  std::vector<pid_t> children;
  for (int i = 0; i < Children; ++i) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      ::close(gate[1]);
      char go = 0;
      // read returns 0 only once no process holds a write end, which is why each child first
      // closes its own copy.
      const bool released = ::read(gate[0], &go, 1) == 0;  // all start when the pipe closes
      std::string problem;
      auto store = KeyStore::Open(KeyFolder(), problem);
      if (released && store) {
        // The stream is a temporary and is closed at the end of this statement. That matters
        // because _Exit flushes nothing.
        std::ofstream(m_root / ("sealed-" + std::to_string(i)), std::ios::binary) << store->Encrypt("child", Context);
      }
      // Leaves at once, without destructors: the fixture's would delete the folder the other
      // processes are still using.
      std::_Exit(store ? 0 : 1);
    }
    children.push_back(pid);
  }
  ::close(gate[0]);
  ::close(gate[1]);
  for (const pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // Each child must have got a store, whether it made the key or found one.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const KeyStore store = OpenStore();
  for (int i = 0; i < Children; ++i) {
    std::ifstream in(m_root / ("sealed-" + std::to_string(i)), std::ios::binary);
    // One store opens all the texts only if each child sealed with the same key. A missing file
    // reads as empty and fails here too.
    EXPECT_EQ(store.Decrypt(std::string(std::istreambuf_iterator<char>(in), {}), Context), "child") << i;
  }
}

}  // namespace
}  // namespace platform
