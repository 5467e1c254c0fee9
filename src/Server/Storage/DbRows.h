#pragma once
// The rows a statement returned. Readers are forgiving: a null reads as 0 or the empty text, so
// callers check IsNull where null means something.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Server/Storage/DbValue.h"

namespace server {

class DbRow {
 public:
  explicit DbRow(std::vector<DbValue> values) : m_values(std::move(values)) {}
  bool IsNull(std::size_t column) const;
  std::int64_t Int(std::size_t column) const;
  std::string Text(std::size_t column) const;
  std::string BytesAt(std::size_t column) const;
  std::size_t size() const { return m_values.size(); }

 private:
  std::vector<DbValue> m_values;
};

struct DbRows {
  std::vector<DbRow> rows;
  std::int64_t affected = 0;  // rows changed by an INSERT, UPDATE or DELETE
  bool empty() const { return rows.empty(); }
  const DbRow& front() const { return rows.front(); }
};

}  // namespace server
