// The settings file across versions: the board's accessibility choices are kept, and a file
// written before they existed still reads, with each of them off.
#include <gtest/gtest.h>

#include "Vastion/Hestia/Base/RecordCodec.h"
#include "Vastion/Hestia/Base/RecordWriter.h"

namespace vastion {
namespace {

// The fields every version has, as a version 2 file held them.
std::string OlderPayload(bool offline, float music, Enums::Language language) {
  RecordWriter writer;
  writer.Bool(true);  // rated
  writer.Bool(offline);
  writer.Bool(true);  // reminders
  writer.Float(music);
  writer.Float(0.25f);
  writer.Int32(static_cast<std::int32_t>(language));
  return writer.bytes();
}

TEST(SettingsRecordTest, AFileFromBeforeTheBoardChoicesReadsWithThemOff) {
  const auto read = RecordCodec::DecodeSettings(
      RecordCodec::Wrap(RecordKind::Settings, 2, OlderPayload(true, 0.5f, Enums::Language::ITALY)));
  ASSERT_TRUE(read.has_value());
  EXPECT_TRUE(read->Rated());
  EXPECT_TRUE(read->OfflineMode());
  EXPECT_FLOAT_EQ(read->VolumeMusic(), 0.5f);
  EXPECT_EQ(read->Language(), Enums::Language::ITALY);
  EXPECT_FALSE(read->ReduceMotion());
  EXPECT_FALSE(read->ColourBlindFaces());
  EXPECT_FALSE(read->MoreTimeToLook());
}

TEST(SettingsRecordTest, EachBoardChoiceIsKeptOnItsOwn) {
  for (int which = 0; which < 3; ++which) {
    DataSettings settings;
    settings.SetOfflineMode(true);
    settings.SetReduceMotion(which == 0);
    settings.SetColourBlindFaces(which == 1);
    settings.SetMoreTimeToLook(which == 2);
    const auto read = RecordCodec::DecodeSettings(RecordCodec::Encode(settings));
    ASSERT_TRUE(read.has_value()) << which;
    EXPECT_EQ(*read, settings) << which;
  }
}

TEST(SettingsRecordTest, ANewFileCutBeforeItsChoicesIsNotARecord) {
  // The current version promises the choices: without them the file is damaged, not old.
  EXPECT_FALSE(RecordCodec::DecodeSettings(RecordCodec::Wrap(RecordKind::Settings, RecordCodec::CurrentVersion,
                                                             OlderPayload(false, 1, Enums::Language::ENGLISH))));
}

TEST(SettingsRecordTest, AnUnknownLanguageIsNoRecordInEitherVersion) {
  RecordWriter choices;
  for (int i = 0; i < 3; ++i) choices.Bool(false);
  const std::string older = OlderPayload(false, 1, Enums::Language::ENGLISH);
  std::string unknown = older;
  unknown[unknown.size() - 4] = 7;  // the language, little-endian, last in the older fields
  ASSERT_TRUE(RecordCodec::DecodeSettings(RecordCodec::Wrap(RecordKind::Settings, 2, older)));
  EXPECT_FALSE(RecordCodec::DecodeSettings(RecordCodec::Wrap(RecordKind::Settings, 2, unknown)));
  ASSERT_TRUE(RecordCodec::DecodeSettings(
      RecordCodec::Wrap(RecordKind::Settings, RecordCodec::CurrentVersion, older + choices.bytes())));
  EXPECT_FALSE(RecordCodec::DecodeSettings(
      RecordCodec::Wrap(RecordKind::Settings, RecordCodec::CurrentVersion, unknown + choices.bytes())));
}

}  // namespace
}  // namespace vastion
