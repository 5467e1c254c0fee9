#pragma once
// What an operator may do in the console: a viewer reads, support also puts a player's account
// right (grants, charges, revokes, unlocks), an admin also changes the title. Each role includes
// the ones before it.
#include <optional>
#include <string>
#include <string_view>

namespace server {

enum class OperatorRole { Viewer = 0, Support = 1, Admin = 2 };

inline const char* RoleName(OperatorRole role) {
  switch (role) {
    case OperatorRole::Viewer: return "viewer";
    case OperatorRole::Support: return "support";
    case OperatorRole::Admin: return "admin";
  }
  return "viewer";
}

inline std::optional<OperatorRole> ParseRole(std::string_view name) {
  if (name == "viewer") return OperatorRole::Viewer;
  if (name == "support") return OperatorRole::Support;
  if (name == "admin") return OperatorRole::Admin;
  return std::nullopt;
}

inline bool Allows(OperatorRole held, OperatorRole needed) { return static_cast<int>(held) >= static_cast<int>(needed); }

struct Operator {
  std::string name;
  OperatorRole role = OperatorRole::Viewer;
};

}  // namespace server
