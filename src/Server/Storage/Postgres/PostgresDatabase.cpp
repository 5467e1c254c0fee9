#include "Server/Storage/Postgres/PostgresDatabase.h"

#include <cctype>

#include "Server/Storage/Postgres/PostgresConnection.h"

namespace server {

namespace {

// Percent-encodes all but the unreserved characters, so any password fits in the address.
std::string UriEncoded(const std::string& text) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string out;
  for (const unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace

Result<std::unique_ptr<DbConnection>> PostgresDatabase::Connect() { return PostgresConnection::Open(ConnectionUrl()); }

std::string PostgresDatabase::ConnectionUrl() const {
  if (m_password.empty()) return m_url;
  const char separator = m_url.find('?') == std::string::npos ? '?' : '&';
  return m_url + separator + "password=" + UriEncoded(m_password);
}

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
