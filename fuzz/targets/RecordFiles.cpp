// The device's record files as Hestia reads them back (settings, player, credential, agreement,
// text), and the player record's JSON form kept online. The fuzzer's bytes are either taken as a
// whole file, or wrapped with a valid header and checksum first, so that the field decoders
// behind the checksum are reached too. A record that decodes must encode to a file that decodes
// to the same record.
#include <cstdint>
#include <optional>
#include <string>

#include "FuzzInput.h"
#include "Vastion/Hestia/Base/DataPlayer.h"
#include "Vastion/Hestia/Base/RecordCodec.h"

namespace {

using vastion::RecordCodec;
using vastion::RecordKind;

void Settings(const std::string& file) {
  const auto record = RecordCodec::DecodeSettings(file);
  if (record && !RecordCodec::DecodeSettings(RecordCodec::Encode(*record))) fuzz::Broken("settings do not read back");
}

void Player(const std::string& file) {
  const auto record = RecordCodec::DecodePlayer(file);
  if (record && RecordCodec::DecodePlayer(RecordCodec::Encode(*record)) != record) {
    fuzz::Broken("player record does not read back");
  }
}

void Credential(const std::string& file) {
  const auto credential = RecordCodec::DecodeCredential(file);
  if (!credential) return;
  const auto again = RecordCodec::DecodeCredential(RecordCodec::Encode(credential->record, std::nullopt));
  if (!again || again->record != credential->record) fuzz::Broken("credential does not read back");
}

void Agreement(const std::string& file) {
  const auto agreed = RecordCodec::DecodeAgreement(file);
  if (agreed && RecordCodec::DecodeAgreement(RecordCodec::EncodeAgreement(*agreed)) != agreed) {
    fuzz::Broken("agreement does not read back");
  }
}

void Text(const std::string& file) {
  const auto text = RecordCodec::DecodeText(file);
  if (text && RecordCodec::DecodeText(RecordCodec::EncodeText(*text)) != text) fuzz::Broken("text does not read back");
}

void PlayerJson(std::string_view text) {
  const auto record = vastion::DataPlayer::FromJson(text);
  if (record && vastion::DataPlayer::FromJson(record->ToJson()) != record) {
    fuzz::Broken("player JSON does not read back");
  }
}

}  // namespace

// Selector: low three bits the reader (0-4 the record kinds, 5 the player JSON); bit 3 wraps the
// rest as that kind's payload; bit 4 wraps it as the older version.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzInput input(data, size);
  const std::uint8_t selector = input.Byte();
  const int reader = (selector & 7) % 6;
  if (reader == 5) {
    PlayerJson(input.Rest());
    return 0;
  }
  const RecordKind kind = static_cast<RecordKind>(reader + 1);
  const std::uint16_t version =
      (selector & 16) != 0 ? RecordCodec::ClearPasswordVersion : RecordCodec::CurrentVersion;
  const std::string file =
      (selector & 8) != 0 ? RecordCodec::Wrap(kind, version, input.Rest()) : std::string(input.Rest());
  switch (kind) {
    case RecordKind::Settings: Settings(file); break;
    case RecordKind::Player: Player(file); break;
    case RecordKind::Credential: Credential(file); break;
    case RecordKind::Agreement: Agreement(file); break;
    case RecordKind::Text: Text(file); break;
  }
  return 0;
}
