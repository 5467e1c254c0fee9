#pragma once
// Where the programs find what ships with the game: the content folder (texts, tables, layouts,
// settings, the backend's title seed) and the generated pictures and sounds.
#include <string>

namespace pairly {

struct GameFiles {
  std::string content;
  std::string generated;
  std::string settings;  // the installed default settings (pairly.conf, may be missing); none in a build tree
  std::string web;  // the web build the service serves at /play/ (pairly-server --web)
  std::string console;  // the operator console's pages (pairly-server --console)
};

// A program run from where the build put it uses the build tree's files. Otherwise the
// installed copy: first the one beside the program (<prefix>/share/pairly next to
// <prefix>/bin, so a moved or staged install works too), then the configured install folder;
// the build tree when neither is there.
GameFiles FindGameFiles();

}  // namespace pairly
