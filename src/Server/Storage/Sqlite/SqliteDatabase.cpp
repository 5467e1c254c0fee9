#include "Server/Storage/Sqlite/SqliteDatabase.h"

#include "Server/Storage/Sqlite/SqliteConnection.h"

namespace server {

Result<std::unique_ptr<DbConnection>> SqliteDatabase::Connect() {
  return SqliteConnection::Open(m_path, m_durability, m_checkpointer);
}

}  // namespace server
