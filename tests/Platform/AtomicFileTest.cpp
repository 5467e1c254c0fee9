// The one way every file the game keeps is written and read: whole or not at all, never
// through a link, every failure reported.
#include "Platform/Files/AtomicFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace platform {
namespace {

namespace fs = std::filesystem;

// Gives each test a new folder of its own. The files under test go into a subfolder, so a test can
// also place something outside it, such as the target of a link.
class AtomicFileTest : public ::testing::Test {
 protected:
  AtomicFileTest() {
    // mkdtemp replaces the XXXXXX in place, so it needs a string it may write to.
    std::string pattern = (fs::temp_directory_path() / "atomic-file-test-XXXXXX").string();
    m_root = ::mkdtemp(pattern.data());
    fs::create_directories(Folder());
  }
  ~AtomicFileTest() override { fs::remove_all(m_root); }

  fs::path Folder() const { return m_root / "private"; }
  static std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Counts whatever lies in the folder, so a forgotten temporary file shows up as one entry too
  // many.
  std::size_t Entries() const {
    return static_cast<std::size_t>(std::distance(fs::directory_iterator(Folder()), fs::directory_iterator()));
  }

  fs::path m_root;
};

TEST_F(AtomicFileTest, AWriteReplacesTheFileWholeForItsOwnerOnly) {
  const fs::path file = Folder() / "record.cfg";
  std::string problem;
  // The long text comes first so that an overwrite in place would show: "short" would be followed
  // by the rest of the 10000 letters.
  ASSERT_TRUE(AtomicFile::Write(file, std::string(10000, 'a'), problem)) << problem;
  ASSERT_TRUE(AtomicFile::Write(file, "short", problem)) << problem;
  EXPECT_EQ(Contents(file), "short");
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(Entries(), 1u);  // no temporary file left behind
  const auto content = AtomicFile::Read(file);
  EXPECT_TRUE(content.exists);
  EXPECT_EQ(content.bytes, "short");
}

TEST_F(AtomicFileTest, ALinkIsNeverFollowed) {
  const fs::path outside = m_root / "outside.txt";
  std::ofstream(outside) << "not the game's";
  const fs::path file = Folder() / ".device-id";
  fs::create_symlink(outside, file);

  const auto read = AtomicFile::Read(file);
  // There but without bytes is a different answer from missing, so a caller need not take a
  // refused file for a first start.
  EXPECT_TRUE(read.exists);
  EXPECT_FALSE(read.bytes) << "read through a link";

  std::string problem;
  // The write replaces the link itself; the file it pointed to keeps its text.
  ASSERT_TRUE(AtomicFile::Write(file, "mine", problem)) << problem;
  EXPECT_EQ(Contents(outside), "not the game's");
  EXPECT_FALSE(fs::is_symlink(file));
  EXPECT_EQ(Contents(file), "mine");
}

TEST_F(AtomicFileTest, WhatIsNoPlainReadableFileReadsAsThereButUnreadable) {
  fs::create_directories(Folder() / "a-folder");
  std::ofstream(Folder() / "too-big") << std::string(100, 'x');
  ::mkfifo((Folder() / "a-pipe").c_str(), 0600);
  for (const char* name : {"a-folder", "too-big", "a-pipe"}) {
    // The limit of 50 bytes is what makes the 100-byte file too big. The pipe has no writer, so a
    // plain blocking open would hang the test here.
    const auto content = AtomicFile::Read(Folder() / name, 50);
    EXPECT_TRUE(content.exists) << name;
    EXPECT_FALSE(content.bytes) << name;
  }
  EXPECT_FALSE(AtomicFile::Read(Folder() / "missing").exists);
}

TEST_F(AtomicFileTest, AFailedWriteSaysWhyAndLeavesWhatWasThere) {
  const fs::path taken = Folder() / "taken";
  // A folder with something in it cannot be replaced by renaming a file over it, which makes the
  // write fail.
  fs::create_directories(taken / "inside");
  std::string problem;
  EXPECT_FALSE(AtomicFile::Write(taken, "bytes", problem));
  EXPECT_NE(problem.find(taken.string()), std::string::npos) << problem;
  EXPECT_TRUE(fs::is_directory(taken / "inside"));
  EXPECT_EQ(Entries(), 1u);  // the temporary file is gone too
}

TEST_F(AtomicFileTest, KeepLeavesAFileAlreadyThere) {
  const fs::path file = Folder() / "installation.key";
  std::string problem;
  ASSERT_TRUE(AtomicFile::Write(file, "first", problem, AtomicFile::Existing::Keep)) << problem;
  // Keep reports success although "second" was not written, so a caller who needs the content in
  // force has to read the file back.
  ASSERT_TRUE(AtomicFile::Write(file, "second", problem, AtomicFile::Existing::Keep)) << problem;
  EXPECT_EQ(Contents(file), "first");
  EXPECT_EQ(Entries(), 1u);
}

TEST_F(AtomicFileTest, SetAsideKeepsEveryDamagedCopy) {
  std::string problem;
  for (const char* text : {"one", "two"}) {
    std::ofstream(Folder() / "pairly.db") << text;
    // Both rounds use the same time stamp, so the second copy gets "-2" after its name instead of
    // replacing the first.
    ASSERT_TRUE(AtomicFile::SetAside(Folder() / "pairly.db", "20240312T100000Z", problem)) << problem;
  }
  EXPECT_EQ(Contents(Folder() / "pairly.db.unreadable-20240312T100000Z"), "one");
  EXPECT_EQ(Contents(Folder() / "pairly.db.unreadable-20240312T100000Z-2"), "two");
  EXPECT_FALSE(fs::exists(Folder() / "pairly.db"));
}

}  // namespace
}  // namespace platform
