// pairly: the game, in a window; in the terminal with --headless or when there is no display.
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include <CLI/CLI.hpp>

#include "EmbeddedBackend.h"
#include "Engine/App/Application.h"
#include "Platform/AppServices/CrashReporter.h"
#include "Engine/App/DesktopUrlOpener.h"
#include "GameFiles.h"
#include "Engine/Headless/TerminalDriver.h"
#include "Platform/Notifications/DesktopNotifier.h"
#include "Platform/Notifications/NotificationService.h"
#include "SdlFrontEnd.h"
#include "Scripts/GameApp.h"
#include "ServiceChoice.h"

namespace {

// `pairly --deliver-reminders`: shows the reminders that fell due while the game was not
// running, then ends; for a timer of the user's (see the README). A folder with no schedule
// is left untouched.
int DeliverReminders(const pairly::GameOptions& options) {
  const std::filesystem::path folder = options.dataDir;
  std::error_code error;
  // The error_code overload does not throw: a folder that is missing or cannot be read counts as
  // having no schedule, and the run ends with 0 before the notification service is built.
  if (!std::filesystem::exists(folder / platform::NotificationSchedule::FileName, error)) {
    std::cout << "pairly: no reminders scheduled in " << folder.string() << '\n';
    return 0;
  }
  platform::NotificationService service(
      folder, std::make_unique<platform::DesktopNotifier>(options.generatedDir + "/images", std::cout));
  // Due times are compared in UTC, so a --now given in local time is converted first: in a zone
  // one hour ahead of UTC, 10:00 becomes 09:00. Without --now the real clock is asked, which is
  // already UTC.
  const engine::DateTime now = options.now ? options.now->ToUniversalTime() : engine::SystemClock().UtcNow();
  const int delivered = service.DeliverDue(now);
  // Only exactly 1 takes the singular; 0 and 2 both print "reminders".
  std::cout << "pairly: " << delivered << (delivered == 1 ? " reminder" : " reminders") << " delivered\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // A write to a connection the peer has closed (OpenSSL writes with write(), not send() with
  // MSG_NOSIGNAL) must come back as an error the client handles, not end the game.
  std::signal(SIGPIPE, SIG_IGN);
  CLI::App app{"Pairly: turn the cards two at a time and find the pairs."};
  pairly::GameOptions options;
  options.dataDir = pairly::DefaultDataDir();
  const pairly::GameFiles files = pairly::FindGameFiles();
  options.contentDir = files.content;
  options.generatedDir = files.generated;
  if (const char* content = std::getenv("PAIRLY_CONTENT_DIR")) options.contentDir = content;
  bool headless = false;
  std::string script;
  std::uint64_t seed = 0;
  app.add_option("--data-dir", options.dataDir, "the game's private folder")->capture_default_str();
  app.add_option("--backend", options.backendUrl,
                 "the game-backend service to play on (https://, or http:// on this machine), over the one in the "
                 "settings (backend = URL in $XDG_CONFIG_HOME/pairly/pairly.conf, or the installed default); with "
                 "none, the service embedded in the game");
  app.add_flag("--offline", options.offline, "play this run offline (the saved setting stays as it is)");
  app.add_flag("--reduce-motion,!--no-reduce-motion", options.board.reduceMotion,
               "save the choice: cards fade instead of turning, cues stay still");
  app.add_flag("--colour-blind-faces,!--no-colour-blind-faces", options.board.colourBlindFaces,
               "save the choice: card faces told apart by shape and pattern as well as colour");
  app.add_flag("--more-time,!--no-more-time", options.board.moreTimeToLook,
               "save the choice: in free mode a wrong pair stays face up longer (1.2 s)");
  app.add_flag("--headless", headless, "play in the terminal, without a window");
  app.add_option("--script", script, "with --headless: run the commands of FILE, stop at the first failure")
      ->check(CLI::ExistingFile);
  auto* seedOption = app.add_option("--seed", seed, "seed the shared random generator (reproducible runs)");
  std::string now;
  app.add_option("--now", now, "start the device clock at this local time, e.g. 2026-12-24T10:00 (any event's day)");
  bool deliverReminders = false;
  app.add_flag("--deliver-reminders", deliverReminders,
               "show the reminders that are due (at --now, else the real time), then quit; for a timer");
  app.add_option("--ads-fill", options.ads.fill, "share of advert loads that find an advert, 0..1 (the rest: no fill)")
      ->check(CLI::Range(0.0, 1.0))
      ->capture_default_str();
  app.add_option("--ads-latency", options.ads.latencySeconds, "seconds an advert takes to load")
      ->check(CLI::Range(0.0, 600.0))
      ->capture_default_str();
  std::string adsFail = "none";
  app.add_option("--ads-fail", adsFail, "what of the adverts fails: none, load (every load) or show (every full-screen show)")
      ->check(CLI::IsMember({"none", "load", "show"}))
      ->capture_default_str();
  app.add_option("--ads-video", options.ads.videoSeconds, "seconds a rewarded video runs before it pays")
      ->check(CLI::Range(0.0, 600.0))
      ->capture_default_str();
  std::string screenshots;
  app.add_option("--screenshots", screenshots, "write a picture of every screen and popup into DIR, then quit");
  app.add_option("--game-services-dir", options.gameServicesDir,
                 "keep the game-services account in DIR (default: in the data folder); device folders given the "
                 "same DIR sign in as the same account");
  // Hidden: for checking the crash reports.
  app.add_flag("--crash-test", options.crashTest, "end abnormally once the first screen shows")->group("");
  CLI11_PARSE(app, argc, argv);
  if (*seedOption) options.seed = seed;
  options.ads.failure = platform::ads::ParseAdFailure(adsFail).value_or(platform::ads::AdFailure::None);
  if (!now.empty()) {
    options.now = pairly::ParseLocalDateTime(now);
    if (!options.now) {
      std::cerr << "pairly: --now wants a local date-time like 2026-12-24T10:00, not " << now << '\n';
      return 1;
    }
  }

  if (deliverReminders) return DeliverReminders(options);
  if (!screenshots.empty()) return pairly::WriteScreenshots(options, screenshots);
  const pairly::ServiceChoice service = pairly::ChooseService(options.backendUrl, {pairly::UserSettingsFile(), files.settings});
  if (!service.error.empty()) {
    std::cerr << "pairly: " << service.error << '\n';
    return 2;
  }
  options.backendUrl = service.url;
  if (!service.url.empty() && service.from != "--backend") {
    std::cerr << "pairly: playing on " << service.url << " (from " << service.from << ")\n";
  }
  // Before anything else runs, so that a crash anywhere (the embedded service too) is reported.
  std::string crashProblem;
  const std::string earlierCrash = platform::CrashReporter::Install(
      {options.dataDir, engine::AppInfo().version, engine::AppInfo().identifier}, crashProblem);
  if (!crashProblem.empty()) std::cerr << "pairly: " << crashProblem << '\n';
  if (!earlierCrash.empty()) std::cerr << "pairly: " << earlierCrash << '\n';
  // With no --backend the service runs in this process; declared before the game so that it
  // stops after the game's last request.
  pairly::EmbeddedBackend embedded;
  // Started at another date (--now), the game's own service goes to that date with it, so the
  // events and daily rewards of that day can be played; a remote service keeps its own clock.
  std::optional<pairly::ServiceClock> serviceClock;
  if (options.now) serviceClock = pairly::ServiceClock{pairly::UnixMs(*options.now), pairly::ServiceClock::Pace::Running};
  if (options.backendUrl.empty() && !options.offline)
    options.backendUrl = embedded.Start(options.dataDir, options.contentDir, serviceClock);
  if (!headless) {
    std::string reason;
    pairly::GameOptions windowed = options;
    // In a window, links open in the desktop's browser (the terminal keeps the headless opener).
    windowed.makeUrlOpener = [] { return std::make_unique<engine::DesktopUrlOpener>(); };
    if (auto status = pairly::PlayInWindow(windowed, reason)) return *status;
    std::cout << "pairly: no display (" << reason << "); playing in the terminal (type commands, 'tree' to look)\n";
  }
  auto started = pairly::StartGame(options);
  if (!started.engine) {
    std::cerr << "pairly: " << started.error << '\n';
    return 1;
  }
  engine::Engine& engine = *started.engine;
  engine::TerminalDriver driver(engine, std::cout);
  driver.popupOpen = pairly::PopupOpenCheck(*started.game);
  try {
    // One frame loads the first screen, the next shows it (its Start runs).
    for (int frame = 0; frame < 2; ++frame) engine.RunFrame(engine::TerminalDriver::FrameSeconds);
    if (!script.empty()) {
      std::ifstream in(script);
      return driver.Run(in, true, false);
    }
    driver.PrintTree();
    return driver.Run(std::cin, false, true);
  } catch (const std::exception& error) {
    std::cerr << "pairly: " << error.what() << '\n';
    return 2;
  }
}
