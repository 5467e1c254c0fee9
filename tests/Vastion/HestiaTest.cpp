// Local storage holds what a player cannot get back: the settings, the sign-in credential and
// the progress kept on the device. These tests follow a device through its runs (a run is a
// new engine and a new Hestia over the same private folder), and check that the files survive
// a killed process, that an unreadable file is kept aside and never silently replaced, and
// that the password is never on disk in clear.

#include "Vastion/Hestia/Hestia.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "Engine/Time/Time.h"
#include "Support/FrameworkFixture.h"
#include "Vastion/Hestia/Base/RecordCodec.h"
#include "Vastion/Hestia/Base/RecordWriter.h"
#include "Vastion/Utils/TimeHelper.h"

namespace vastion {
namespace {

namespace fs = std::filesystem;
using engine::DateTime;
using engine::DateTimeKind;

class HestiaTest : public testsupport::FrameworkFixture {
 protected:
  // A new start of the game on this device: a new engine, a new Hestia, `Init` done.
  Hestia& StartRun() {
    StartEngine();
    Hestia& hestia = framework->hestia();
    hestia.Init();
    return hestia;
  }

  // What first loading does with the device files before it signs in.
  static void PrepareStartUp(Hestia& hestia) {
    // A file that exists but cannot be read takes the load branch too. The load itself then puts
    // the defaults in place, so both branches end with usable settings.
    if (hestia.FileSettingExist()) {
      hestia.LoadDataSetting();
    } else {
      hestia.SetDefaultSettingsValues();
    }
    if (hestia.FileCredentialExist()) {
      hestia.LoadDataCredential();
    } else {
      hestia.SetDefaultCredential();
    }
  }

  fs::path PathOf(const std::string& name) const { return dataDir / name; }

