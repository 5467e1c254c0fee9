#pragma once
// The device settings record ("lsds.cfg"): rating choice, offline mode, reminders, volumes,
// interface language, and the ways a player can make the board easier to follow: less motion
// (cards fade instead of turning), a set of faces told apart by shape and pattern as well as
// colour, and more time to look at a wrong pair in free mode. All three are off until chosen.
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

  bool ReduceMotion() const { return reduceMotion; }
  void SetReduceMotion(bool value) { reduceMotion = value; }
  bool ColourBlindFaces() const { return colourBlindFaces; }
  void SetColourBlindFaces(bool value) { colourBlindFaces = value; }
  bool MoreTimeToLook() const { return moreTimeToLook; }
  void SetMoreTimeToLook(bool value) { moreTimeToLook = value; }

  friend bool operator==(const DataSettings&, const DataSettings&) = default;

 private:
  bool wasRated = false;
  bool offlineMode = false;
  bool enablePN = false;
  float volumeMusic = 0;
  float volumeSFX = 0;
  Enums::Language language = Enums::Language::ENGLISH;
  bool reduceMotion = false;
  bool colourBlindFaces = false;
  bool moreTimeToLook = false;
};

}  // namespace vastion
