// The browser's form of the connection: each request is a fetch() made by the page's main
// thread on behalf of the backend client's worker, which waits for its outcome as it waits for
// a socket on the desktop. The browser keeps its connections to the page's origin alive by
// itself. The reply is read piece by piece and cut off past the limit; the connect and read
// time-outs are the desktop's (no answer within connect + read seconds, or a silence of read
// seconds while the body comes, abort the request).
#include <emscripten/emscripten.h>
#include <emscripten/threading.h>

#include <atomic>
#include <cstdlib>
#include <mutex>

#include "Platform/Backend/HttpConnection.h"

namespace platform {

// Filled in by the page (page.js, pairly_fetch), read by the waiting worker once `done` is set.
struct WebFetchSlot {
  std::int32_t done = 0;  // set to 1 last, with a notify
  std::int32_t status = 0;
  char* body = nullptr;  // malloc'ed by the page
  std::int32_t bodyLength = 0;
  char* failure = nullptr;  // malloc'ed by the page; none on a reply
};

extern "C" {
// Starts the request on the main thread (proxied there) and returns at once.
void pairly_fetch(WebFetchSlot* slot, int connection, const char* method, const char* url, const char* headers,
                  const char* body, int bodyLength, int maxReplyBytes, int connectSeconds, int readSeconds);
void pairly_fetch_abort(int connection);
}

namespace {

std::atomic<int> nextConnection{1};

std::string HeaderLines(const std::string& contentType, const std::string& bearerToken, const std::string& idempotencyKey,
                        bool hasBody) {
  // "Name: value" lines; the values are the client's own (a ticket, a key, a type).
  std::string lines;
  if (!bearerToken.empty()) lines += "Authorization: Bearer " + bearerToken + "\n";
  if (!idempotencyKey.empty()) lines += "Idempotency-Key: " + idempotencyKey + "\n";
  if (hasBody) lines += "Content-Type: " + contentType + "\n";
  return lines;
}

}  // namespace

struct HttpConnection::Impl {
  HttpTimeouts timeouts;
  int id = nextConnection++;
  std::atomic<bool> stopped{false};
};

HttpConnection::HttpConnection(std::string origin, HttpTimeouts timeouts, std::size_t maxReplyBytes)
    : m_origin(std::move(origin)), m_maxReplyBytes(maxReplyBytes), m_impl(std::make_unique<Impl>()) {
  m_impl->timeouts = timeouts;
}

HttpConnection::~HttpConnection() = default;

HttpOutcome HttpConnection::Send(std::string_view method, const std::string& path, const std::string& body,
                                 const std::string& contentType, const std::string& bearerToken,
                                 const std::string& idempotencyKey) {
  HttpOutcome outcome;
  if (m_impl->stopped) {
    outcome.failure = "the connection was stopped";
    return outcome;
  }
  if (emscripten_is_main_runtime_thread()) {
    // The page's thread cannot wait for its own fetch.
    outcome.failure = "a request cannot wait on the page's main thread";
    return outcome;
  }
  const bool hasBody = method != "GET";
  const std::string methodText(method);
  const std::string url = m_origin + path;
  const std::string headers = HeaderLines(contentType, bearerToken, idempotencyKey, hasBody);
  WebFetchSlot slot;
  pairly_fetch(&slot, m_impl->id, methodText.c_str(), url.c_str(), headers.c_str(), hasBody ? body.data() : nullptr,
               hasBody ? static_cast<int>(body.size()) : 0, static_cast<int>(m_maxReplyBytes), m_impl->timeouts.connectSeconds,
               m_impl->timeouts.readSeconds);
  while (__atomic_load_n(&slot.done, __ATOMIC_SEQ_CST) == 0) {
    emscripten_futex_wait(&slot.done, 0, 1000.0);
  }
  if (slot.failure != nullptr) {
    outcome.failure = slot.failure;
    std::free(slot.failure);
    std::free(slot.body);
    return outcome;
  }
  outcome.reply = HttpReply{slot.status, std::string(slot.body != nullptr ? slot.body : "", static_cast<std::size_t>(slot.bodyLength))};
  std::free(slot.body);
  return outcome;
}

void HttpConnection::Stop() {
  m_impl->stopped = true;
  pairly_fetch_abort(m_impl->id);
}

}  // namespace platform
