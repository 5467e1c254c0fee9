#pragma once
// Takes most of SQLite's WAL checkpoint work off the commit path. By default the connection that
// commits past 1000 WAL pages copies them all back into the database file and syncs it before
// its commit returns, which stalls every writer queued behind it for ten milliseconds and more.
// Here, past the mark, a thread of our own copies them with PASSIVE checkpoints on its own
// connection while the writer goes on. A checkpoint running beside a writer never catches up with
// it, though, and the WAL only starts over once it is fully copied; so once the passes have copied
// all but a few pages, the next commit copies those few itself. That last copy still syncs both
// files (a few milliseconds), whatever the mark, so the mark is higher than SQLite's own: the
// stall comes a quarter as often, for a WAL file of some 16 MB instead of 4 MB.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace server {

class SqliteCheckpointer {
 public:
  static constexpr int kWalPages = 4000;
  static constexpr int kLeftForWriter = 64;    // passes go on until at most this many are left...
  static constexpr int kPassesPerRequest = 8;  // ...or this many passes have run
  // A writer that finds many more pages left than that (written while the passes ran) asks for
  // another round first, this many times at most before it copies them anyway.
  static constexpr int kWriterDeferrals = 4;

  // `onWriterTurn`, for tests, runs on the thread each time a round has left the rest to the writer.
  explicit SqliteCheckpointer(std::string path, std::function<void()> onWriterTurn = {});
  ~SqliteCheckpointer();
  SqliteCheckpointer(const SqliteCheckpointer&) = delete;
  SqliteCheckpointer& operator=(const SqliteCheckpointer&) = delete;

  // Replaces the connection's automatic checkpoint with this one. The connection must hold this
  // object alive for as long as it is open.
  void Attach(sqlite3* handle);
  // Asks the thread for a round of passes (a commit past the mark does so).
  void Request();
  // Background checkpoint passes and rounds that ran so far, for tests.
  int passes() const;
  int rounds() const;

 private:
  static int OnCommit(void* self, sqlite3* handle, const char* database, int walPages);
  void Loop();
  // The writer's part, on the committing connection.
  void Finish(sqlite3* handle, const char* database, int walPages);
  // One PASSIVE pass on the thread's connection; the pages it left, or -1 when it could not run.
  int Pass();
  void SyncDatabaseFile();

  std::string m_path;
  sqlite3* m_handle = nullptr;  // opened by the thread on its first pass, closed when it ends
  std::atomic<bool> m_writerFinishes{false};
  std::atomic<int> m_copiedPages{0};  // of the current WAL, by the thread's last pass
  std::atomic<int> m_deferrals{0};
  mutable std::mutex m_mutex;
  std::condition_variable m_wake;
  bool m_requested = false;
  bool m_stopping = false;
  int m_passes = 0;
  int m_rounds = 0;
  std::function<void()> m_onWriterTurn;
  std::thread m_thread;
};

}  // namespace server
