#pragma once
// The device settings record ("lsds.cfg"): rating choice, offline mode, reminders, volumes
// and interface language.
#include "Vastion/Enums.h"

namespace vastion {

class DataSettings {
 public:
  bool Rated() const { return wasRated; }
  void SetRated(bool value) { wasRated = value; }
  bool OfflineMode() const { return offlineMode; }
  void SetOfflineMode(bool value) { offlineMode = value; }
  bool EnablePushNotifications() const { return enablePN; }
  void SetEnablePushNotifications(bool value) { enablePN = value; }
  // Volumes run from 0 to 1; anything else is brought into that range.
  float VolumeMusic() const { return volumeMusic; }
  void SetVolumeMusic(float value);
  float VolumeSFX() const { return volumeSFX; }
  void SetVolumeSFX(float value);
  Enums::Language Language() const { return language; }
  void SetLanguage(Enums::Language value) { language = value; }

  friend bool operator==(const DataSettings&, const DataSettings&) = default;

 private:
  bool wasRated = false;
  bool offlineMode = false;
  bool enablePN = false;
  float volumeMusic = 0;
  float volumeSFX = 0;
  Enums::Language language = Enums::Language::ENGLISH;
};

}  // namespace vastion
