/*
 * Builds and checks the device files. Each Encode writes its fields through a RecordWriter and
 * hands them to Wrap, which adds header and checksum; each Decode has Unwrap verify those before a
 * RecordReader goes through the payload. The payload carries no field names, so a decoder must
 * read in exactly the order its encoder wrote. Decoders read into locals and test Finished() once
 * at the end, because a failed read makes the later ones fail too.
 */
#include "Vastion/Hestia/Base/RecordCodec.h"

#include <array>

#include "Vastion/Hestia/Base/RecordReader.h"
#include "Vastion/Hestia/Base/RecordWriter.h"

namespace vastion {
namespace {

constexpr std::string_view Magic = "PRLY";
// 4 + 2 + 1 + 4 = 11 bytes, so with the checksum the shortest acceptable file is 15 bytes.
constexpr std::size_t HeaderSize = Magic.size() + 2 + 1 + 4;
constexpr std::size_t ChecksumSize = 4;

constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    // Each entry is the remainder of one byte value after eight bit steps: 128 shifts down to 1 in
    // seven, and the eighth yields 0xEDB88320.
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}

// CRC-32 (IEEE 802.3), enough to notice a damaged file; the files are not secret.
std::uint32_t Crc32(std::string_view bytes) {
  static constexpr auto table = MakeCrcTable();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char c : bytes) crc = table[(crc ^ static_cast<unsigned char>(c)) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

// `payload` is a view into the file's bytes and stays valid only while they do.
struct Unwrapped {
  std::uint16_t version = 0;
  std::string_view payload;
};

std::optional<Unwrapped> Unwrap(std::string_view file, RecordKind expected) {
  // The size test comes first, so the subtraction below cannot wrap around.
  if (file.size() < HeaderSize + ChecksumSize || file.substr(0, Magic.size()) != Magic) return std::nullopt;
  const std::string_view covered = file.substr(0, file.size() - ChecksumSize);
  RecordReader trailer(file.substr(covered.size()));
  std::uint32_t checksum = 0;
  trailer.UInt32(checksum);
  // The checksum is settled before the header is read, so damaged version, kind or length bytes
  // are not interpreted.
  if (!trailer.Finished() || checksum != Crc32(covered)) return std::nullopt;

  RecordReader header(covered.substr(Magic.size()));
  Unwrapped out;
  std::uint8_t kind = 0;
  std::uint32_t length = 0;
  header.UInt16(out.version);
  header.Byte(kind);
  header.UInt32(length);
  // A length larger than what is left makes this read fail.
  header.Bytes(length, out.payload);
  if (!header.Finished() || kind != static_cast<std::uint8_t>(expected)) return std::nullopt;
  // A version above the current one is refused too, since its field layout is unknown here.
  if (out.version < RecordCodec::ClearPasswordVersion || out.version > RecordCodec::CurrentVersion) return std::nullopt;
  return out;
}

// Accepts 0 up to `last`, so callers pass the highest enumerator; one added above it is refused
// until they are changed.
template <class Enum>
bool EnumFrom(std::int32_t raw, Enum last, Enum& value) {
  if (raw < 0 || raw > static_cast<std::int32_t>(last)) return false;
  value = static_cast<Enum>(raw);
  return true;
}

void WriteStoredPassword(RecordWriter& writer, const std::optional<std::string>& sealed) {
  using Form = RecordCodec::StoredPassword::Form;
  writer.Byte(static_cast<std::uint8_t>(sealed ? Form::Sealed : Form::None));
  if (sealed) writer.Text(*sealed);
}

void ReadStoredPassword(RecordReader& reader, std::uint16_t version, RecordCodec::StoredPassword& password) {
  using Form = RecordCodec::StoredPassword::Form;
  // Version 1 has no form byte, just the text, and an empty text stands for no password.
  if (version == RecordCodec::ClearPasswordVersion) {
    reader.Text(password.bytes);
    password.form = password.bytes.empty() ? Form::None : Form::Clear;
    return;
  }
  std::uint8_t form = 0;
  reader.Byte(form);
  // Checked before the cast, so that `form` ends up as one of the three named values.
  if (form > static_cast<std::uint8_t>(Form::Sealed)) {
    reader.Fail();
    return;
  }
  password.form = static_cast<Form>(form);
  if (password.form != Form::None) reader.Text(password.bytes);
}

}  // namespace

// The checksum runs over magic, header and payload, which is the same span Unwrap recomputes. A
// one-byte payload gives 11 + 1 + 4 = 16 bytes.
std::string RecordCodec::Wrap(RecordKind kind, std::uint16_t version, std::string_view payload) {
  RecordWriter writer;
  writer.UInt16(version);
  writer.Byte(static_cast<std::uint8_t>(kind));
  writer.UInt32(static_cast<std::uint32_t>(payload.size()));
  std::string file(Magic);
  file += writer.bytes();
  file += payload;
  RecordWriter trailer;
  trailer.UInt32(Crc32(file));
  return file + trailer.bytes();
}

// New fields go at the end with a higher CurrentVersion, and DecodeSettings reads them only from
// that version on, as with the last three.
std::string RecordCodec::Encode(const DataSettings& record) {
  RecordWriter writer;
  writer.Bool(record.Rated());
  writer.Bool(record.OfflineMode());
  writer.Bool(record.EnablePushNotifications());
  writer.Float(record.VolumeMusic());
  writer.Float(record.VolumeSFX());
  writer.Int32(static_cast<std::int32_t>(record.Language()));
  writer.Bool(record.ReduceMotion());
  writer.Bool(record.ColourBlindFaces());
  writer.Bool(record.MoreTimeToLook());
  return Wrap(RecordKind::Settings, CurrentVersion, writer.bytes());
}

std::string RecordCodec::Encode(const DataPlayer& record) {
  RecordWriter writer;
  writer.Bool(record.TutorialComplete());
  writer.Date(record.TimeStamp());
  writer.OptionalText(record.JsonData());
  return Wrap(RecordKind::Player, CurrentVersion, writer.bytes());
}

std::string RecordCodec::Encode(const DataCredential& record, const std::optional<std::string>& sealedPassword) {
  RecordWriter writer;
  writer.Int32(static_cast<std::int32_t>(record.LoginMethod()));
  writer.Text(record.Email());
  WriteStoredPassword(writer, sealedPassword);
  writer.Bool(record.IsLogin());
  return Wrap(RecordKind::Credential, CurrentVersion, writer.bytes());
}

std::string RecordCodec::EncodeAgreement(bool agreed) {
  RecordWriter writer;
  writer.Bool(agreed);
  return Wrap(RecordKind::Agreement, CurrentVersion, writer.bytes());
}

std::string RecordCodec::EncodeText(std::string_view text) {
  RecordWriter writer;
  writer.Text(text);
  return Wrap(RecordKind::Text, CurrentVersion, writer.bytes());
}

std::optional<DataSettings> RecordCodec::DecodeSettings(std::string_view file) {
  const auto unwrapped = Unwrap(file, RecordKind::Settings);
  if (!unwrapped) return std::nullopt;
  RecordReader reader(unwrapped->payload);
  bool rated = false, offline = false, reminders = false;
  float music = 0, effects = 0;
  std::int32_t language = 0;
  reader.Bool(rated);
  reader.Bool(offline);
  reader.Bool(reminders);
  reader.Float(music);
  reader.Float(effects);
  reader.Int32(language);
  bool reduceMotion = false, colourBlind = false, moreTime = false;
  // Files of versions 1 and 2 end after the language, so reading on would fail them; the three
  // choices stay false.
  if (unwrapped->version >= AccessibilityVersion) {
    reader.Bool(reduceMotion);
    reader.Bool(colourBlind);
    reader.Bool(moreTime);
  }
  DataSettings record;
  Enums::Language languageValue{};
  if (!reader.Finished() || !EnumFrom(language, Enums::Language::SPAIN, languageValue)) return std::nullopt;
  record.SetRated(rated);
  record.SetOfflineMode(offline);
  record.SetEnablePushNotifications(reminders);
  // The setters clamp, so a stored 1.5 comes back as 1 and NaN as 0.
  record.SetVolumeMusic(music);
  record.SetVolumeSFX(effects);
  record.SetLanguage(languageValue);
  record.SetReduceMotion(reduceMotion);
  record.SetColourBlindFaces(colourBlind);
  record.SetMoreTimeToLook(moreTime);
  return record;
}

std::optional<DataPlayer> RecordCodec::DecodePlayer(std::string_view file) {
  const auto unwrapped = Unwrap(file, RecordKind::Player);
  if (!unwrapped) return std::nullopt;
  RecordReader reader(unwrapped->payload);
  bool tutorial = false;
  engine::DateTime stamp;
  std::optional<std::string> json;
  reader.Bool(tutorial);
  reader.Date(stamp);
  reader.OptionalText(json);
  if (!reader.Finished()) return std::nullopt;
  DataPlayer record;
  record.SetTutorialComplete(tutorial);
  record.SetTimeStamp(stamp);
  record.SetJsonData(std::move(json));
  return record;
}

std::optional<RecordCodec::CredentialFile> RecordCodec::DecodeCredential(std::string_view file) {
  const auto unwrapped = Unwrap(file, RecordKind::Credential);
  if (!unwrapped) return std::nullopt;
  RecordReader reader(unwrapped->payload);
  std::int32_t login = 0;
  std::string email;
  bool isLogin = false;
  CredentialFile out;
  reader.Int32(login);
  reader.Text(email);
  // The version decides whether a form byte precedes the password. The record's own password stays
  // empty.
  ReadStoredPassword(reader, unwrapped->version, out.password);
  reader.Bool(isLogin);
  Enums::LoginMethod method{};
  if (!reader.Finished() || !EnumFrom(login, Enums::LoginMethod::SKIP_LOGIN, method)) return std::nullopt;
  out.record.SetLoginMethod(method);
  out.record.SetEmail(std::move(email));
  out.record.SetIsLogin(isLogin);
  return out;
}

// None means an unreadable file and false a stored false, so callers must test for a value before
// using it.
std::optional<bool> RecordCodec::DecodeAgreement(std::string_view file) {
  const auto unwrapped = Unwrap(file, RecordKind::Agreement);
  if (!unwrapped) return std::nullopt;
  RecordReader reader(unwrapped->payload);
  bool agreed = false;
  reader.Bool(agreed);
  if (!reader.Finished()) return std::nullopt;
  return agreed;
}

std::optional<std::string> RecordCodec::DecodeText(std::string_view file) {
  const auto unwrapped = Unwrap(file, RecordKind::Text);
  if (!unwrapped) return std::nullopt;
  RecordReader reader(unwrapped->payload);
  std::string text;
  reader.Text(text);
  if (!reader.Finished()) return std::nullopt;
  return text;
}

}  // namespace vastion
