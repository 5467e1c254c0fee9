#pragma once
// How hard SQLite works to keep an answered write. Full: the commit is on the disk before the
// answer (survives a power cut). Normal: the commit is in the operating system's hands (survives
// a killed process, but a power cut or kernel crash may lose the last commits). PostgreSQL keeps
// its own setting (synchronous_commit) either way.
namespace server {

enum class Durability { Full, Normal };

}  // namespace server
