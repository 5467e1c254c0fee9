#include "Server/Services/ReadinessProbe.h"

#include <sys/statvfs.h>

#include <algorithm>

namespace server {

ReadinessProbe::ReadinessProbe(std::shared_ptr<Database> database, std::chrono::milliseconds interval,
                               std::uint64_t minFreeBytes)
    : m_database(std::move(database)), m_interval(interval), m_minFreeBytes(minFreeBytes) {}

ReadinessProbe::~ReadinessProbe() { Stop(); }

void ReadinessProbe::Start() {
  Finding first = Probe();
  {
    const std::lock_guard lock(m_mutex);
    m_finding = std::move(first);
    m_stopping = false;
  }
  m_thread = std::thread([this] { Loop(); });
}

void ReadinessProbe::Stop() {
  {
    const std::lock_guard lock(m_mutex);
    m_stopping = true;
  }
  m_wake.notify_all();
  // Joining comes before the reset because a probe may still be using the connection. The joinable
  // test lets the destructor call Stop again after an explicit Stop.
  if (m_thread.joinable()) m_thread.join();
  m_connection.reset();
}

ReadinessProbe::Finding ReadinessProbe::finding() const {
  const std::lock_guard lock(m_mutex);
  // A hung database does not fail the probe's statement until the statement timeout: a probe
  // still waiting after an interval is the finding already.
  if (m_probingSince) {
    const auto waited = std::chrono::steady_clock::now() - *m_probingSince;
    if (waited > std::max<std::chrono::steady_clock::duration>(m_interval, std::chrono::seconds(1))) {
      const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(waited).count();
      return {false, "the database does not answer (the probe has waited " + std::to_string(seconds) + " s)"};
    }
  }
  return m_finding;
}

void ReadinessProbe::Loop() {
  std::unique_lock lock(m_mutex);
  while (!m_wake.wait_for(lock, m_interval, [this] { return m_stopping; })) {
    m_probingSince = std::chrono::steady_clock::now();
    lock.unlock();
    Finding found = Probe();
    lock.lock();
    m_probingSince.reset();
    m_finding = std::move(found);
  }
}

ReadinessProbe::Finding ReadinessProbe::Probe() {
  if (m_connection && !m_connection->Healthy()) m_connection.reset();
  if (!m_connection) {
    auto opened = m_database->Connect();
    if (!opened) return {false, "the database cannot be reached: " + opened.error().message};
    m_connection = std::move(opened.value());
  }
  if (Status answered = m_connection->RunScript("SELECT 1"); !answered) {
    return {false, "the database does not answer: " + answered.error().message};
  }
  const std::string folder = m_database->LocalFolder();
  struct statvfs disk {};
  // A failed statvfs skips the disk check and does not count as not ready.
  if (!folder.empty() && statvfs(folder.c_str(), &disk) == 0) {
    const std::uint64_t freeBytes = static_cast<std::uint64_t>(disk.f_bavail) * disk.f_frsize;
    if (freeBytes < m_minFreeBytes) {
      return {false, "the disk of the database has " + std::to_string(freeBytes >> 20) + " MiB free, less than " +
                         std::to_string(m_minFreeBytes >> 20) + " MiB"};
    }
  }
  return {};
}

}  // namespace server
