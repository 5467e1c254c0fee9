// The browser's form of the key store: the key is a WebCrypto AES-GCM key made non-exportable
// (the page's script can use it but never read it), kept in the browser profile's IndexedDB
// under the store's folder name; sealing is AES-GCM with a random 96-bit nonce and the context
// as additional data, so a changed ciphertext, another key or another context does not open.
//
// WebCrypto answers only asynchronously, and the game asks for a secret in the middle of a
// frame. The crypto therefore runs on a thread of its own that lives in its worker's event
// loop (page.js, pairly_keystore_serve); a caller hands it one request through shared memory
// and waits for the answer, a few milliseconds. A key store that does not answer in time (no
// WebCrypto, no IndexedDB: a private window of some browsers) is no key store: the game then
// keeps no secret, never one in the clear.
#include <emscripten/emscripten.h>
#include <emscripten/threading.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

#include "Platform/KeyStore/KeyStore.h"

namespace platform {

// Read and written by page.js field by field (32-bit each): keep the order.
struct WebKeyRequest {
  std::int32_t state = 0;  // 0 idle, 1 asked, 2 answered
  std::int32_t operation = 0;  // 1 open, 2 seal, 3 open a sealed text
  const char* keyName = nullptr;
  std::int32_t keyNameLength = 0;
  const char* input = nullptr;
  std::int32_t inputLength = 0;
  const char* context = nullptr;
  std::int32_t contextLength = 0;
  char* output = nullptr;  // malloc'ed by the key thread
  std::int32_t outputLength = 0;
  std::int32_t ok = 0;
  char* problem = nullptr;  // malloc'ed by the key thread
};

extern "C" void pairly_keystore_serve(WebKeyRequest* request);

namespace {

enum Operation { OpenKey = 1, Seal = 2, Unseal = 3 };
constexpr auto AnswerWithin = std::chrono::seconds(5);

WebKeyRequest g_request;
std::mutex g_mutex;
bool g_broken = false;  // a request went unanswered: the slot may still be written, never reuse it

void StartKeyThread() {
  static std::once_flag started;
  std::call_once(started, [] {
    std::thread([] {
      pairly_keystore_serve(&g_request);
      // Back to the worker's event loop, where WebCrypto's answers arrive; the thread lives on.
      emscripten_exit_with_live_runtime();
    }).detach();
  });
}

struct Answer {
  bool ok = false;
  std::string output;
  std::string problem;
};

Answer Ask(Operation operation, std::string_view keyName, std::string_view input, std::string_view context) {
  std::lock_guard lock(g_mutex);
  if (g_broken) return {false, {}, "the browser's key store did not answer"};
  StartKeyThread();
  g_request.operation = operation;
  g_request.keyName = keyName.data();
  g_request.keyNameLength = static_cast<std::int32_t>(keyName.size());
  g_request.input = input.data();
  g_request.inputLength = static_cast<std::int32_t>(input.size());
  g_request.context = context.data();
  g_request.contextLength = static_cast<std::int32_t>(context.size());
  g_request.output = nullptr;
  g_request.outputLength = 0;
  g_request.ok = 0;
  g_request.problem = nullptr;
  __atomic_store_n(&g_request.state, 1, __ATOMIC_SEQ_CST);
  emscripten_futex_wake(&g_request.state, 1);
  const auto deadline = std::chrono::steady_clock::now() + AnswerWithin;
  while (__atomic_load_n(&g_request.state, __ATOMIC_SEQ_CST) != 2) {
    if (std::chrono::steady_clock::now() > deadline) {
      g_broken = true;
      return {false, {}, "the browser's key store did not answer"};
    }
    emscripten_futex_wait(&g_request.state, 1, 2.0);
  }
  Answer answer;
  answer.ok = g_request.ok != 0;
  if (g_request.output != nullptr) answer.output.assign(g_request.output, static_cast<std::size_t>(g_request.outputLength));
  if (g_request.problem != nullptr) answer.problem = g_request.problem;
  std::free(g_request.output);
  std::free(g_request.problem);
  __atomic_store_n(&g_request.state, 0, __ATOMIC_SEQ_CST);
  return answer;
}

}  // namespace

struct KeyStore::SecretKey {
  std::string name;  // the key's name in IndexedDB: the store's folder
};

KeyStore::KeyStore(std::unique_ptr<SecretKey> key) : m_key(std::move(key)) {}
KeyStore::KeyStore(KeyStore&&) noexcept = default;
KeyStore& KeyStore::operator=(KeyStore&&) noexcept = default;
KeyStore::~KeyStore() = default;

std::optional<KeyStore> KeyStore::Open(const std::filesystem::path& folder, std::string& problem) {
  const std::string name = folder.lexically_normal().string();
  Answer answer = Ask(OpenKey, name, {}, {});
  problem = answer.problem;  // what was repaired on the way, or why there is no key
  if (!answer.ok) return std::nullopt;
  auto key = std::make_unique<SecretKey>();
  key->name = name;
  return KeyStore(std::move(key));
}

std::string KeyStore::Encrypt(std::string_view clearText, std::string_view context) const {
  Answer answer = Ask(Seal, m_key->name, clearText, context);
  return answer.ok ? answer.output : std::string();
}

std::optional<std::string> KeyStore::Decrypt(std::string_view sealed, std::string_view context) const {
  Answer answer = Ask(Unseal, m_key->name, sealed, context);
  if (!answer.ok) return std::nullopt;
  return answer.output;
}

}  // namespace platform
