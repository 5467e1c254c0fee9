#include "Server/Console/TitleDiff.h"

#include <optional>
#include <set>

#include "Server/Console/TitleSections.h"

namespace server {

namespace {

using Json = nlohmann::ordered_json;

struct Place {
  const std::string& section;
  const std::string& key;
};

std::string Joined(const std::string& path, const std::string& step) {
  if (path.empty()) return step;
  return step.front() == '[' ? path + step : path + "." + step;
}

void Add(std::vector<TitleChange>& out, const Place& at, const std::string& field, TitleChange::Kind kind,
         const Json& before, const Json& after) {
  out.push_back({at.section, at.key, field, kind, before, after});
}

// The first field every row has, as a scalar, with a value no other row of either list shares:
// what names a row in both lists ("Day", "ItemId", "eventType").
std::optional<std::string> RowKey(const Json& before, const Json& after) {
  const Json* first = nullptr;
  for (const Json* list : {&before, &after}) {
    for (const Json& row : *list) {
      if (!row.is_object()) return std::nullopt;
      if (first == nullptr) first = &row;
    }
  }
  if (first == nullptr) return std::nullopt;
  for (const auto& [field, ignored] : first->items()) {
    bool names = true;
    for (const Json* list : {&before, &after}) {
      std::set<std::string> values;
      for (const Json& row : *list) {
        const auto value = row.find(field);
        names = names && value != row.end() && value->is_primitive() && !value->is_null() &&
                values.insert(value->dump()).second;
      }
    }
    if (names) return field;
  }
  return std::nullopt;
}

void DiffValue(std::vector<TitleChange>& out, const Place& at, const std::string& path, const Json& before,
               const Json& after);

void DiffObjects(std::vector<TitleChange>& out, const Place& at, const std::string& path, const Json& before,
                 const Json& after) {
  for (const auto& [field, value] : before.items()) {
    const std::string where = Joined(path, field);
    const auto other = after.find(field);
    if (other == after.end()) {
      Add(out, at, where, TitleChange::Kind::Removed, value, nullptr);
    } else {
      DiffValue(out, at, where, value, *other);
    }
  }
  for (const auto& [field, value] : after.items()) {
    if (!before.contains(field)) Add(out, at, Joined(path, field), TitleChange::Kind::Added, nullptr, value);
  }
}

void DiffArrays(std::vector<TitleChange>& out, const Place& at, const std::string& path, const Json& before,
                const Json& after) {
  if (const auto key = RowKey(before, after)) {
    auto label = [&](const Json& row) {
      const Json& value = row[*key];
      return "[" + *key + "=" + (value.is_string() ? value.get<std::string>() : value.dump()) + "]";
    };
    auto find = [&](const Json& list, const Json& row) -> const Json* {
      for (const Json& other : list) {
        if (other[*key] == row[*key]) return &other;
      }
      return nullptr;
    };
    for (const Json& row : before) {
      const Json* other = find(after, row);
      if (other == nullptr) {
        Add(out, at, Joined(path, label(row)), TitleChange::Kind::Removed, row, nullptr);
      } else {
        DiffValue(out, at, Joined(path, label(row)), row, *other);
      }
    }
    for (const Json& row : after) {
      if (find(before, row) == nullptr) Add(out, at, Joined(path, label(row)), TitleChange::Kind::Added, nullptr, row);
    }
    return;
  }
  for (std::size_t index = 0; index < std::max(before.size(), after.size()); ++index) {
    const std::string where = Joined(path, "[" + std::to_string(index) + "]");
    if (index >= after.size()) {
      Add(out, at, where, TitleChange::Kind::Removed, before[index], nullptr);
    } else if (index >= before.size()) {
      Add(out, at, where, TitleChange::Kind::Added, nullptr, after[index]);
    } else {
      DiffValue(out, at, where, before[index], after[index]);
    }
  }
}

void DiffValue(std::vector<TitleChange>& out, const Place& at, const std::string& path, const Json& before,
               const Json& after) {
  if (before == after) return;
  if (before.is_object() && after.is_object()) return DiffObjects(out, at, path, before, after);
  if (before.is_array() && after.is_array()) return DiffArrays(out, at, path, before, after);
  Add(out, at, path, TitleChange::Kind::Changed, before, after);
}

const char* KindName(TitleChange::Kind kind) {
  switch (kind) {
    case TitleChange::Kind::Added: return "added";
    case TitleChange::Kind::Removed: return "removed";
    case TitleChange::Kind::Changed: return "changed";
  }
  return "changed";
}

}  // namespace

std::vector<TitleChange> TitleDiff::Between(const TitleConfig& before, const TitleConfig& after) {
  return Between(TitleSections::Of(before), TitleSections::Of(after));
}

std::vector<TitleChange> TitleDiff::Between(const Json& beforeSections, const Json& afterSections) {
  std::vector<TitleChange> changes;
  const Json none = Json::object();
  for (const auto& [section, entries] : afterSections.items()) {
    const auto old = beforeSections.find(section);
    const Json& previous = old == beforeSections.end() ? none : *old;
    for (const auto& [key, value] : previous.items()) {
      const Place at{section, key};
      const auto now = entries.find(key);
      if (now == entries.end()) {
        Add(changes, at, "", TitleChange::Kind::Removed, value, nullptr);
      } else {
        DiffValue(changes, at, "", value, *now);
      }
    }
    for (const auto& [key, value] : entries.items()) {
      if (!previous.contains(key)) Add(changes, Place{section, key}, "", TitleChange::Kind::Added, nullptr, value);
    }
  }
  return changes;
}

nlohmann::ordered_json TitleDiff::ToJson(const std::vector<TitleChange>& changes) {
  Json out = Json::array();
  for (const TitleChange& change : changes) {
    out.push_back({{"section", change.section},
                   {"key", change.key},
                   {"field", change.field},
                   {"change", KindName(change.kind)},
                   {"before", change.before},
                   {"after", change.after}});
  }
  return out;
}

}  // namespace server
