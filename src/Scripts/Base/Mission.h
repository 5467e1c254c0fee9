#pragma once
// One campaign mission: a row of the missions table and the player's copy of it.
#include <cstdint>

namespace pairly {

class Mission {
 public:
  std::int32_t Stage() const { return stage; }
  void SetStage(std::int32_t value) { stage = value; }
  std::int32_t MissionID() const { return ID; }
  void SetMissionID(std::int32_t value) { ID = value; }
  std::int32_t LevelPair() const { return pair; }
  void SetLevelPair(std::int32_t value) { pair = value; }
  // Minutes and tens of seconds: 1.3 is one minute thirty.
  float TimeComplete() const { return time; }
  void SetTimeComplete(float value) { time = value; }
  bool IsLocked() const { return locked; }
  void SetIsLocked(bool value) { locked = value; }

  friend bool operator==(const Mission&, const Mission&) = default;

 private:
  std::int32_t stage = 0;
  std::int32_t ID = 0;
  std::int32_t pair = 0;
  float time = 0;
  bool locked = false;
};

}  // namespace pairly
