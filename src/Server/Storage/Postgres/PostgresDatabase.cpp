#include "Server/Storage/Postgres/PostgresDatabase.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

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

Result<std::unique_ptr<DbConnection>> PostgresDatabase::Connect() {
  constexpr int kFailuresBeforeBackOff = 3;
  {
    const std::lock_guard lock(m_mutex);
    if (m_failuresInARow >= kFailuresBeforeBackOff && std::chrono::steady_clock::now() < m_nextAttempt) {
      return ApiError::Make(ErrorCode::ServiceUnavailable, m_lastFailure);
    }
  }
  auto opened = PostgresConnection::Open(ConnectionUrl(), m_timeouts);
  const std::lock_guard lock(m_mutex);
  if (opened) {
    m_failuresInARow = 0;
  } else if (m_lastFailure = opened.error().message; ++m_failuresInARow >= kFailuresBeforeBackOff) {
    const int doublings = std::min(m_failuresInARow - kFailuresBeforeBackOff, 6);
    const auto wait = std::min(std::chrono::milliseconds(100 << doublings), std::chrono::milliseconds(5000));
    m_nextAttempt = std::chrono::steady_clock::now() + wait;
  }
  return opened;
}

std::string PostgresDatabase::ConnectionUrl() const {
  std::string url = m_url;
  auto add = [&url](const std::string& parameter) {
    url += (url.find('?') == std::string::npos ? '?' : '&') + parameter;
  };
  if (url.find("connect_timeout=") == std::string::npos) {
    add("connect_timeout=" + std::to_string(std::max<std::int64_t>(1, m_timeouts.connect.count())));
  }
  // Who holds a connection, as pg_stat_activity shows it to the database's operator.
  if (url.find("application_name=") == std::string::npos) add("application_name=pairly-server");
  if (!m_password.empty()) add("password=" + UriEncoded(m_password));
  return url;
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
