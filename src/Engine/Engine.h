#pragma once
// The engine the game stands on: a retained tree of elements with behaviours, screens loaded by
// name, a frame loop in a fixed order, step-wise tasks, time, input, sound and the device.
//
// One frame (RunFrame) runs, on the one main thread:
//   1. posted callbacks (backend, ad network and game-services replies), links not opened
//   2. arrangement (grids and stacks place their shown children), then input (the back key,
//      pointer and driver actions)
//   3. Start of behaviours shown for the first time, then Update of every shown behaviour
//   4. one step of every waiting step-wise task
//   5. the repeating timed calls that are due
//   6. arrangement again, then render
//   7. deferred deletions, then the screen change asked for during the frame, arranged at once
//
// While the game is held (Hold) a frame only drops the input, shows the busy indicator and
// renders: nothing of the game moves on.
//
// A screen that cannot be loaded (no such name, a layout that does not build or lacks a field
// its behaviour needs) is an error in the log, and the current screen stays as it was.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Engine/App/Application.h"
#include "Engine/App/UrlOpener.h"
#include "Engine/Audio/AudioDevice.h"
#include "Engine/Core/Random.h"
#include "Engine/Input/KeyboardFocus.h"
#include "Engine/Input/Pointer.h"
#include "Engine/Layout/BehaviourRegistry.h"
#include "Engine/Scene/ScreenRegistry.h"
#include "Engine/Scene/World.h"
#include "Engine/Time/Clock.h"
#include "Engine/Ui/BusyIndicator.h"
#include "Engine/Ui/Event.h"

namespace engine {

struct EngineOptions {
  AppInfo app;
  DeviceInfo device;
  std::uint64_t seed = 5489;
  std::unique_ptr<Clock> clock;       // default: virtual time
  std::unique_ptr<AudioDevice> audio;  // default: the headless recorder
  std::unique_ptr<UrlOpener> urlOpener;  // default: the headless opener (opens nothing)
};

// What a backend draws with; the headless backend has none.
class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void Render(const World& world) = 0;
};

// The result of LoadSceneAsync: `isDone` turns true in a later frame, just before the new
// screen replaces the current one at the end of that frame. `failed` tells that the screen
// could not be loaded; the current one stayed.
struct AsyncLoad {
  std::string sceneName;
  bool isDone = false;
  bool failed = false;
  std::uint64_t requestedInFrame = 0;
};

class Engine {
 public:
  explicit Engine(EngineOptions options);
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  ~Engine();

  // The engine that is running (there is one at a time).
  static Engine& Current();
  static bool HasCurrent();
  // Increases with every engine made in this process; per-run state (singletons) keys on it.
  std::uint64_t runId() const { return m_runId; }

  void RunFrame(double deltaSeconds);

  // --- screens ---
  ScreenRegistry& screens() { return m_screens; }
  // Builds the screen now and puts it in place of the current one at the end of this frame;
  // `onReplaced` runs then. False, with an error in the log and nothing changed, when the
  // screen cannot be built.
  bool LoadScene(const std::string& name, std::function<void()> onReplaced = nullptr);
  // The same in the background: a screen that cannot be built gives a handle that has failed.
  std::shared_ptr<const AsyncLoad> LoadSceneAsync(const std::string& name);
  // Told the name of every screen that has just replaced the current one.
  Event<const std::string&> onSceneLoaded;
  const std::string& activeScene() const { return m_activeScene; }
  void DontDestroyOnLoad(Element& element) { m_world.DontDestroyOnLoad(element); }
  World& world() { return m_world; }
  const World& world() const { return m_world; }

  // --- layouts ---
  // The behaviour classes layouts name, registered by the game for this engine.
  BehaviourRegistry& behaviours() { return m_behaviours; }
  // A field that a waking behaviour's layout lacks. While a screen is being built it makes that
  // screen's load fail, with every other missing field of the same build; outside a build the
  // behaviour is left to check its own fields.
  void ReportMissingField(std::string error);

  // --- input ---
  void PressBackKey() { m_backKeyPending = true; }
  bool backKeyUp() const { return m_backKeyUp; }
  // Told once in the input step of a frame whose back key is up, after that frame's taps and
  // before any Update: an answer to the key given here does not hang on the waking order.
  Event<> onBackKey;
  // While a view that is not the game's covers the screen (an advert), the back key is its:
  // the game does not see it. Calls nest; each Take is matched by one Give.
  void TakeBackKey() { ++m_backKeyTakers; }
  void GiveBackKey() {
    if (m_backKeyTakers > 0) --m_backKeyTakers;
  }
  void QueuePointer(const PointerEvent& event) { m_pointerEvents.push_back(event); }
  // An action run in the input step of the next frame (the terminal driver's taps).
  void QueueInput(std::function<void()> action) { m_inputActions.push_back(std::move(action)); }
  PointerRouter& pointer() { return m_pointer; }
  // The arrow keys' focus (keyboard play).
  KeyboardFocus& keyboardFocus() { return m_keyboardFocus; }
  const KeyboardFocus& keyboardFocus() const { return m_keyboardFocus; }

