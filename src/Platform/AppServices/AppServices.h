#pragma once
// Stand-in for the app-services SDK on a desktop. Its dependency check makes sure the SDK's
// folder in the private folder ("app-services") is there and writable (making it when
// missing); its anonymous sign-in gives the installation an anonymous user, kept in that
// folder so that it stays the same from run to run. Crash reports are written by its crash
// module (CrashReporter), which the program installs at start and which needs no call.
//
// Like the SDK it stands for, it answers on a worker thread of its own, not on the main
// thread: whoever is answered must only store what it was given.
//
//   platform::AppServices services(dataFolder);
//   services.CheckAndFixDependenciesAsync([&](platform::DependencyStatus status) {
//     if (status == platform::DependencyStatus::Available) services.DefaultAuth()->SignInAnonymouslyAsync(...);
//   });
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace platform {

enum class DependencyStatus { Available, UnavailableOther };

// The outcome of an asynchronous call of the SDK.
enum class TaskOutcome { Completed, Cancelled, Faulted };

struct AnonymousSignIn {
  TaskOutcome outcome = TaskOutcome::Faulted;
  std::string userId;        // when completed
  std::string errorMessage;  // when faulted
};

class AppServices;

// The SDK's default application instance.
struct AppServicesApp {
  std::string name = "[DEFAULT]";
  std::filesystem::path folder;
};

// The SDK's default authentication instance.
class AppServicesAuth {
 public:
  explicit AppServicesAuth(AppServices& services) : m_services(services) {}
  // Answered on the SDK's thread; cancelled when the SDK shuts down first.
  void SignInAnonymouslyAsync(std::function<void(const AnonymousSignIn&)> onDone);

 private:
  AppServices& m_services;
};

class AppServices {
 public:
  static constexpr const char* FOLDER = "app-services";
  static constexpr const char* ANONYMOUS_USER_FILE = "anonymous-user";

  explicit AppServices(const std::filesystem::path& privateFolder);
  // Calls not yet answered are answered as cancelled, then the thread ends.
  ~AppServices();
  AppServices(const AppServices&) = delete;
  AppServices& operator=(const AppServices&) = delete;

  void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onDone);
  // The default instances; the same ones for the life of the SDK.
  std::shared_ptr<const AppServicesApp> DefaultInstance() const { return m_app; }
  std::shared_ptr<AppServicesAuth> DefaultAuth() const { return m_auth; }
  // Blocks until every call made so far, and those its answers made, has been answered.
  void WaitUntilIdle();

 private:
  friend class AppServicesAuth;
  // A call runs with `cancelled` true when the SDK shuts down before its turn.
  using Job = std::function<void(bool cancelled)>;
  void Push(Job job);
  void Run();
  AnonymousSignIn SignInAnonymously() const;

  std::filesystem::path m_folder;
  std::shared_ptr<const AppServicesApp> m_app;
  std::shared_ptr<AppServicesAuth> m_auth;
  std::mutex m_mutex;
  std::condition_variable m_signal;
  std::condition_variable m_idle;
  std::deque<Job> m_jobs;
  int m_running = 0;
  bool m_stopping = false;
  std::thread m_thread;  // last: it starts once the rest is ready
};

}  // namespace platform
