#include "Server/Storage/Postgres/PostgresDatabase.h"

#include "Server/Storage/Postgres/PostgresConnection.h"

namespace server {

Result<std::unique_ptr<DbConnection>> PostgresDatabase::Connect() { return PostgresConnection::Open(m_url); }

std::string PostgresDatabase::Describe() const {
  // postgresql://user:secret@host/db -> postgresql://user@host/db
  const std::size_t scheme = m_url.find("://");
  const std::size_t at = m_url.find('@');
  if (scheme == std::string::npos || at == std::string::npos) return m_url;
  const std::size_t colon = m_url.find(':', scheme + 3);
  if (colon == std::string::npos || colon > at) return m_url;
  return m_url.substr(0, colon) + m_url.substr(at);
}

}  // namespace server
