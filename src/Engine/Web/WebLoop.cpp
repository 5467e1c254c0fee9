#include "Engine/Web/WebLoop.h"

#include <emscripten/emscripten.h>
#include <emscripten/threading.h>

#include <algorithm>
#include <limits>
#include <string>

#include "Engine/Web/WebPage.h"

namespace engine::web {
namespace {

WebLoop* running = nullptr;

void WakeOnMainThread() {
  if (running != nullptr) running->Wake();
}

}  // namespace

WebLoop::WebLoop(Engine& engine, WebRenderer& renderer, WebInput& input)
    : m_engine(engine), m_renderer(renderer), m_input(input) {
  running = this;
  // A reply posted from the backend client's worker (or any other thread) asks the main
  // thread for a frame.
  m_engine.SetPostSignal([] {
    if (emscripten_is_main_runtime_thread()) {
      WakeOnMainThread();
    } else {
      emscripten_async_run_in_main_runtime_thread(EM_FUNC_SIG_V, &WakeOnMainThread);
    }
  });
}

WebLoop::~WebLoop() {
  m_engine.SetPostSignal(nullptr);
  if (running == this) running = nullptr;
}

WebLoop* WebLoop::Running() { return running; }

void WebLoop::Start() { pairly_schedule(0); }

void WebLoop::Wake() { pairly_schedule(0); }

void WebLoop::Step(double nowMilliseconds) {
  const double seconds = m_lastMilliseconds < 0 ? draw::FramePacer::FrameSeconds
                                                : std::max(0.0, nowMilliseconds - m_lastMilliseconds) / 1000.0;
  m_lastMilliseconds = nowMilliseconds;
  // A hidden page is not drawn; the game itself goes on (its pause upload, its replies).
  const bool drawn = !m_input.paused();
  m_engine.SetRenderer(drawn ? &m_renderer : nullptr);
  const std::uint64_t shown = m_renderer.presentCount();
  const double before = m_engine.time();
  m_engine.RunFrame(std::min(seconds, LongestFrameSeconds));
  draw::FramePacer::Frame frame;
  frame.startedAt = before;
  frame.changed = m_renderer.presentCount() != shown;
  frame.pictureChangesAt = drawn ? m_renderer.nextChange() : std::numeric_limits<double>::infinity();
  frame.gameDueAt = m_engine.WakeAt();
  frame.replyAwaited = m_engine.outsideWork() > 0;
  m_pacer.FrameRan(frame);
  m_input.AfterFrame();
  if (m_engine.quitRequested()) {
    pairly_quit();
    return;
  }
  pairly_schedule(m_pacer.WaitFrom(m_engine.time()) * 1000.0);
}

}  // namespace engine::web

// The page's entry points.
using engine::web::WebKey;
using engine::web::WebLoop;

extern "C" {

EMSCRIPTEN_KEEPALIVE void pairly_web_step(double nowMilliseconds) {
  if (WebLoop* loop = WebLoop::Running()) loop->Step(nowMilliseconds);
}

// `phase`: 0 down, 1 move, 2 up. Up gives 1 when the press ended on a text field.
EMSCRIPTEN_KEEPALIVE int pairly_web_pointer(int phase, float x, float y) {
  WebLoop* loop = WebLoop::Running();
  if (loop == nullptr) return 0;
  int onField = 0;
  if (phase == 0) loop->input().PointerDown(x, y);
  if (phase == 1) loop->input().PointerMove(x, y);
  if (phase == 2) onField = loop->input().PointerUp(x, y) ? 1 : 0;
  loop->Wake();
  return onField;
}

EMSCRIPTEN_KEEPALIVE void pairly_web_wheel(float x, float y, float turn) {
  if (WebLoop* loop = WebLoop::Running()) {
    loop->input().Wheel(x, y, turn);
    loop->Wake();
  }
}

EMSCRIPTEN_KEEPALIVE void pairly_web_key(int key) {
  if (key < static_cast<int>(WebKey::Back) || key > static_cast<int>(WebKey::Enter)) return;
  if (WebLoop* loop = WebLoop::Running()) {
    loop->input().Key(static_cast<WebKey>(key));
    loop->Wake();
  }
}

EMSCRIPTEN_KEEPALIVE void pairly_web_text(const char* text) {
  if (WebLoop* loop = WebLoop::Running(); loop != nullptr && text != nullptr) {
    loop->input().SetText(text);
    loop->Wake();
  }
}

EMSCRIPTEN_KEEPALIVE void pairly_web_visible(int visible) {
  if (WebLoop* loop = WebLoop::Running()) {
    loop->input().Visible(visible != 0);
    // At once: the game's pause handlers run (and send what they send) before the tab sleeps.
    loop->Step(emscripten_get_now());
  }
}

// The element tree as it stands now, where the next frame draws it (for the page's tests; it
// agrees with the screen and popup they read at the same moment).
EMSCRIPTEN_KEEPALIVE const char* pairly_web_tree() {
  static std::string answer;
  WebLoop* loop = WebLoop::Running();
  answer = loop != nullptr ? engine::web::DescribeShownTree(loop->engine().world(), loop->renderer().CurrentView()) : "[]";
  return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE void pairly_web_invalidate() {
  if (WebLoop* loop = WebLoop::Running()) {
    loop->renderer().Invalidate();
    loop->Wake();
  }
}

}  // extern "C"
