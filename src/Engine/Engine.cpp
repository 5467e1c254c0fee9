#include "Engine/Engine.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iostream>
#include <limits>
#include <stdexcept>
#include <utility>

#include "Engine/Headless/HeadlessAudio.h"
#include "Engine/Layout/LayoutLoader.h"
#include "Engine/Time/Time.h"
#include "Engine/Ui/Container.h"

namespace engine {
namespace {

Engine* s_current = nullptr;
std::atomic<std::uint64_t> s_runs{0};

}  // namespace

Engine::Engine(EngineOptions options)
    : m_options(std::move(options)),
      m_clock(m_options.clock ? std::move(m_options.clock) : std::make_unique<VirtualClock>()),
      m_audio(m_options.audio ? std::move(m_options.audio) : std::make_unique<HeadlessAudio>()),
      m_random(m_options.seed),
      m_urlOpener(m_options.urlOpener ? std::move(m_options.urlOpener) : std::make_unique<HeadlessUrlOpener>()),
      m_runId(++s_runs) {
  if (s_current != nullptr) throw std::logic_error("only one engine may run at a time");
  s_current = this;
}

Engine::~Engine() {
  // Screens built but never shown go first; the elements go while the engine can still serve
  // their OnDestroy.
  m_direct = {};
  m_background = {};
  m_world.DestroyAll();
  s_current = nullptr;
}

Engine& Engine::Current() {
  if (s_current == nullptr) throw std::logic_error("no engine is running");
  return *s_current;
}

bool Engine::HasCurrent() { return s_current != nullptr; }

void Engine::RunFrame(double deltaSeconds) {
  ++m_frameCount;
  m_deltaTime = deltaSeconds;
  m_clock->FrameAdvanced(deltaSeconds);
  if (held()) {
    RunHeldFrame();
    return;
  }
  m_busy.Hide();
  WaitForOutsideWork();
  // From a quit on, the frame stops where it is: the managers have shut down by then (they
  // answer nothing), so no behaviour, task or repeat may run after it.
  DeliverPosted();
  if (m_quitRequested) return;
  ReportUrlsNotOpened();
  // Containers place their children before presses are hit-tested and before anything is drawn.
  Container::ArrangeAll(m_world);
  RunInput();
  if (m_quitRequested) return;
  // An async load asked for in an earlier frame has finished loading by this frame's tasks.
  if (m_background.async && m_background.async->requestedInFrame < m_frameCount) m_background.async->isDone = true;
  m_world.StartAndUpdate();
  if (m_quitRequested) return;
  m_world.StepTasks();
  if (m_quitRequested) return;
  m_world.RunRepeats(time());
  Container::ArrangeAll(m_world);
  if (m_renderer != nullptr) m_renderer->Render(m_world);
  m_world.FlushDestroyed();
  ChangeScreenIfAsked();
  m_backKeyUp = false;
}

void Engine::Hold(double seconds) {
  if (!(seconds > 0)) return;
  m_holdUntil = std::max(m_holdUntil, time()) + seconds;
}

void Engine::RunHeldFrame() {
  // What the player does meanwhile is dropped, as on a device that does not answer: a tap
  // must not land on a screen that has moved on by the time the hold ends.
  m_backKeyPending = false;
  m_backKeyUp = false;
  m_inputActions.clear();
  m_pointerEvents.clear();
  m_busy.Show(m_world, time());
  Container::ArrangeAll(m_world);
  if (m_renderer != nullptr) m_renderer->Render(m_world);
}

bool Engine::LoadScene(const std::string& name, std::function<void()> onReplaced) {
  auto root = BuildScreen(name);
  if (root == nullptr) return false;
  m_direct = ScreenChange{name, std::move(root), std::move(onReplaced), nullptr};
  return true;
}

std::shared_ptr<const AsyncLoad> Engine::LoadSceneAsync(const std::string& name) {
  auto handle = std::make_shared<AsyncLoad>(AsyncLoad{name, false, false, m_frameCount});
  auto root = BuildScreen(name);
  if (root == nullptr) {
    handle->failed = true;
    return handle;
  }
  MarkFailed(m_background);
  m_background = ScreenChange{name, std::move(root), nullptr, handle};
  return handle;
}

std::unique_ptr<Element> Engine::BuildScreen(const std::string& name) {
  if (!m_screens.Has(name)) {
    LogError("no screen named \"" + name + "\"; the current screen stays");
    return nullptr;
  }
  try {
    return m_screens.Build(name);
  } catch (const std::exception& error) {
    LogError("screen \"" + name + "\" cannot be built; the current screen stays: " + error.what());
    return nullptr;
  }
}

void Engine::ChangeScreenIfAsked() {
  if (m_direct.root != nullptr) {
    // A screen load asked for directly wins over one still loading in the background.
    MarkFailed(m_background);
    m_background = {};
    ReplaceScreen(std::exchange(m_direct, {}));
  } else if (m_background.async && m_background.async->isDone) {
    ReplaceScreen(std::exchange(m_background, {}));
  }
}

void Engine::ReplaceScreen(ScreenChange change) {
  // The new screen wakes while the old one is still there, so that a screen whose layout lacks
  // a field its behaviour needs can be taken out again with the old screen untouched.
  const std::vector<Element*> leaving = m_world.ScreenRoots();
  std::vector<std::string> missing;
  m_missingFields = &missing;
  Element* root = nullptr;
  try {
    root = &m_world.AttachRoot(std::move(change.root));
  } catch (...) {
    m_missingFields = nullptr;
    throw;
  }
  m_missingFields = nullptr;
  if (!missing.empty()) {
    m_world.RemoveRoots({root});
    std::string message = "screen \"" + change.name + "\" cannot bind its layout; the current screen stays:";
    for (const auto& error : missing) message += "\n  " + error;
    LogError(message);
    MarkFailed(change);
    return;
  }
  m_world.RemoveRoots(leaving);
  // Arranged before anything outside the frame looks at it.
  Container::ArrangeAll(m_world);
  m_activeScene = change.name;
  if (change.onReplaced) change.onReplaced();
  onSceneLoaded.Invoke(m_activeScene);
}

void Engine::MarkFailed(const ScreenChange& change) {
  // Its screen will never be shown: the task waiting on it must not go on as if it were.
  if (!change.async) return;
  change.async->isDone = false;
  change.async->failed = true;
}

void Engine::LogError(const std::string& line) {
  if (onError.size() == 0) {
    std::cerr << "error: " << line << '\n';
    return;
  }
  onError.Invoke(line);
}

void Engine::ReportMissingField(std::string error) {
  if (m_missingFields != nullptr) m_missingFields->push_back(std::move(error));
}

void Engine::RunInput() {
  m_backKeyUp = std::exchange(m_backKeyPending, false) && m_backKeyTakers == 0;
  auto actions = std::move(m_inputActions);
  m_inputActions.clear();
  for (auto& action : actions) action();
  auto events = std::move(m_pointerEvents);
  m_pointerEvents.clear();
  for (const auto& event : events) m_pointer.Dispatch(m_world, event);
  if (m_backKeyUp) onBackKey.Invoke();
}

void Engine::Post(std::function<void()> action) {
  {
    std::lock_guard lock(m_postMutex);
    m_posted.push_back(std::move(action));
    // Under the lock: once SetPostSignal has changed it, the old signal is never called again.
    if (m_onPosted) m_onPosted();
  }
  m_postSignal.notify_all();
}

void Engine::SetPostSignal(std::function<void()> signal) {
  std::lock_guard lock(m_postMutex);
  m_onPosted = std::move(signal);
}

double Engine::WakeAt() const {
  {
    std::lock_guard lock(m_postMutex);
    if (!m_posted.empty()) return -std::numeric_limits<double>::infinity();
  }
  const bool inputWaits = m_backKeyPending || !m_pointerEvents.empty() || !m_inputActions.empty();
  const bool screenWaits = m_direct.root != nullptr || m_background.async != nullptr;
  if (inputWaits || screenWaits) return -std::numeric_limits<double>::infinity();
  return m_world.WakeAt();
}

void Engine::BeginOutsideWork() {
  std::lock_guard lock(m_postMutex);
  ++m_outsideWork;
}

void Engine::EndOutsideWork() {
  {
    std::lock_guard lock(m_postMutex);
    --m_outsideWork;
  }
  m_postSignal.notify_all();
}

int Engine::outsideWork() const {
  std::lock_guard lock(m_postMutex);
  return m_outsideWork;
}

void Engine::WaitForOutsideWork() {
  // On virtual time a frame costs nothing, so a sequence waiting on a reply would otherwise
  // spin through its bound of virtual time before the reply could arrive.
  if (!m_clock->IsVirtual()) return;
  std::unique_lock lock(m_postMutex);
  if (m_outsideWork == 0 || !m_posted.empty()) return;
  m_postSignal.wait_for(lock, std::chrono::seconds(5), [this] { return !m_posted.empty() || m_outsideWork == 0; });
}

void Engine::DeliverPosted() {
  std::vector<std::function<void()>> posted;
  {
    std::lock_guard lock(m_postMutex);
    posted.swap(m_posted);
  }
  for (auto& action : posted) action();
}

void Engine::OpenUrl(const std::string& url) {
  m_openedUrls.push_back(url);
  if (!m_urlOpener->Open(url)) m_urlsNotOpened.push_back(url);
}

void Engine::ReportUrlsNotOpened() {
  auto failed = std::exchange(m_urlsNotOpened, {});
  for (auto& url : m_urlOpener->TakeFailed()) failed.push_back(std::move(url));
  for (const auto& url : failed) onUrlNotOpened.Invoke(url);
}

void Engine::NotifyQuit() {
  m_quitRequested = true;
  m_world.BroadcastQuit();
}

// --- the static facades over the running engine ---

double Time::deltaTime() { return Engine::Current().deltaTime(); }
double Time::time() { return Engine::Current().time(); }
std::uint64_t Time::frameCount() { return Engine::Current().frameCount(); }
DateTime Time::LocalNow() { return Engine::Current().clock().LocalNow(); }
DateTime Time::UtcNow() { return Engine::Current().clock().UtcNow(); }
void Time::Sleep(double seconds) { Engine::Current().clock().Sleep(seconds); }

const std::string& Application::persistentDataPath() { return Engine::Current().app().persistentDataPath; }
const std::string& Application::contentPath() { return Engine::Current().app().contentPath; }
const std::string& Application::generatedContentPath() { return Engine::Current().app().generatedContentPath; }
const std::string& Application::version() { return Engine::Current().app().version; }
const std::string& Application::identifier() { return Engine::Current().app().identifier; }
const DeviceInfo& Application::device() { return Engine::Current().device(); }
void Application::OpenURL(const std::string& url) { Engine::Current().OpenUrl(url); }
const std::vector<std::string>& Application::openedUrls() { return Engine::Current().openedUrls(); }
void Application::Quit() { Engine::Current().RequestQuit(); }
bool Application::isQuitting() { return Engine::Current().quitRequested(); }
void Application::ForceCrash() { __builtin_trap(); }

}  // namespace engine
