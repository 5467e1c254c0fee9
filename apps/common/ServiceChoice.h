#pragma once
// Which game service the desktop game plays on: `--backend URL` when given; else the `backend`
// line of the player's own settings file ($XDG_CONFIG_HOME/pairly/pairly.conf, by default
// ~/.config/pairly/pairly.conf); else the installed default (share/pairly/pairly.conf, written by
// `make install BACKEND_URL=...`); else the service embedded in the game. `backend = embedded`
// in a file chooses the embedded service over the files below it. An address that would send a
// player's session in the clear to another machine (plain http:// anywhere but loopback) is
// refused, wherever it came from.
#include <string>
#include <vector>

namespace pairly {

struct ServiceChoice {
  std::string url;     // empty: the embedded service
  std::string from;    // "--backend", the settings file it came from, or empty
  std::string error;   // set: the game must not start (what is wrong, and where it was written)
};

// The player's settings file, from XDG_CONFIG_HOME or HOME; empty when neither is set.
std::string UserSettingsFile();

// `files`: the settings files, the one that wins first; a missing file is skipped.
ServiceChoice ChooseService(const std::string& commandLine, const std::vector<std::string>& files);

}  // namespace pairly