  // Binary, so that bytes compare exactly. A file that cannot be opened reads as an empty string.
  std::string ReadFile(const std::string& name) const {
    std::ifstream in(PathOf(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  void WriteFile(const std::string& name, const std::string& bytes) const {
    // The temporary stream is closed at the end of the statement, so the bytes are in the file
    // before the caller goes on.
    std::ofstream(PathOf(name), std::ios::binary | std::ios::trunc) << bytes;
  }

  // Files of the folder whose names start with `prefix`.
  std::vector<std::string> FilesStartingWith(const std::string& prefix) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dataDir)) {
      const std::string name = entry.path().filename().string();
      // Searching backwards from position 0 can match at the start only, which makes this a test
      // for the prefix.
      if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    return names;
  }

  // Removes what is inside, the key folder included, and keeps the data folder itself.
  void EmptyFolder() const {
    for (const auto& entry : fs::directory_iterator(dataDir)) fs::remove_all(entry.path());
  }

  // The expected defaults are built here field by field and not taken from Hestia, so a change to
  // its defaults makes the tests fail.
  static DataSettings DefaultSettings() {
    DataSettings settings;
    settings.SetEnablePushNotifications(true);
    settings.SetVolumeMusic(1);
    settings.SetVolumeSFX(1);
    return settings;
  }

  static DataCredential DefaultCredential() {
    DataCredential credential;
    credential.SetLoginMethod(Enums::LoginMethod::SKIP_LOGIN);
    return credential;
  }

  static DataPlayer Player(bool tutorial, std::optional<std::string> json) {
    DataPlayer player;
    player.SetTutorialComplete(tutorial);
    // The last number counts ticks of 100 ns: 7 gives a fraction of .0000007, which a store that
    // rounds to milliseconds would lose.
    player.SetTimeStamp(DateTime::FromCivil(2024, 5, 4, 3, 2, 1, 7, DateTimeKind::Local));
    player.SetJsonData(std::move(json));
    return player;
  }

  // A credential file as written before passwords were protected: the password in clear.
  static std::string ClearPasswordCredentialFile(const std::string& email, const std::string& password) {
    RecordWriter payload;
    // The order of the fields is the format: login method, email, password, login flag. The
    // version passed to Wrap is what tells the reader that the password is in clear.
    payload.Int32(static_cast<std::int32_t>(Enums::LoginMethod::EMAIL_AND_PASSWORD));
    payload.Text(email);
    payload.Text(password);
    payload.Bool(true);
    return RecordCodec::Wrap(RecordKind::Credential, RecordCodec::ClearPasswordVersion, payload.bytes());
  }
};

TEST_F(HestiaTest, FirstRunWritesTheDefaults) {
  Hestia& first = StartRun();
  // Init alone creates neither file; setting the defaults does, as the next run finds both.
  EXPECT_FALSE(first.FileSettingExist());
  EXPECT_FALSE(first.FileCredentialExist());
  PrepareStartUp(first);
  EXPECT_EQ(first.dataSettings, DefaultSettings());
  EXPECT_EQ(first.dataCredential, DefaultCredential());

  Hestia& next = StartRun();
  ASSERT_TRUE(next.FileSettingExist());
  ASSERT_TRUE(next.FileCredentialExist());
  EXPECT_EQ(next.LoadDataSetting(), Hestia::LoadResult::Loaded);
  EXPECT_EQ(next.LoadDataCredential(), Hestia::LoadResult::Loaded);
  EXPECT_EQ(next.dataSettings, DefaultSettings());
  EXPECT_EQ(next.dataCredential, DefaultCredential());
  EXPECT_EQ(next.dataSettings.Language(), Enums::Language::ENGLISH);
  EXPECT_EQ(next.dataCredential.LoginMethod(), Enums::LoginMethod::SKIP_LOGIN);
}

TEST_F(HestiaTest, SecondRunLoadsWhatWasSavedNotTheDefaults) {
  Hestia& first = StartRun();
  PrepareStartUp(first);
  first.dataSettings.SetRated(true);
  first.dataSettings.SetOfflineMode(true);
  first.dataSettings.SetEnablePushNotifications(false);
  first.dataSettings.SetVolumeMusic(0.25f);
  first.dataSettings.SetVolumeSFX(0.0f);
  first.dataSettings.SetLanguage(Enums::Language::ITALY);
  ASSERT_TRUE(first.SaveDataSetting());
  first.dataCredential.SetLoginMethod(Enums::LoginMethod::GOOGLE_PLAY_GAME);
  first.dataCredential.SetIsLogin(true);
  ASSERT_TRUE(first.SaveDataCredential());
  // Copies, because the next run replaces the Hestia that holds the originals.
  const DataSettings savedSettings = first.dataSettings;
  const DataCredential savedCredential = first.dataCredential;

  Hestia& second = StartRun();
  EXPECT_EQ(second.dataSettings, DataSettings());  // Init starts from empty records
  PrepareStartUp(second);
  EXPECT_EQ(second.dataSettings, savedSettings);
  EXPECT_EQ(second.dataCredential, savedCredential);
}

TEST_F(HestiaTest, PlayerRecordReadsBackExactly) {
  // No progress and empty progress are different values, and the file has to keep them apart.
  const DataPlayer records[] = {Player(true, "{\"level\":3}"), Player(false, std::nullopt), Player(true, "")};
  for (const auto& record : records) {
    Hestia& hestia = StartRun();
    hestia.dataPlayer = record;
    ASSERT_TRUE(hestia.SaveDataPlayer());
    Hestia& next = StartRun();
    EXPECT_EQ(next.LoadDataPlayer(), Hestia::LoadResult::Loaded);
    EXPECT_EQ(next.dataPlayer, record);
    // The kind is checked on its own, so the test does not depend on whether equality of records
    // compares it.
    EXPECT_EQ(next.dataPlayer.TimeStamp().Kind(), DateTimeKind::Local);
  }
}

TEST_F(HestiaTest, ASmallerSaveAfterALargerOneReadsBackAsTheSmallerOnly) {
  Hestia& hestia = StartRun();
  // 100,000 bytes are followed by 2. If the second save wrote over the start of the old file
  // without cutting it, the tail of x's would remain.
  hestia.dataPlayer = Player(true, std::string(100'000, 'x'));
  ASSERT_TRUE(hestia.SaveDataPlayer());
  hestia.dataPlayer = Player(false, "{}");
  ASSERT_TRUE(hestia.SaveDataPlayer());
  Hestia& next = StartRun();
  next.LoadDataPlayer();
  EXPECT_EQ(next.dataPlayer, Player(false, "{}"));
}

TEST_F(HestiaTest, LoadingAMissingFileLeavesTheRecordAsItWas) {
  Hestia& hestia = StartRun();
  DataCredential credential;
  credential.SetEmail("kept@example.com");
  hestia.dataCredential = credential;
  hestia.dataPlayer = Player(true, "{}");
  hestia.dataSettings.SetVolumeMusic(0.5f);
  const DataSettings settings = hestia.dataSettings;
  // Missing is told apart from an unreadable file: nothing is set aside, and each record keeps the
  // values given above.
  EXPECT_EQ(hestia.LoadDataCredential(), Hestia::LoadResult::Missing);
  EXPECT_EQ(hestia.LoadDataPlayer(), Hestia::LoadResult::Missing);
  EXPECT_EQ(hestia.LoadDataSetting(), Hestia::LoadResult::Missing);
  EXPECT_EQ(hestia.dataCredential, credential);
  EXPECT_EQ(hestia.dataPlayer, Player(true, "{}"));
  EXPECT_EQ(hestia.dataSettings, settings);
  // A load that finds nothing must not create the file either.
  EXPECT_FALSE(hestia.FileCredentialExist());
}

TEST_F(HestiaTest, ThePasswordIsStoredOnlyEncryptedAndComesBack) {
  // Holds a two-byte UTF-8 letter and a space, so the password has to survive encryption as plain
  // bytes.
  const std::string password = "p@ss-W\xC3\xB6rd 42";
  Hestia& first = StartRun();
  first.dataCredential.SetLoginMethod(Enums::LoginMethod::EMAIL_AND_PASSWORD);
  first.dataCredential.SetEmail("player@example.com");
  first.dataCredential.SetPassword(password);
  ASSERT_TRUE(first.SaveDataCredential());
  EXPECT_EQ(ReadFile(Hestia::CREDENTIAL_FILE_NAME).find(password), std::string::npos);
  // The key lives apart from the record files, readable by its owner only.
  const fs::path keyFile = dataDir / Hestia::KEYSTORE_FOLDER_NAME / platform::KeyStore::KeyFileName;
  ASSERT_TRUE(fs::exists(keyFile));
  // An exact comparison: one more permission bit, for the group or for others, fails the test.
  EXPECT_EQ(fs::status(keyFile).permissions(), fs::perms::owner_read | fs::perms::owner_write);

  Hestia& second = StartRun();
  ASSERT_EQ(second.LoadDataCredential(), Hestia::LoadResult::Loaded);
  EXPECT_EQ(second.dataCredential.Password(), password);
  EXPECT_EQ(second.dataCredential.Email(), "player@example.com");
}

TEST_F(HestiaTest, AClearPasswordFromAnOlderFileIsReadAndRewrittenProtected) {
  WriteFile(Hestia::CREDENTIAL_FILE_NAME, ClearPasswordCredentialFile("old@example.com", "clear-secret"));
  // Shows that the file really holds the password in clear; without this the later searches would
  // prove nothing by not finding it.
  ASSERT_NE(ReadFile(Hestia::CREDENTIAL_FILE_NAME).find("clear-secret"), std::string::npos);

  Hestia& hestia = StartRun();
  PrepareStartUp(hestia);
  EXPECT_EQ(hestia.dataCredential.LoginMethod(), Enums::LoginMethod::EMAIL_AND_PASSWORD);
  EXPECT_EQ(hestia.dataCredential.Email(), "old@example.com");
  EXPECT_EQ(hestia.dataCredential.Password(), "clear-secret");  // what the sign-in request is built from
  EXPECT_TRUE(hestia.dataCredential.IsLogin());
  // Loading alone has already rewritten the file. The explicit save below must not bring the clear
  // text back.
  EXPECT_EQ(ReadFile(Hestia::CREDENTIAL_FILE_NAME).find("clear-secret"), std::string::npos);

  ASSERT_TRUE(hestia.SaveDataCredential());
  EXPECT_EQ(ReadFile(Hestia::CREDENTIAL_FILE_NAME).find("clear-secret"), std::string::npos);
  Hestia& next = StartRun();
  next.LoadDataCredential();
  EXPECT_EQ(next.dataCredential.Password(), "clear-secret");
}

TEST_F(HestiaTest, ALostKeyCostsOnlyThePassword) {
  Hestia& first = StartRun();
  first.dataCredential.SetLoginMethod(Enums::LoginMethod::EMAIL_AND_PASSWORD);
  first.dataCredential.SetEmail("player@example.com");
  first.dataCredential.SetPassword("secret");
  first.dataCredential.SetIsLogin(true);
  ASSERT_TRUE(first.SaveDataCredential());
  // Removes the key and leaves the credential file whole, so the record can be decoded but its
  // password cannot be decrypted.
  fs::remove_all(dataDir / Hestia::KEYSTORE_FOLDER_NAME);

  Hestia& second = StartRun();
  testing::internal::CaptureStderr();
  // Still Loaded: the file is sound, and email and login method remain usable. The password comes
  // back empty and the log says so.
  EXPECT_EQ(second.LoadDataCredential(), Hestia::LoadResult::Loaded);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("password"), std::string::npos) << log;
  EXPECT_EQ(second.dataCredential.Password(), "");
  EXPECT_EQ(second.dataCredential.Email(), "player@example.com");
  EXPECT_EQ(second.dataCredential.LoginMethod(), Enums::LoginMethod::EMAIL_AND_PASSWORD);
}

TEST_F(HestiaTest, AnUnreadableSettingsFileIsKeptAsideAndTheDefaultsTakeItsPlace) {
  const std::string valid = RecordCodec::Encode(DefaultSettings());
  RecordWriter unknownLanguage;
  // Follows the settings layout: three flags, two volumes and the language number. The file is
  // well formed, and just the value 7 is not a known language.
  for (int i = 0; i < 3; ++i) unknownLanguage.Bool(false);
  unknownLanguage.Float(1);
  unknownLanguage.Float(1);
  unknownLanguage.Int32(7);
  std::string flipped = valid;
  // Changes one bit in the middle and keeps the length, so a check of the size would not notice
  // it.
  flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x10);
  struct Case {
    const char* name;
    std::string bytes;
  };
  // The cases go from no content at all to files that are sound in form but hold the wrong kind of
  // record, a newer version or a value out of range. Each must end the same way.
  const Case cases[] = {
      {"empty", ""},
      {"text", "volume=1\n"},
      {"cut short", valid.substr(0, valid.size() - 3)},
      {"one bit changed", flipped},
      {"another record", RecordCodec::Encode(Player(true, "{}"))},
      {"a newer format", RecordCodec::Wrap(RecordKind::Settings, RecordCodec::CurrentVersion + 1, "")},
      {"an unknown language",
       RecordCodec::Wrap(RecordKind::Settings, RecordCodec::CurrentVersion, unknownLanguage.bytes())},
  };
  for (const auto& c : cases) {
    // Clears the files set aside in the case before, so the count of one below belongs to this
    // case.
    EmptyFolder();
    WriteFile(Hestia::SETTING_FILE_NAME, c.bytes);
    Hestia& hestia = StartRun();
    testing::internal::CaptureStderr();
    PrepareStartUp(hestia);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(hestia.dataSettings, DefaultSettings()) << c.name;
    const auto aside = FilesStartingWith(Hestia::SETTING_FILE_NAME + ".unreadable-");
    ASSERT_EQ(aside.size(), 1u) << c.name;
    // The bytes kept aside are exactly those that could not be read, and the log line checked next
    // names that file.
    EXPECT_EQ(ReadFile(aside[0]), c.bytes) << c.name;
    EXPECT_NE(log.find(aside[0]), std::string::npos) << c.name << ": " << log;
    // The defaults were also saved in the file's place, so the next run loads normally and sets
    // nothing aside.
    EXPECT_EQ(StartRun().LoadDataSetting(), Hestia::LoadResult::Loaded) << c.name;
  }
}

TEST_F(HestiaTest, EveryUnreadableFileIsKeptAsideAndTreatedAsMissing) {
  // load does what makes Hestia read the file and check judges the outcome. Where the read happens
  // inside the check itself, load is empty.
  struct Case {
    std::string file;
    std::function<void(Hestia&)> load;
    std::function<void(Hestia&)> check;
  };
  const DataPlayer inMemory = Player(true, "{\"kept\":true}");
  const Case cases[] = {
      {Hestia::PLAYER_FILE_NAME,
       [&](Hestia& h) {
         // The player record has no defaults to fall back on, so the one in memory must stay as it
         // was and no new file may appear.
         h.dataPlayer = inMemory;
         EXPECT_EQ(h.LoadDataPlayer(), Hestia::LoadResult::SetAside);
       },
       [&](Hestia& h) {
         EXPECT_EQ(h.dataPlayer, inMemory);
         EXPECT_FALSE(h.FilePlayerExist());
       }},
      {Hestia::CREDENTIAL_FILE_NAME, [](Hestia& h) { PrepareStartUp(h); },
       [this](Hestia& h) {
         EXPECT_EQ(h.dataCredential, DefaultCredential());
         // Read from the file and not from memory, to show that the defaults were written to disk
         // as well.
         const auto saved = RecordCodec::DecodeCredential(ReadFile(Hestia::CREDENTIAL_FILE_NAME));
         ASSERT_TRUE(saved);
         EXPECT_EQ(saved->record, DefaultCredential());
       }},
      {Hestia::TIMESTAMP_FILE_NAME, [](Hestia&) {},
       [](Hestia& h) { EXPECT_EQ(h.GetTimestamp(), engine::Time::LocalNow()); }},
      {"notes.txt", [](Hestia&) {}, [](Hestia& h) { EXPECT_EQ(h.LoadDataCustom("notes.txt"), ""); }},
  };
  for (const auto& c : cases) {
    EmptyFolder();
    WriteFile(c.file, "\x01garbage");
    Hestia& hestia = StartRun();
    testing::internal::CaptureStderr();
    c.load(hestia);
    // Runs while stderr is still captured, as some checks cause the read that logs the file name.
    c.check(hestia);
    const std::string log = testing::internal::GetCapturedStderr();
    const auto aside = FilesStartingWith(c.file + ".unreadable-");
    ASSERT_EQ(aside.size(), 1u) << c.file;
    EXPECT_EQ(ReadFile(aside[0]), "\x01garbage") << c.file;
    EXPECT_NE(log.find(c.file), std::string::npos) << log;
  }
}

// A record is the game's own file in its own folder: a link put in its place (to a file
// elsewhere, readable as a record or not) is neither read nor written through.
TEST_F(HestiaTest, ARecordThatIsALinkIsSetAsideAndNeverFollowed) {
  Hestia& first = StartRun();
  PrepareStartUp(first);
  first.dataSettings.SetVolumeMusic(0.25f);
  ASSERT_TRUE(first.SaveDataSetting());
  // Lies beside the data folder and not in it, so emptying the folder would not remove it; the
  // last line of the test does.
  const fs::path outside = dataDir.string() + "-outside.cfg";
  // The target is a valid record with music volume 0.25. If the link were followed, that volume
  // would be loaded in place of the default 1.
  fs::copy_file(PathOf(Hestia::SETTING_FILE_NAME), outside, fs::copy_options::overwrite_existing);
  const std::string outsideBytes = ReadFile(Hestia::SETTING_FILE_NAME);
  fs::remove(PathOf(Hestia::SETTING_FILE_NAME));
  fs::create_symlink(outside, PathOf(Hestia::SETTING_FILE_NAME));

  Hestia& hestia = StartRun();
  testing::internal::CaptureStderr();
  PrepareStartUp(hestia);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(hestia.dataSettings, DefaultSettings());
  ASSERT_EQ(FilesStartingWith(Hestia::SETTING_FILE_NAME + ".unreadable-").size(), 1u);
  // The link was moved aside, and the defaults were then saved as an ordinary file under the
  // record's name.
  EXPECT_FALSE(fs::is_symlink(PathOf(Hestia::SETTING_FILE_NAME)));
  std::ifstream in(outside, std::ios::binary);
  // Unchanged bytes show that saving the defaults did not write through the link.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), outsideBytes);
  fs::remove(outside);
}

// The name given to a file set aside must not repeat, or the second copy would replace the first.
TEST_F(HestiaTest, AFileSetAsideTwiceKeepsBothCopies) {
  for (const char* bytes : {"first", "second"}) {
    WriteFile(Hestia::PLAYER_FILE_NAME, bytes);
    testing::internal::CaptureStderr();
    EXPECT_EQ(StartRun().LoadDataPlayer(), Hestia::LoadResult::SetAside);
    testing::internal::GetCapturedStderr();
  }
  const auto aside = FilesStartingWith(Hestia::PLAYER_FILE_NAME + ".unreadable-");
  ASSERT_EQ(aside.size(), 2u);
  // The two are compared with each other and not with fixed texts, because a directory listing
  // comes in no particular order.
  EXPECT_NE(ReadFile(aside[0]), ReadFile(aside[1]));
}

TEST_F(HestiaTest, TimestampReadsBackToTheTick) {
  Hestia& hestia = StartRun();
  EXPECT_FALSE(hestia.FileTimestampExist());
  EXPECT_EQ(hestia.GetTimestamp(), engine::Time::LocalNow());

  // Seven decimals reach down to one tick of 100 ns, so a mark stored with less precision would
  // not read back equal.
  engine::Time::Sleep(12.3456789);
  const DateTime marked = engine::Time::LocalNow();
  ASSERT_TRUE(hestia.UpdateTimestamp());
  // Moves the clock on, so that the stored mark can be told from the current time, which is what a
  // missing file would give.
  engine::Time::Sleep(60);
  EXPECT_EQ(hestia.GetTimestamp().Ticks(), marked.Ticks());
  EXPECT_EQ(hestia.GetTimestamp().Kind(), DateTimeKind::Local);
  // Plain round-trip text, no line end.
  EXPECT_EQ(ReadFile(Hestia::TIMESTAMP_FILE_NAME), TimeHelper::ConvertDateToString(marked));

  hestia.DeleteFileTimestamp();
  EXPECT_FALSE(hestia.FileTimestampExist());
  EXPECT_EQ(hestia.GetTimestamp(), engine::Time::LocalNow());
}

TEST_F(HestiaTest, AgreementIsRememberedAcrossRuns) {
  EXPECT_FALSE(StartRun().FileAgreementExist());
  ASSERT_TRUE(StartRun().SaveAgreement());
  EXPECT_TRUE(StartRun().FileAgreementExist());
  // The decoder's result is compared with true, so a file that cannot be decoded fails just as a
  // stored false would.
  EXPECT_EQ(RecordCodec::DecodeAgreement(ReadFile(Hestia::AGREEMENT_FILE_NAME)), true);
}

TEST_F(HestiaTest, CustomFilesHoldOneText) {
  Hestia& hestia = StartRun();
  EXPECT_FALSE(hestia.FileCustomExist("notes"));
  EXPECT_EQ(hestia.LoadDataCustom("notes"), "");
  ASSERT_TRUE(hestia.SaveCustomData("notes", "first\nsecond"));
  // The second save replaces the text and does not append to it, so "third" is all that comes
  // back.
  ASSERT_TRUE(hestia.SaveCustomData("notes", "third"));
  EXPECT_TRUE(StartRun().FileCustomExist("notes"));
  EXPECT_EQ(StartRun().LoadDataCustom("notes"), "third");
  StartRun().DeleteFileCustom("notes");
  EXPECT_FALSE(StartRun().FileCustomExist("notes"));
}

TEST_F(HestiaTest, CustomFileNamesCannotLeaveTheFolderOrReplaceTheRecords) {
  Hestia& hestia = StartRun();
  PrepareStartUp(hestia);
  const std::string settingsBefore = ReadFile(Hestia::SETTING_FILE_NAME);
  testing::internal::CaptureStderr();
  // The names fall into three groups: empty, dotted, nested or absolute ones that would lead out
  // of the folder; names of Hestia's own files and key folder; and the forms used for partial and
  // unreadable copies.
  for (const std::string name : {"", ".", "..", "../escape", "sub/file", "/etc/passwd", "lsds.cfg", "lscu.cfg",
                                 "keystore", "x.partial-1", "x.unreadable-1"}) {
    EXPECT_FALSE(hestia.SaveCustomData(name, "text")) << name;
    EXPECT_FALSE(hestia.FileCustomExist(name)) << name;
    EXPECT_EQ(hestia.LoadDataCustom(name), "") << name;
    // Gives no result to check, so the refusal is shown by the settings and credential files that
    // are still there after the loop.
    hestia.DeleteFileCustom(name);
  }
  testing::internal::GetCapturedStderr();
  // This is where "../escape" would have landed.
  EXPECT_FALSE(fs::exists(dataDir.parent_path() / "escape"));
  EXPECT_EQ(ReadFile(Hestia::SETTING_FILE_NAME), settingsBefore);
  EXPECT_TRUE(hestia.FileCredentialExist());
}

TEST_F(HestiaTest, DeletesRemoveOnlyTheirOwnFile) {
  Hestia& hestia = StartRun();
  PrepareStartUp(hestia);
  // The record was never filled in; saving it still creates the file that the delete below is to
  // remove.
  hestia.SaveDataPlayer();
  hestia.UpdateTimestamp();
  hestia.DeleteDataPlayer();
  EXPECT_FALSE(hestia.FilePlayerExist());
  EXPECT_TRUE(hestia.FileSettingExist());
  hestia.DeleteDataSetting();
  hestia.DeleteDataCredential();
  hestia.DeleteDataSetting();  // again: nothing to delete, no harm
  EXPECT_FALSE(hestia.FileSettingExist());
  EXPECT_FALSE(hestia.FileCredentialExist());
  EXPECT_TRUE(hestia.FileTimestampExist());
}

TEST_F(HestiaTest, InitClearsTheRecordsAndTheLeftoversOfInterruptedSaves) {
  Hestia& hestia = StartRun();
  PrepareStartUp(hestia);
  // Named the way an interrupted save leaves its file, with a random-looking ending after the
  // marker.
  WriteFile(Hestia::PLAYER_FILE_NAME + ".partial-Ab12Cd", "half a record");
  hestia.Init();
  EXPECT_EQ(hestia.dataSettings, DataSettings());
  EXPECT_EQ(hestia.dataCredential, DataCredential());
  EXPECT_TRUE(FilesStartingWith(Hestia::PLAYER_FILE_NAME + ".partial-").empty());
  // Init clears the records in memory and the partial files, not the finished ones.
  EXPECT_TRUE(hestia.FileSettingExist());
}

// A process killed in the middle of saving must leave the previous record or the new one,
// never a torn file: a child saves two records of very different sizes in turn and is killed
// at a different moment each time; the parent then reads what is on disk.
TEST_F(HestiaTest, AProcessKilledWhileSavingLeavesAWholeRecord) {
  const DataPlayer small = Player(false, "{\"level\":1}");
  // 256 KiB takes longer to write than the few bytes of the small record, which gives a kill more
  // time to fall inside a save.
  const DataPlayer large = Player(true, std::string(256 * 1024, 'L'));
  Hestia& parent = StartRun();
  parent.dataPlayer = small;
  // Puts a whole record on disk before the first child starts.
  ASSERT_TRUE(parent.SaveDataPlayer());

  // A fixed seed repeats the same delays on each run. Where a kill falls within a save still
  // depends on the system's scheduling.
  std::mt19937 random(20240601);
  std::uniform_int_distribution<int> delayMicroseconds(0, 15000);
  constexpr int Kills = 60;
  int killedMidSave = 0;
  for (int kill = 0; kill < Kills; ++kill) {
    // The child writes one byte here after its first save, so the delay before the kill is counted
    // from a time when it is already saving.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::prctl(PR_SET_PDEATHSIG, SIGKILL);
      ::close(ready[0]);
      // A Hestia of its own on the same folder, outside the engine copied by the fork. The child
      // is also set to die with its parent, so it cannot go on writing alone.
      Hestia writer;
      writer.UseFolder(dataDir);
      // Far more saves than fit into the 15 ms at most before the kill. A child that did finish
      // would exit normally and fail the signal check in the parent.
      for (long save = 0; save < 1'000'000; ++save) {
        writer.dataPlayer = save % 2 == 0 ? large : small;
        writer.SaveDataPlayer();
        if (save == 0) {
          const char done = 1;
          // _Exit ends the child at once, without running the exit handlers and the rest of the
          // test copied from the parent.
          if (::write(ready[1], &done, 1) != 1) std::_Exit(2);
        }
      }
      std::_Exit(0);
    }
    ::close(ready[1]);
    // The parent has closed its own writing end, so if the child dies early the read returns 0 and
    // the assertion fails instead of waiting forever.
    char done = 0;
    ASSERT_EQ(::read(ready[0], &done, 1), 1);
    ::close(ready[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    // Waits until the child is gone, so that nothing is still writing when the folder is examined.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    // A partial file shows that the kill fell inside a save. It has to be counted before StartRun,
    // whose Init removes it.
    killedMidSave += FilesStartingWith(Hestia::PLAYER_FILE_NAME + ".partial-").empty() ? 0 : 1;
    Hestia& reader = StartRun();  // Init clears what the killed save left
    ASSERT_EQ(reader.LoadDataPlayer(), Hestia::LoadResult::Loaded) << "kill " << kill;
    ASSERT_TRUE(reader.dataPlayer == small || reader.dataPlayer == large) << "kill " << kill;
    // The bare dot covers both partial and unreadable files: nothing may be left over, and nothing
    // may have been set aside.
    ASSERT_TRUE(FilesStartingWith(Hestia::PLAYER_FILE_NAME + ".").empty()) << "kill " << kill;
  }
  // Otherwise every kill fell between two saves and the test showed nothing.
  EXPECT_GT(killedMidSave, 0);
}

// The player record's JSON form is what the backend keeps; other clients and older copies
// must read it, so the keys, their order and null for no progress are fixed.
TEST(DataPlayerJson, WritesTheThreeKeysInOrder) {
  DataPlayer empty;
  // The empty time has no zone at its end, while the UTC time below ends in Z: the suffix carries
  // the kind of the time.
  EXPECT_EQ(empty.ToJson(), R"({"TutorialComplete":false,"TimeStamp":"0001-01-01T00:00:00.0000000","JsonData":null})");
  DataPlayer played;
  played.SetTutorialComplete(true);
  played.SetTimeStamp(DateTime::FromCivil(2024, 5, 4, 3, 2, 1, 7, DateTimeKind::Utc));
  // The progress is itself JSON but travels as a string, so its quotes appear escaped in the
  // expected output.
  played.SetJsonData(R"({"level":3})");
  EXPECT_EQ(played.ToJson(),
            R"({"TutorialComplete":true,"TimeStamp":"2024-05-04T03:02:01.0000007Z","JsonData":"{\"level\":3}"})");
}

TEST(DataPlayerJson, ReadsBackWhatItWrote) {
  DataPlayer record;
  record.SetTutorialComplete(true);
  // Fills all seven digits of the fraction, so a shorter form in the JSON would not read back
  // equal.
  record.SetTimeStamp(DateTime::FromCivil(2024, 5, 4, 3, 2, 1, 1234567, DateTimeKind::Local));
  // Inner quotes and a letter outside ASCII have to pass through escaping and back unchanged.
  record.SetJsonData(R"({"golds":10,"name":"Zoë"})");
  const auto read = DataPlayer::FromJson(record.ToJson());
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, record);
  EXPECT_EQ(read->TimeStamp().Kind(), DateTimeKind::Local);

  const auto withoutProgress = DataPlayer::FromJson(DataPlayer().ToJson());
  ASSERT_TRUE(withoutProgress);
  // A null must come back as no value and not as an empty text.
  EXPECT_FALSE(withoutProgress->JsonData().has_value());
}

TEST(DataPlayerJson, ReadsTheKeysInAnyOrderAndKeepsMissingOnesEmpty) {
  const auto read = DataPlayer::FromJson(R"({"JsonData":"{}","TutorialComplete":true,"Extra":1})");
  ASSERT_TRUE(read);
  EXPECT_TRUE(read->TutorialComplete());
  EXPECT_EQ(read->JsonData(), std::optional<std::string>("{}"));
  // A key that is absent leaves its field at the default, and an unknown one such as Extra is
  // ignored.
  EXPECT_EQ(read->TimeStamp(), DateTime());
}

TEST(DataPlayerJson, RefusesWhatIsNotThisRecord) {
  // Covers text that is not JSON, JSON that is not an object, and known keys of the wrong type. A
  // date without a time is refused, and so is progress given as an object, since it has to be a
  // string.
  for (const char* text : {"", "not json", "[]", "null", R"({"TutorialComplete":"yes"})", R"({"TimeStamp":5})",
                           R"({"TimeStamp":"2024-05-04"})", R"({"JsonData":3})", R"({"JsonData":{"level":3}})"}) {
    EXPECT_FALSE(DataPlayer::FromJson(text)) << text;
  }
}

}  // namespace
}  // namespace vastion
