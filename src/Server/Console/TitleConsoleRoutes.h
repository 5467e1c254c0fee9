#pragma once
// The console's Title section: the running title by section with its latest imports (any
// operator), the stored title as a seed to edit (any operator), and, for admins, a candidate
// seed's diff against the running title and its apply (see TitleImportService).
//   GET  /console/api/title        GET  /console/api/title/seed
//   POST /console/api/title/diff   {seed}
//   POST /console/api/title/apply  {seed, baseRevision, reason}
#include "Server/Console/ConsoleRouter.h"
#include "Server/Services/TitleImportService.h"

namespace server {

class TitleConsoleRoutes {
 public:
  explicit TitleConsoleRoutes(TitleImportService& titles) : m_titles(titles) {}
  void Register(ConsoleRouter& console);

 private:
  TitleImportService& m_titles;
};

}  // namespace server
