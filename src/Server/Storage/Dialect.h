#pragma once

namespace server {

enum class Dialect { Sqlite, Postgres };

// How a transaction is opened: reads may run side by side; writes take the write lock up front
// (SQLite's BEGIN IMMEDIATE), so two writers never deadlock on a lock upgrade.
enum class TxMode { Read, Write };

}  // namespace server
