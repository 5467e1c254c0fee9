#include "Vastion/Hestia/Hestia.h"

#include <array>

#include "Engine/App/Application.h"
#include "Engine/Engine.h"
#include "Engine/Time/Time.h"
#include "Vastion/Hestia/Base/RecordCodec.h"
#include "Vastion/Utils/DebugLog.h"
#include "Vastion/Utils/TimeHelper.h"

namespace vastion {
namespace {

// Binds the password's ciphertext to this use, so no other sealed text can stand in for it.
constexpr std::string_view PasswordContext = "lscu.cfg password";

void Warn(std::string_view line) { WarningLog("Hestia : " + std::string(line)); }

}  // namespace

// Resets memory without reading the saved records; they come back through the Load methods.
void Hestia::Init() {
  dataSettings = DataSettings();
  dataPlayer = DataPlayer();
  dataCredential = DataCredential();
  Files().RemoveLeftovers();
}

bool Hestia::FileSettingExist() const { return Files().Exists(SETTING_FILE_NAME); }
bool Hestia::FilePlayerExist() const { return Files().Exists(PLAYER_FILE_NAME); }
bool Hestia::FileCredentialExist() const { return Files().Exists(CREDENTIAL_FILE_NAME); }
bool Hestia::FileTimestampExist() const { return Files().Exists(TIMESTAMP_FILE_NAME); }
bool Hestia::FileAgreementExist() const { return Files().Exists(AGREEMENT_FILE_NAME); }

bool Hestia::FileCustomExist(std::string_view customFileName) const {
  return IsCustomName(customFileName) && Files().Exists(customFileName);
}

void Hestia::SetDefaultSettingsValues() {
  dataSettings.SetRated(false);
  dataSettings.SetOfflineMode(false);
  dataSettings.SetEnablePushNotifications(true);
  dataSettings.SetVolumeMusic(1);
  dataSettings.SetVolumeSFX(1);
  dataSettings.SetLanguage(Enums::Language::ENGLISH);
  // The result is dropped: when the write fails, the defaults still hold in memory for this run.
  SaveDataSetting();
}

void Hestia::SetDefaultCredential() {
  dataCredential.SetLoginMethod(Enums::LoginMethod::SKIP_LOGIN);
  dataCredential.SetEmail("");
  dataCredential.SetPassword("");
  dataCredential.SetIsLogin(false);
  SaveDataCredential();
}

bool Hestia::SaveDataSetting() { return Write(SETTING_FILE_NAME, RecordCodec::Encode(dataSettings)); }

bool Hestia::SaveDataPlayer() { return Write(PLAYER_FILE_NAME, RecordCodec::Encode(dataPlayer)); }

// `sealed` stays unset both for an empty password and for a missing key. The password in memory is
// not touched in either case, so the running game keeps it.
bool Hestia::SaveDataCredential() {
  std::optional<std::string> sealed;
  if (!dataCredential.Password().empty()) {
    if (const auto* keys = Keys()) {
      // LoadDataCredential has to give Decrypt this same context; changing the constant would make
      // passwords already stored undecryptable.
      sealed = keys->Encrypt(dataCredential.Password(), PasswordContext);
    } else {
      // Never in clear: without a key the file keeps no password, and the player signs in
      // with it again on a later run.
      Warn("no key to protect the password; the credential is saved without it");
    }
  }
  return Write(CREDENTIAL_FILE_NAME, RecordCodec::Encode(dataCredential, sealed));
}

// FileAgreementExist looks at the file's presence alone, so the encoded value plays no part in
// that answer.
bool Hestia::SaveAgreement() { return Write(AGREEMENT_FILE_NAME, RecordCodec::EncodeAgreement(true)); }

bool Hestia::SaveCustomData(std::string_view fileName, std::string_view content) {
  // Without this check a custom text could overwrite one of the record files, for example
  // "lsdp.cfg".
  if (!IsCustomName(fileName)) {
    Warn("not saved: \"" + std::string(fileName) + "\" is not a name for a custom file");
    return false;
  }
  return Write(std::string(fileName), RecordCodec::EncodeText(content));
}

bool Hestia::UpdateTimestamp() {
  return Write(TIMESTAMP_FILE_NAME, TimeHelper::ConvertDateToString(Framework().clock().LocalNow()));
}

engine::DateTime Hestia::GetTimestamp() {
  const auto content = Files().Read(TIMESTAMP_FILE_NAME);
  if (!content.exists) return Framework().clock().LocalNow();
  const auto mark = content.bytes ? TimeHelper::ConvertStringToDate(*content.bytes) : std::nullopt;
  if (mark) return *mark;
  SetAside(TIMESTAMP_FILE_NAME, "timestamp mark");
  return Framework().clock().LocalNow();
}

Hestia::LoadResult Hestia::LoadDataSetting() {
  const auto content = Files().Read(SETTING_FILE_NAME);
  if (!content.exists) return LoadResult::Missing;
  // A file that exists without bytes could not be read; it takes the same path as one whose bytes
  // do not decode.
  auto record = content.bytes ? RecordCodec::DecodeSettings(*content.bytes) : std::nullopt;
  if (!record) {
    // This comes before the defaults because they are saved under the same name and would
    // otherwise replace the file to be kept.
    SetAside(SETTING_FILE_NAME, "settings");
    SetDefaultSettingsValues();
    return LoadResult::SetAside;
  }
  dataSettings = *record;
  return LoadResult::Loaded;
}

Hestia::LoadResult Hestia::LoadDataPlayer() {
  const auto content = Files().Read(PLAYER_FILE_NAME);
  if (!content.exists) return LoadResult::Missing;
  auto record = content.bytes ? RecordCodec::DecodePlayer(*content.bytes) : std::nullopt;
  if (!record) {
    SetAside(PLAYER_FILE_NAME, "player data");
    // No defaults are written here, so once the file is moved the next load gives Missing until
    // SaveDataPlayer writes a new one.
    return LoadResult::SetAside;
  }
  dataPlayer = std::move(*record);
  return LoadResult::Loaded;
}

Hestia::LoadResult Hestia::LoadDataCredential() {
  using Form = RecordCodec::StoredPassword::Form;
  const auto content = Files().Read(CREDENTIAL_FILE_NAME);
  if (!content.exists) return LoadResult::Missing;
  auto file = content.bytes ? RecordCodec::DecodeCredential(*content.bytes) : std::nullopt;
  if (!file) {
    SetAside(CREDENTIAL_FILE_NAME, "credential");
    SetDefaultCredential();
    return LoadResult::SetAside;
  }
  // Refers to file->password, which stays intact when file->record is moved out below, so the form
  // can still be tested after that move.
  const auto& stored = file->password;
  if (stored.form == Form::Clear) file->record.SetPassword(stored.bytes);
  if (stored.form == Form::Sealed) {
    const auto* keys = Keys();
    // A failed decryption does not fail the load: the rest of the record is kept and the result is
    // still Loaded.
    auto password = keys ? keys->Decrypt(stored.bytes, PasswordContext) : std::nullopt;
    if (password) {
      file->record.SetPassword(std::move(*password));
    } else {
      Warn("the stored password cannot be decrypted (key changed or file altered); it must be entered again");
    }
  }
  // Has to precede the save below, which encodes dataCredential and not the decoded file.
  dataCredential = std::move(file->record);
  // A password found in clear leaves the disk now rather than at some later save.
  if (stored.form == Form::Clear) SaveDataCredential();
  return LoadResult::Loaded;
}

// An empty result can mean a refused name, an absent file, an unreadable one or a text that is
// really empty; FileCustomExist tells whether a file is there.
std::string Hestia::LoadDataCustom(std::string_view fileName) {
  if (!IsCustomName(fileName)) return "";
  const auto content = Files().Read(fileName);
  if (!content.exists) return "";
  auto text = content.bytes ? RecordCodec::DecodeText(*content.bytes) : std::nullopt;
  if (text) return std::move(*text);
  SetAside(fileName, "custom file");
  return "";
}

void Hestia::DeleteDataSetting() { Remove(SETTING_FILE_NAME); }
void Hestia::DeleteDataPlayer() { Remove(PLAYER_FILE_NAME); }
void Hestia::DeleteDataCredential() { Remove(CREDENTIAL_FILE_NAME); }
void Hestia::DeleteFileTimestamp() { Remove(TIMESTAMP_FILE_NAME); }

void Hestia::DeleteFileCustom(std::string_view fileName) {
  // A refused name is ignored without a log line, unlike in SaveCustomData.
  if (IsCustomName(fileName)) Remove(std::string(fileName));
}

void Hestia::UseFolder(std::filesystem::path folder) {
  m_folder = std::move(folder);
  // The key store lives inside the folder, so one already open would go on using the old folder's
  // key. This also ends the life of any pointer Keys() gave out.
  m_keys.reset();
}

std::filesystem::path Hestia::Folder() const {
  return m_folder ? *m_folder : std::filesystem::path(Framework().engine().app().persistentDataPath);
}

// Built anew for each call, so a change through UseFolder applies to the next file operation.
RecordFolder Hestia::Files() const { return RecordFolder(Folder()); }

// Refuses the manager's own names first, then leaves the form of the name to RecordFolder:
// "lsdp.cfg" fails in the loop, while "notes.txt" goes on to IsPlainFileName.
bool Hestia::IsCustomName(std::string_view name) {
  const std::array<std::string_view, 5> reserved{SETTING_FILE_NAME, PLAYER_FILE_NAME, CREDENTIAL_FILE_NAME,
                                                 TIMESTAMP_FILE_NAME, AGREEMENT_FILE_NAME};
  for (const auto own : reserved) {
    if (name == own) return false;
  }
  return name != KEYSTORE_FOLDER_NAME && RecordFolder::IsPlainFileName(name);
}

bool Hestia::Write(const std::string& name, std::string_view bytes) {
  std::string problem;
  if (Files().Replace(name, bytes, problem)) return true;
  Warn("cannot save " + name + ": " + problem);
  return false;
}

void Hestia::Remove(const std::string& name) {
  if (!Files().Remove(name)) Warn("cannot delete " + name);
}

void Hestia::SetAside(std::string_view name, std::string_view what) {
  const auto stamp = TimeHelper::CustomConvertDateToString(Framework().clock().UtcNow(), "yyyyMMdd'T'HHmmss'Z'");
  std::string problem;
  const auto aside = Files().SetAside(name, stamp.value_or("unknown"), problem);
  const std::string file = Folder() / name;
  if (aside) {
    Warn("the " + std::string(what) + " file " + file + " could not be read; kept as " + *aside +
         " and treated as missing");
  } else {
    Warn("the " + std::string(what) + " file " + file + " could not be read and not be moved aside (" + problem +
         "); treated as missing");
  }
}

// The pointer leads into m_keys and is valid until UseFolder resets it. A failed opening is not
// remembered, so the next call tries again.
const platform::KeyStore* Hestia::Keys() {
  if (m_keys) return &*m_keys;
  // With an empty folder the joined path would be just "keystore", relative to the working
  // directory.
  if (Folder().empty()) return nullptr;
  std::string problem;
  m_keys = platform::KeyStore::Open(Folder() / KEYSTORE_FOLDER_NAME, problem);
  // Checked apart from the result, so a problem reported along with an opened store is logged too.
  if (!problem.empty()) Warn("key store: " + problem);
  return m_keys ? &*m_keys : nullptr;
}

}  // namespace vastion
