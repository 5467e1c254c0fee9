#pragma once
// The byte form of the device files: a header naming the format, its version and the kind
// of record, the record's fields, and a checksum over all of it, so a damaged or foreign file
// is told apart from a record. Older versions stay readable:
//   version 1  the credential's password in clear
//   version 2  the credential's password only as sealed by the key store
//   version 3  the settings with the board's accessibility choices after the language (written
//              now); older settings read them as off
// Layout: "PRLY", version (u16), kind (u8), payload length (u32), payload, CRC-32 (u32).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Vastion/Hestia/Base/DataCredential.h"
#include "Vastion/Hestia/Base/DataPlayer.h"
#include "Vastion/Hestia/Base/DataSettings.h"

namespace vastion {

enum class RecordKind : std::uint8_t { Settings = 1, Player = 2, Credential = 3, Agreement = 4, Text = 5 };

class RecordCodec {
 public:
  static constexpr std::uint16_t ClearPasswordVersion = 1;
  static constexpr std::uint16_t AccessibilityVersion = 3;
  static constexpr std::uint16_t CurrentVersion = 3;

  // The password as a credential file holds it.
  struct StoredPassword {
    enum class Form : std::uint8_t { None = 0, Clear = 1, Sealed = 2 };
    Form form = Form::None;
    std::string bytes;
  };
  // A credential read from its file: the record without its password, and the password as
  // stored, for the caller to open.
  struct CredentialFile {
    DataCredential record;
    StoredPassword password;
  };

  // A whole file around `payload`.
  static std::string Wrap(RecordKind kind, std::uint16_t version, std::string_view payload);

  static std::string Encode(const DataSettings& record);
  static std::string Encode(const DataPlayer& record);
  // The record with `sealedPassword` (the key store's ciphertext) in place of its password;
  // none writes no password. The clear password is never written.
  static std::string Encode(const DataCredential& record, const std::optional<std::string>& sealedPassword);
  static std::string EncodeAgreement(bool agreed);
  static std::string EncodeText(std::string_view text);

  // Each gives none when `file` is not a readable record of that kind.
  static std::optional<DataSettings> DecodeSettings(std::string_view file);
  static std::optional<DataPlayer> DecodePlayer(std::string_view file);
  static std::optional<CredentialFile> DecodeCredential(std::string_view file);
  static std::optional<bool> DecodeAgreement(std::string_view file);
  static std::optional<std::string> DecodeText(std::string_view file);
};

}  // namespace vastion
