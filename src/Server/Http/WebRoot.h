#pragma once
// The folder of the web build, as the browser may see it: a request path becomes a regular file
// inside the folder or nothing — no "..", no dotfiles, no symbolic link that leads out of it.
// For a found file it also picks the precompressed copy (NAME.br, NAME.gz beside it) that the
// browser accepts.
#include <cstdint>
#include <optional>
#include <string>

namespace server {

struct WebFile {
  std::string path;            // the file to send (the precompressed copy when one was chosen)
  std::string contentType;     // of the original
  std::string contentEncoding; // "br", "gzip" or empty
  std::uint64_t size = 0;
  std::string etag;            // quoted; differs per encoding, since the bytes differ
  bool immutable = false;      // a content-hashed name: its bytes never change
  bool compressedCopies = false;  // a .br or .gz copy exists, so the answer varies by Accept-Encoding
};

class WebRoot {
 public:
  // The folder as given; Open checks it.
  explicit WebRoot(std::string folder) : m_folder(std::move(folder)) {}
  // Resolves the folder once (its real path is what files must stay inside); false when it is
  // not a readable folder.
  bool Open();
  const std::string& folder() const { return m_folder; }

  // `relative` is the request path below the site's prefix, still percent-encoded ("" or
  // "index.html", "cards/a.1f2e3d4c.webp"); a name ending in '/' means its index.html.
  std::optional<WebFile> Find(const std::string& relative, const std::string& acceptEncoding) const;

  static std::string ContentType(const std::string& name);
  // name.0123abcd.ext or name-0123abcd.ext: eight or more hex digits before the extension.
  static bool ContentHashed(const std::string& name);
  // Whether Accept-Encoding names `coding` (or *) with a non-zero quality.
  static bool Accepts(const std::string& acceptEncoding, const std::string& coding);
  // The decoded path's segments joined by '/', or nothing when a segment is empty, ".", "..",
  // starts with '.', or holds a control character, '\\' or an encoded '/'.
  static std::optional<std::string> SafeRelativePath(const std::string& encoded);

 private:
  // The real path of `relative` when it is a regular file inside the folder.
  std::optional<std::string> Inside(const std::string& relative) const;

  std::string m_folder;
  std::string m_realFolder;
};

}  // namespace server
