/*
 * Holds plain values whose setters store what they are given, with no range check and no effect on
 * the other fields, so the caller keeps counter, targets and tier states in step.
 */
#pragma once
// One achievement with the player's progress: a counter and three tiers, each 0 (ahead),
// 1 (reached, claimable) or 2 (claimed).
#include <cstdint>
#include <string>

namespace pairly {

class Achieve {
 public:
  const std::string& IDAchievements() const { return ID; }
  void SetIDAchievements(std::string value) { ID = std::move(value); }
  std::int32_t CurrentMilestone() const { return c; }
  // Tier states do not follow the counter: with Target1 at 10, setting 10 here leaves
  // IsTarget1Complete at 0 until its own setter is called.
  void SetCurrentMilestone(std::int32_t value) { c = value; }
  // A number, not a yes or no: 1 and 2 both test as true, so compare with 1 to find a reward still
  // to claim.
  std::int32_t IsTarget1Complete() const { return t1C; }
  void SetIsTarget1Complete(std::int32_t value) { t1C = value; }
  std::int32_t IsTarget2Complete() const { return t2C; }
  void SetIsTarget2Complete(std::int32_t value) { t2C = value; }
  std::int32_t IsTarget3Complete() const { return t3C; }
  void SetIsTarget3Complete(std::int32_t value) { t3C = value; }
  std::int32_t Target1() const { return t1; }
  void SetTarget1(std::int32_t value) { t1 = value; }
  std::int32_t Target2() const { return t2; }
  void SetTarget2(std::int32_t value) { t2 = value; }
  std::int32_t Target3() const { return t3; }
  void SetTarget3(std::int32_t value) { t3 = value; }
  std::int32_t Reward1() const { return r1; }
  void SetReward1(std::int32_t value) { r1 = value; }
  std::int32_t Reward2() const { return r2; }
  void SetReward2(std::int32_t value) { r2 = value; }
  std::int32_t Reward3() const { return r3; }
  void SetReward3(std::int32_t value) { r3 = value; }

  friend bool operator==(const Achieve&, const Achieve&) = default;

 private:
  std::string ID;
  std::int32_t c = 0;
  std::int32_t t1C = 0, t2C = 0, t3C = 0;
  std::int32_t t1 = 0, t2 = 0, t3 = 0;
  std::int32_t r1 = 0, r2 = 0, r3 = 0;
};

}  // namespace pairly
