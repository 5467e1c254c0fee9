// The device identifier is the device account's sign-in: it must survive every start, and a
// file that holds none must be kept aside and said so, never silently replaced.
#include "Scripts/DeviceIdentity.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace pairly {
namespace {

namespace fs = std::filesystem;

// Every test gets a folder of its own, made in the constructor and removed with all its content in
// the destructor, so no identifier is carried from one test to another.
class DeviceIdentityTest : public ::testing::Test {
 protected:
  DeviceIdentityTest() {
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer and not a
    // literal.
    std::string pattern = (fs::temp_directory_path() / "device-identity-test-XXXXXX").string();
    m_folder = ::mkdtemp(pattern.data());
  }
  ~DeviceIdentityTest() override { fs::remove_all(m_folder); }

  fs::path File() const { return m_folder / DeviceIdentity::FILE_NAME; }
  // Reads the raw bytes, so that even an added line end would show as a difference from the
  // identifier.
  std::string Stored() const {
    std::ifstream in(File(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Counts by the start of the name only; whatever follows the last dash is left open.
  std::size_t SetAside() const {
    std::size_t count = 0;
    for (const auto& entry : fs::directory_iterator(m_folder)) {
      count += entry.path().filename().string().rfind(".device-id.unreadable-", 0) == 0 ? 1 : 0;
    }
    return count;
  }

  fs::path m_folder;
};

TEST_F(DeviceIdentityTest, TheIdentifierMadeOnceIsTheOneOfEveryLaterStart) {
  const std::string id = DeviceIdentity::Obtain(m_folder);
  EXPECT_TRUE(DeviceIdentity::IsIdentifier(id));
  EXPECT_EQ(Stored(), id);
  EXPECT_EQ(DeviceIdentity::Obtain(m_folder), id);
  // An editor's line end is no damage.
  std::ofstream(File(), std::ios::trunc) << id << "\n";
  EXPECT_EQ(DeviceIdentity::Obtain(m_folder), id);
  EXPECT_EQ(SetAside(), 0u);
}

TEST_F(DeviceIdentityTest, AFileWithoutAnIdentifierIsKeptAsideAndSaidSo) {
  // An identifier is 32 lowercase hex digits. The damaged forms are nothing, 16 digits, 33 digits,
  // and two of the right length with wrong characters: capitals and zero bytes.
  const std::string valid = "0123456789abcdef0123456789abcdef";
  for (const std::string& damaged : {std::string(), valid.substr(0, 16), valid + "0", std::string("ABCDEF") + valid.substr(6),
                                     std::string(32, '\0')}) {
    // The folder is emptied for each form; otherwise the files set aside would add up and the
    // count of exactly 1 would fail in the second round.
    fs::remove_all(m_folder);
    fs::create_directories(m_folder);
    std::ofstream(File(), std::ios::binary) << damaged;
    ::testing::internal::CaptureStderr();
    const std::string id = DeviceIdentity::Obtain(m_folder);
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(DeviceIdentity::IsIdentifier(id));
    EXPECT_EQ(Stored(), id);
    EXPECT_EQ(SetAside(), 1u) << damaged.size();
    EXPECT_NE(log.find(".device-id.unreadable-"), std::string::npos) << log;
  }
}

}  // namespace
}  // namespace pairly
