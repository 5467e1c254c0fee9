/*
 * Sends a local file to the service and back, and checks the cases where nothing may be
 * transferred. Each test works on notes.txt in the data folder through the pointer taken in SetUp,
 * and runs frames until the file client reports success or a request is counted. An upload left
 * pending has to be aborted before another can go through.
 */
#include "Backend/BackendFixture.h"

#include <fstream>
#include <sstream>

namespace backendtest {
namespace {

class OnlineFileTest : public BackendFixture {
 protected:
  void SetUp() override {
    BackendFixture::SetUp();
    SignIn();
    file = pandora->onlineFile.get();
    // loginResult is an optional and is dereferenced here, so SignIn has to come first.
    pandora->SetOnlineLoginVariable(*pandora->authenticationPandora->loginResult);
    file->SettingLocalFile("notes.txt");
  }
  void Write(const std::string& text) { std::ofstream(dataDir / "notes.txt", std::ios::binary) << text; }
  std::string Read() {
    std::ifstream in(dataDir / "notes.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  vastion::OnlineFile* file = nullptr;
};

TEST_F(OnlineFileTest, AnUploadedFileDownloadsBackEqual) {
  EXPECT_EQ(file->ENTITY_PLAYER_TYPE, "player");
  // The length is given because of the zero byte: 5 + 1 + 6 = 12. Without it the string would end
  // after "saved".
  Write(std::string("saved\0bytes\n", 12));
  file->UploadFile();
  ASSERT_TRUE(FramesUntil([&] { return file->IsFileUploaded(); }));
  // With the local copy gone, Read can only return what the download wrote.
  std::filesystem::remove(dataDir / "notes.txt");
  file->DownloadFile();
  ASSERT_TRUE(FramesUntil([&] { return file->IsFileDownloaded(); }));
  EXPECT_EQ(Read(), std::string("saved\0bytes\n", 12));
  EXPECT_EQ(pandora->m_status, 0);  // files do not use the request status
}

TEST_F(OnlineFileTest, WithoutTheLocalFileNothingIsPutOrFinalized) {
  file->UploadFile();
  ASSERT_TRUE(FramesUntil([&] { return Count("POST /v1/files/initiate-upload") == 1; }));
  // Extra frames give an unwanted PUT or finalize time to show up in the counts.
  Frames(5);
  EXPECT_EQ(Count("PUT /v1/files/upload/") + Count("POST /v1/files/finalize-upload"), 0u);
  EXPECT_FALSE(file->IsFileUploaded());
}

TEST_F(OnlineFileTest, APendingUploadIsAbortedAndNotStartedAgain) {
  file->UploadFile();  // no local file: the upload stays pending
  Frames(5);
  Write("content");
  file->UploadFile();
  // The file exists by now, yet the second call ends in an abort because the first upload is still
  // pending. It takes a third call to upload.
  ASSERT_TRUE(FramesUntil([&] { return Count("POST /v1/files/abort-upload") == 1; }));
  Frames(5);
  EXPECT_FALSE(file->IsFileUploaded());
  // Once aborted, a new upload goes through.
  file->UploadFile();
  EXPECT_TRUE(FramesUntil([&] { return file->IsFileUploaded(); }));
}

TEST_F(OnlineFileTest, AnEmptyFileListWritesNothing) {
  file->DownloadFile();
  ASSERT_TRUE(FramesUntil([&] { return Count("POST /v1/files/list") == 1; }));
  Frames(5);
  EXPECT_FALSE(file->IsFileDownloaded());
  EXPECT_FALSE(std::filesystem::exists(dataDir / "notes.txt"));
}

TEST_F(OnlineFileTest, ANameOutsideThePrivateFolderIsNeitherReadNorWritten) {
  file->SettingLocalFile("../outside.txt");
  file->UploadFile();
  file->DownloadFile();
  Frames(5);
  EXPECT_EQ(Count("POST /v1/files/initiate-upload") + Count("POST /v1/files/list"), 0u);
}

}  // namespace
}  // namespace backendtest
