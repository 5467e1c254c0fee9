#pragma once
// What the game may ask of the device and the running application: its private folder,
// version and identifiers, the URL opener, quitting and a forced abnormal end. Reads the
// engine that is running; in headless runs the URL opener only records what was opened. A
// link that could not be opened is told to Engine::onUrlNotOpened.
#include <string>
#include <vector>

// Where the build puts what it generates (tools/assetgen: images and sounds).
#ifndef PAIRLY_GENERATED_CONTENT_DIR
#define PAIRLY_GENERATED_CONTENT_DIR ""
#endif

namespace engine {

struct DeviceInfo {
  std::string deviceUniqueIdentifier;
  std::string deviceModel;
  std::string operatingSystem;
};

struct AppInfo {
  std::string version = "1.0.0";
  std::string identifier = "com.pairly.game";
  std::string persistentDataPath;  // the private folder
  std::string contentPath;         // the shipped content (text resources, layouts, images)
  // A second root for images and sounds, searched after contentPath: the generated assets.
  std::string generatedContentPath = PAIRLY_GENERATED_CONTENT_DIR;
};

class Application {
 public:
  static const std::string& persistentDataPath();
  static const std::string& contentPath();
  static const std::string& generatedContentPath();
  static const std::string& version();
  static const std::string& identifier();
  static const DeviceInfo& device();
  static void OpenURL(const std::string& url);
  // Everything opened so far in this run (the headless URL opener's record).
  static const std::vector<std::string>& openedUrls();
  static void Quit();
  static bool isQuitting();
  // An abnormal end of the process, for crash-report checks.
  [[noreturn]] static void ForceCrash();
};

}  // namespace engine