  // --- holds ---
  // Nothing in the game moves on for `seconds` of engine time (a pause the game's rules ask
  // for), while the window keeps drawing, with a busy indicator: input is dropped, and posted
  // callbacks, behaviours, tasks, timed calls and screen changes wait until the hold ends.
  // Holds asked for one after another add up. On virtual time the held frames cost no wall time.
  void Hold(double seconds);
  bool held() const { return time() < m_holdUntil; }

  // --- the main-thread queue ---
  // Thread-safe: `action` runs on the main thread in the first step of a coming frame.
  void Post(std::function<void()> action);
  // Outside work in progress (a backend request): while any is, a frame on virtual time waits
  // briefly for its result instead of spinning.
  void BeginOutsideWork();
  void EndOutsideWork();
  int outsideWork() const;
  // Called on the posting thread at every Post (it must not post): a loop that sleeps between
  // frames wakes on it.
  void SetPostSignal(std::function<void()> signal);

  // The engine time by which the next frame must run for the game to go on exactly:
  // -infinity when the next frame has work (posted callbacks, input, a screen change, a
  // behaviour to start, a task checking a condition), else the earliest timed wait or repeating
  // call, +infinity when nothing is due. Update runs in every frame and is not counted.
  double WakeAt() const;

  // --- application notifications ---
  void NotifyPause(bool paused) { m_world.BroadcastPause(paused); }
  void NotifyFocus(bool focused) { m_world.BroadcastFocus(focused); }
  void NotifyQuit();
  bool quitRequested() const { return m_quitRequested; }
  void RequestQuit() { m_quitRequested = true; }

  // --- the log ---
  // What went wrong without stopping the game: a line on standard error, unless someone
  // listens to `onError` (tests read the lines there).
  void LogError(const std::string& line);
  Event<const std::string&> onError;

  // --- services ---
  Clock& clock() { return *m_clock; }
  Random& random() { return m_random; }
  AudioDevice& audio() { return *m_audio; }
  const AppInfo& app() const { return m_options.app; }
  const DeviceInfo& device() const { return m_options.device; }
  // --- links ---
  // Every link the game asked to open, in order (what the headless opener keeps of them).
  const std::vector<std::string>& openedUrls() const { return m_openedUrls; }
  void OpenUrl(const std::string& url);
  void SetUrlOpener(std::unique_ptr<UrlOpener> opener) { m_urlOpener = std::move(opener); }
  // Told, in the first step of a coming frame, of every link that could not be opened.
  Event<const std::string&> onUrlNotOpened;

  void SetRenderer(Renderer* renderer) { m_renderer = renderer; }

  double deltaTime() const { return m_deltaTime; }
  double time() const { return m_clock->ElapsedSeconds(); }
  std::uint64_t frameCount() const { return m_frameCount; }

 private:
  void DeliverPosted();
  void ReportUrlsNotOpened();
  void RunInput();
  void RunHeldFrame();
  // A screen asked for and already built, waiting for the end of the frame.
  struct ScreenChange {
    std::string name;
    std::unique_ptr<Element> root;
    std::function<void()> onReplaced;
    std::shared_ptr<AsyncLoad> async;
  };
  std::unique_ptr<Element> BuildScreen(const std::string& name);
  void ChangeScreenIfAsked();
  void ReplaceScreen(ScreenChange change);
  static void MarkFailed(const ScreenChange& change);
  void WaitForOutsideWork();

  EngineOptions m_options;
  std::unique_ptr<Clock> m_clock;
  std::unique_ptr<AudioDevice> m_audio;
  Random m_random;
  World m_world;
  ScreenRegistry m_screens;
  BehaviourRegistry m_behaviours;
  std::vector<std::string>* m_missingFields = nullptr;  // the screen build under way
  PointerRouter m_pointer;
  KeyboardFocus m_keyboardFocus;
  Renderer* m_renderer = nullptr;

  std::string m_activeScene;
  ScreenChange m_direct;
  ScreenChange m_background;

  bool m_backKeyPending = false;
  bool m_backKeyUp = false;
  int m_backKeyTakers = 0;
  std::vector<PointerEvent> m_pointerEvents;
  std::vector<std::function<void()>> m_inputActions;

  mutable std::mutex m_postMutex;
  std::condition_variable m_postSignal;
  std::vector<std::function<void()>> m_posted;
  int m_outsideWork = 0;
  std::function<void()> m_onPosted;

  double m_holdUntil = 0;
  BusyIndicator m_busy;

  std::unique_ptr<UrlOpener> m_urlOpener;
  std::vector<std::string> m_openedUrls;
  std::vector<std::string> m_urlsNotOpened;
  bool m_quitRequested = false;
  double m_deltaTime = 0;
  std::uint64_t m_frameCount = 0;
  std::uint64_t m_runId;
};

}  // namespace engine
