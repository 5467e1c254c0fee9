#include "Scripts/DeviceIdentity.h"

#include <random>

#include "Platform/Files/AtomicFile.h"
#include "Vastion/Utils/DebugLog.h"

namespace pairly {
namespace {

using platform::AtomicFile;

constexpr std::size_t IdentifierDigits = 32;

void Warn(const std::string& line) { vastion::WarningLog("device identifier : " + line); }

// The file as this game writes it, with the line end an editor may have added.
std::string_view WithoutLineEnd(std::string_view text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
  return text;
}

}  // namespace

bool DeviceIdentity::IsIdentifier(std::string_view text) {
  if (text.size() != IdentifierDigits) return false;
  for (const char digit : text) {
    if ((digit < '0' || digit > '9') && (digit < 'a' || digit > 'f')) return false;
  }
  return true;
}

std::string DeviceIdentity::Make() {
  std::random_device entropy;
  const char* digits = "0123456789abcdef";
  std::string id;
  for (std::size_t i = 0; i < IdentifierDigits; ++i) id += digits[entropy() % 16];
  return id;
}

std::string DeviceIdentity::Obtain(const std::filesystem::path& dataDir) {
  const std::filesystem::path file = dataDir / FILE_NAME;
  const auto content = AtomicFile::Read(file, 4096);
  if (content.bytes) {
    const std::string_view kept = WithoutLineEnd(*content.bytes);
    if (IsIdentifier(kept)) return std::string(kept);
  }
  if (content.exists) {
    // The old account cannot be signed in to any more. The device's own copy of the progress
    // is what first loading then keeps (and sends to the new account), so nothing is lost.
    std::string problem;
    const auto aside = AtomicFile::SetAside(file, AtomicFile::UtcStamp(), problem);
    Warn(file.string() + " holds no device identifier; " +
         (aside ? "kept as " + *aside : "it could not be moved aside (" + problem + ")") +
         "; a new identifier, and with it a new device account, takes its place");
  }
  std::string id = Make();
  std::string problem;
  if (!AtomicFile::Write(file, id, problem)) Warn("cannot keep the new identifier: " + problem);
  return id;
}

}  // namespace pairly
