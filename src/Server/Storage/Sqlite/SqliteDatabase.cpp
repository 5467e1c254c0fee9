/*
 * Opens connections to one database file, all sharing its checkpointer, and derives the folder
 * holding it.
 */
#include "Server/Storage/Sqlite/SqliteDatabase.h"

#include <filesystem>

#include "Server/Storage/Sqlite/SqliteConnection.h"

namespace server {

std::string SqliteDatabase::LocalFolder() const {
  const std::string folder = std::filesystem::path(m_path).parent_path().string();
  // A bare file name has an empty parent path.
  return folder.empty() ? "." : folder;
}

Result<std::unique_ptr<DbConnection>> SqliteDatabase::Connect() {
  return SqliteConnection::Open(m_path, m_durability, m_checkpointer);
}

}  // namespace server
