/*
 * Answers asynchronous calls one after another on a single worker thread. Public calls wrap their
 * work and the caller's callback in a job, Push queues it, and Run takes the jobs in order and
 * runs them outside the lock. The mutex guards the queue, the running count and the stop flag. On
 * shutdown the remaining jobs still run, told that they are cancelled, so each callback gets its
 * answer.
 */
#include "Platform/AppServices/AppServices.h"

#include <unistd.h>

#include <random>

#include "Platform/Files/AtomicFile.h"

namespace platform {
namespace {

// Accepts exactly what NewUserId makes, so a damaged or cut-off file leads to a new user rather
// than a broken identifier.
bool IsUserId(const std::string& text) {
  return text.size() == 32 && text.find_first_not_of("0123456789abcdef") == std::string::npos;
}

std::string NewUserId() {
  std::random_device source;
  std::string id;
  // Each digit carries 4 bits, so the 32 digits make 128 bits.
  for (int i = 0; i < 32; ++i) id += "0123456789abcdef"[source() % 16];
  return id;
}

}  // namespace

void AppServicesAuth::SignInAnonymouslyAsync(std::function<void(const AnonymousSignIn&)> onDone) {
  AppServices& services = m_services;
  // Captures the services and not this object, which may be released by its holders before the job
  // runs.
  services.Push([&services, onDone = std::move(onDone)](bool cancelled) {
    const AnonymousSignIn result = cancelled ? AnonymousSignIn{TaskOutcome::Cancelled, {}, {}} : services.SignInAnonymously();
    if (onDone) onDone(result);
  });
}

AppServices::AppServices(const std::filesystem::path& privateFolder)
    : m_folder(privateFolder / FOLDER),
      m_app(std::make_shared<AppServicesApp>(AppServicesApp{"[DEFAULT]", m_folder})),
      m_auth(std::make_shared<AppServicesAuth>(*this)),
      m_thread([this] { Run(); }) {}

AppServices::~AppServices() {
  {
    std::lock_guard lock(m_mutex);
    // Set under the lock, so the worker cannot check the flag, miss the change and then sleep
    // through the signal. The destructor must not run on the worker itself, as a thread cannot
    // join itself.
    m_stopping = true;
  }
  m_signal.notify_one();
  if (m_thread.joinable()) m_thread.join();
}

void AppServices::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onDone) {
  Push([this, onDone = std::move(onDone)](bool cancelled) {
    if (!onDone) return;
    if (cancelled) return onDone(DependencyStatus::UnavailableOther);
    std::error_code error;
    std::filesystem::create_directories(m_folder, error);
    // Creating files in a folder needs both write and search permission, hence the two flags.
    const bool usable = !error && std::filesystem::is_directory(m_folder) && ::access(m_folder.c_str(), W_OK | X_OK) == 0;
    onDone(usable ? DependencyStatus::Available : DependencyStatus::UnavailableOther);
  });
}

AnonymousSignIn AppServices::SignInAnonymously() const {
  const std::filesystem::path path = m_folder / ANONYMOUS_USER_FILE;
  const AtomicFile::Content kept = AtomicFile::Read(path);
  if (kept.bytes && IsUserId(*kept.bytes)) return {TaskOutcome::Completed, *kept.bytes, {}};
  const std::string id = NewUserId();
  std::string problem;
  // An identifier that could not be stored is not handed out, since the next run would make a
  // different one.
  if (!AtomicFile::Write(path, id, problem)) return {TaskOutcome::Faulted, {}, problem};
  return {TaskOutcome::Completed, id, {}};
}

void AppServices::Push(Job job) {
  {
    std::lock_guard lock(m_mutex);
    m_jobs.push_back(std::move(job));
  }
  m_signal.notify_one();
}

void AppServices::WaitUntilIdle() {
  std::unique_lock lock(m_mutex);
  // The running count covers a job already off the queue whose callback has not returned. Called
  // from such a callback, this would wait for itself for ever.
  m_idle.wait(lock, [this] { return m_jobs.empty() && m_running == 0; });
}

void AppServices::Run() {
  for (;;) {
    Job job;
    bool cancelled = false;
    {
      std::unique_lock lock(m_mutex);
      m_signal.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
      // The wait ends with an empty queue only when stopping, so the thread leaves after the last
      // job, including those queued by callbacks during shutdown.
      if (m_jobs.empty()) {
        m_idle.notify_all();
        return;
      }
      cancelled = m_stopping;
      job = std::move(m_jobs.front());
      m_jobs.pop_front();
      ++m_running;
    }
    // Run without the lock, so that the callback can queue further calls.
    job(cancelled);
    {
      std::lock_guard lock(m_mutex);
      --m_running;
      if (m_jobs.empty() && m_running == 0) m_idle.notify_all();
    }
  }
}

}  // namespace platform
