#pragma once
// The local storage manager: the device settings, the player's saved data and the sign-in
// credential in memory, and the files in the application's private folder that keep them,
// with the timestamp mark, the agreement marker and free-form named files.
//
// Saves replace a file whole and atomically. A file that exists but cannot be read is moved
// aside as "<name>.unreadable-<time>", logged, and treated as missing. The credential's
// password is stored only encrypted, with the key kept by the key store in
// "<private folder>/keystore/".
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "Engine/Time/DateTime.h"
#include "Platform/KeyStore/KeyStore.h"
#include "Vastion/Hestia/Base/DataCredential.h"
#include "Vastion/Hestia/Base/DataPlayer.h"
#include "Vastion/Hestia/Base/DataSettings.h"
#include "Vastion/Hestia/Base/RecordFolder.h"
#include "Vastion/Context.h"

namespace vastion {

class Hestia : public ContextBehaviour {
 public:
  static inline const std::string SETTING_FILE_NAME = "lsds.cfg";
  static inline const std::string PLAYER_FILE_NAME = "lsdp.cfg";
  static inline const std::string CREDENTIAL_FILE_NAME = "lscu.cfg";
  static inline const std::string TIMESTAMP_FILE_NAME = "tstm.cfg";
  static inline const std::string AGREEMENT_FILE_NAME = "uafc.cfg";
  // The key store's folder inside the private folder, apart from the record files.
  static inline const std::string KEYSTORE_FOLDER_NAME = "keystore";

  DataSettings dataSettings;
  DataPlayer dataPlayer;
  DataCredential dataCredential;

  // What a load found.
  enum class LoadResult { Loaded, Missing, SetAside };

  // New empty records; also clears away the temporary files of saves cut short.
  void Init();

  bool FileSettingExist() const;
  bool FilePlayerExist() const;
  bool FileCredentialExist() const;
  bool FileTimestampExist() const;
  bool FileAgreementExist() const;
  bool FileCustomExist(std::string_view customFileName) const;

  // English, not rated, online, reminders on, both volumes 1; then saved.
  void SetDefaultSettingsValues();
  // SKIP_LOGIN, no e-mail or password, not signed in; then saved.
  void SetDefaultCredential();

  // Each gives whether the file was written; a failure is logged and leaves the old file.
  bool SaveDataSetting();
  bool SaveDataPlayer();
  bool SaveDataCredential();
  bool SaveAgreement();
  // `fileName` must be a plain file name other than the five above.
  bool SaveCustomData(std::string_view fileName, std::string_view content);

  // Marks now (local time) in "tstm.cfg".
  bool UpdateTimestamp();
  // The mark, to the tick; now when there is none (or it could not be read).
  engine::DateTime GetTimestamp();

  // A missing file leaves the record as it is. An unreadable settings or credential file is
  // set aside and the defaults are put in its place, as a first run would; an unreadable
  // player file is set aside and the record left as it is. A credential file from before
  // passwords were protected is rewritten protected at once.
  LoadResult LoadDataSetting();
  LoadResult LoadDataPlayer();
  LoadResult LoadDataCredential();
  // The text of the named file; empty when there is none (or it could not be read).
  std::string LoadDataCustom(std::string_view fileName);

  void DeleteDataSetting();
  void DeleteDataPlayer();
  void DeleteDataCredential();
  void DeleteFileTimestamp();
  void DeleteFileCustom(std::string_view fileName);

  // Offline for this run only (`pairly --offline`): the saved setting stays as it is.
  void PlayOfflineThisRun() { m_offlineThisRun = true; }
  // Whether the game plays offline now: the saved setting (the options toggle) or this run's
  // start option. Everything that asks whether to reach the backend asks this.
  bool IsOffline() const { return m_offlineThisRun || dataSettings.OfflineMode(); }

  // The application's private folder, unless another was given here (tests).
  void UseFolder(std::filesystem::path folder);
  std::filesystem::path Folder() const;

 private:
  RecordFolder Files() const;
  static bool IsCustomName(std::string_view name);
  bool Write(const std::string& name, std::string_view bytes);
  void Remove(const std::string& name);
  // Moves an unreadable file out of the way and says so in the log.
  void SetAside(std::string_view name, std::string_view what);
  // The key store, opened at first need; none when no key can be had.
  const platform::KeyStore* Keys();

  std::optional<std::filesystem::path> m_folder;
  std::optional<platform::KeyStore> m_keys;
  bool m_offlineThisRun = false;
};

}  // namespace vastion
