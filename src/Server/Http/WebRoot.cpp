#include "Server/Http/WebRoot.h"

#include <sys/stat.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <utility>

namespace server {

namespace {

std::optional<std::string> RealPath(const std::string& path) {
  const std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr), &std::free);
  if (!real) return std::nullopt;
  return std::string(real.get());
}

int HexValue(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  return -1;
}

std::string Extension(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  const std::size_t slash = name.rfind('/');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string extension = name.substr(dot + 1);
  for (char& letter : extension) letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  return extension;
}

// Size and modification time, as servers commonly make them: cheap, and new whenever the file is.
std::string EntityTag(const struct stat& status, const std::string& encoding) {
  char text[64];
  std::snprintf(text, sizeof text, "\"%llx-%llx%s%s\"", static_cast<unsigned long long>(status.st_size),
                static_cast<unsigned long long>(status.st_mtim.tv_sec) * 1000000000ull +
                    static_cast<unsigned long long>(status.st_mtim.tv_nsec),
                encoding.empty() ? "" : "-", encoding.c_str());
  return text;
}

}  // namespace

bool WebRoot::Open() {
  const auto real = RealPath(m_folder);
  struct stat status {};
  if (!real || stat(real->c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return false;
  m_realFolder = *real;
  return true;
}

std::optional<std::string> WebRoot::SafeRelativePath(const std::string& encoded) {
  std::string joined;
  std::string segment;
  const auto endSegment = [&]() -> bool {
    if (segment.empty() || segment.front() == '.') return false;  // "", ".", "..", ".git", ".env"
    if (!joined.empty()) joined += '/';
    joined += segment;
    segment.clear();
    return true;
  };
  for (std::size_t i = 0; i < encoded.size(); ++i) {
    char letter = encoded[i];
    if (letter == '/') {
      if (!endSegment()) return std::nullopt;
      continue;
    }
    if (letter == '%') {
      if (i + 2 >= encoded.size()) return std::nullopt;
      const int high = HexValue(encoded[i + 1]);
      const int low = HexValue(encoded[i + 2]);
      if (high < 0 || low < 0) return std::nullopt;
      letter = static_cast<char>(high * 16 + low);
      i += 2;
      if (letter == '/') return std::nullopt;  // an encoded separator names no file of ours
    }
    const auto byte = static_cast<unsigned char>(letter);
    if (byte < 0x20 || byte == 0x7f || letter == '\\') return std::nullopt;
    segment += letter;
  }
  if (!endSegment()) return std::nullopt;
  return joined;
}

std::optional<std::string> WebRoot::Inside(const std::string& relative) const {
  const auto real = RealPath(m_realFolder + "/" + relative);
  if (!real || real->size() <= m_realFolder.size() || real->compare(0, m_realFolder.size(), m_realFolder) != 0 ||
      (*real)[m_realFolder.size()] != '/') {
    return std::nullopt;
  }
  // A link inside the folder may still name a dotfile there.
  if (real->find("/.", m_realFolder.size()) != std::string::npos) return std::nullopt;
  struct stat status {};
  if (stat(real->c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return real;
}

std::optional<WebFile> WebRoot::Find(const std::string& relative, const std::string& acceptEncoding) const {
  if (m_realFolder.empty()) return std::nullopt;
  std::string wanted = relative;
  if (wanted.empty() || wanted.back() == '/') wanted += "index.html";
  const auto safe = SafeRelativePath(wanted);
  if (!safe) return std::nullopt;
  const auto original = Inside(*safe);
  if (!original) return std::nullopt;

  WebFile file;
  const std::size_t slash = safe->rfind('/');
  const std::string name = slash == std::string::npos ? *safe : safe->substr(slash + 1);
  file.contentType = ContentType(name);
  file.immutable = ContentHashed(name);
  std::string chosen = *original;
  static const std::array<std::pair<const char*, const char*>, 2> kCopies{{{"br", ".br"}, {"gzip", ".gz"}}};
  for (const auto& [coding, suffix] : kCopies) {
    const auto copy = Inside(*safe + suffix);
    if (!copy) continue;
    file.compressedCopies = true;
    if (file.contentEncoding.empty() && Accepts(acceptEncoding, coding)) {
      file.contentEncoding = coding;
      chosen = *copy;
    }
  }
  struct stat status {};
  if (stat(chosen.c_str(), &status) != 0) return std::nullopt;
  file.path = chosen;
  file.size = static_cast<std::uint64_t>(status.st_size);
  file.etag = EntityTag(status, file.contentEncoding);
  return file;
}

std::string WebRoot::ContentType(const std::string& name) {
  static const std::array<std::pair<const char*, const char*>, 22> kTypes{{
      {"html", "text/html; charset=utf-8"},
      {"js", "text/javascript; charset=utf-8"},
      {"mjs", "text/javascript; charset=utf-8"},
      {"css", "text/css; charset=utf-8"},
      {"wasm", "application/wasm"},
      {"json", "application/json"},
      {"map", "application/json"},
      {"webmanifest", "application/manifest+json"},
      {"txt", "text/plain; charset=utf-8"},
      {"webp", "image/webp"},
      {"png", "image/png"},
      {"jpg", "image/jpeg"},
      {"svg", "image/svg+xml"},
      {"ico", "image/x-icon"},
      {"ttf", "font/ttf"},
      {"otf", "font/otf"},
      {"woff", "font/woff"},
      {"woff2", "font/woff2"},
      {"ogg", "audio/ogg"},
      {"opus", "audio/ogg"},
      {"wav", "audio/wav"},
      {"mp3", "audio/mpeg"},
  }};
  const std::string extension = Extension(name);
  for (const auto& [known, type] : kTypes) {
    if (extension == known) return type;
  }
  return "application/octet-stream";
}

bool WebRoot::ContentHashed(const std::string& name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  std::size_t digits = 0;
  std::size_t at = dot;
  while (at > 0 && HexValue(name[at - 1]) >= 0) {
    --at;
    ++digits;
  }
  return digits >= 8 && at > 0 && (name[at - 1] == '.' || name[at - 1] == '-');
}

bool WebRoot::Accepts(const std::string& acceptEncoding, const std::string& coding) {
  // The coding's own entry decides ("br;q=0" refuses br even beside "*"); else "*" does.
  std::optional<double> named;
  std::optional<double> any;
  std::size_t start = 0;
  while (start <= acceptEncoding.size()) {
    std::size_t end = acceptEncoding.find(',', start);
    if (end == std::string::npos) end = acceptEncoding.size();
    const std::string entry = acceptEncoding.substr(start, end - start);
    start = end + 1;
    const std::size_t semicolon = entry.find(';');
    std::string token = entry.substr(0, semicolon);
    while (!token.empty() && std::isspace(static_cast<unsigned char>(token.front()))) token.erase(0, 1);
    while (!token.empty() && std::isspace(static_cast<unsigned char>(token.back()))) token.pop_back();
    for (char& letter : token) letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
    double quality = 1.0;
    if (semicolon != std::string::npos) {
      const std::size_t q = entry.find("q=", semicolon);
      if (q != std::string::npos) quality = std::strtod(entry.c_str() + q + 2, nullptr);
    }
    if (token == coding) named = quality;
    if (token == "*") any = quality;
  }
  if (named) return *named > 0.0;
  return any && *any > 0.0;
}

}  // namespace server
