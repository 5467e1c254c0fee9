// The web build served at /play/ beside the API: types, caching, precompressed copies chosen by
// Accept-Encoding, revalidation by ETag, and no way out of the web root (traversal, encoded
// separators, dotfiles, symbolic links). Off, /play/ is no route at all.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "RawConnection.h"
#include "ServerFixture.h"
#include "ServerProcess.h"

namespace pairly_test {
namespace {

void Write(const std::string& path, const std::string& text) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

class WebServing : public ServerTest {
 protected:
  void Configure(server::ServerConfig& settings) override {
    site = tempDir + "/site";
    Write(site + "/index.html", "<!doctype html><title>page</title>");
    Write(site + "/pairly.0123abcd.wasm", "WASM-PLAIN");
    Write(site + "/pairly.0123abcd.wasm.br", "WASM-BR");
    Write(site + "/pairly.0123abcd.wasm.gz", "WASM-GZ");
    Write(site + "/loader-89abcdef01.js", "JS");
    Write(site + "/cards/animal3.webp", "WEBP");
    Write(site + "/levels/index.html", "LEVELS");
    Write(site + "/.env", "SECRET-DOT");
    Write(site + "/.git/config", "SECRET-GIT");
    Write(tempDir + "/outside.txt", "SECRET-OUTSIDE");
    std::filesystem::create_symlink(tempDir + "/outside.txt", site + "/outside.txt");
    std::filesystem::create_symlink(tempDir, site + "/up");
    std::filesystem::create_symlink(site + "/.env", site + "/env.txt");
    std::filesystem::create_symlink(site + "/index.html", site + "/start.html");
    settings.webRoot = site;
  }

  RawReply Get(const std::string& target, const std::string& fields = {}, const std::string& method = "GET") {
    RawConnection connection(service->port());
    EXPECT_TRUE(connection.Write(RawConnection::Request(method, target, fields)));
    const auto reply = connection.Read(method == "HEAD");
    EXPECT_TRUE(reply) << target << ": no answer";
    return reply.value_or(RawReply{});
  }

  std::string site;
};

TEST_P(WebServing, ServesTheBuildWithItsTypesCachingAndPolicy) {
  struct Case {
    const char* target;
    std::string body;
    const char* type;
    const char* cacheControl;
  };
  const std::string page = "<!doctype html><title>page</title>";
  const Case cases[] = {
      {"/play/", page, "text/html; charset=utf-8", "no-cache"},
      {"/play/index.html", page, "text/html; charset=utf-8", "no-cache"},
      {"/play/start.html", page, "text/html; charset=utf-8", "no-cache"},  // a link that stays inside
      {"/play/levels/", "LEVELS", "text/html; charset=utf-8", "no-cache"},
      {"/play/pairly.0123abcd.wasm", "WASM-PLAIN", "application/wasm", "public, max-age=31536000, immutable"},
      {"/play/loader-89abcdef01.js?v=1", "JS", "text/javascript; charset=utf-8", "public, max-age=31536000, immutable"},
      {"/play/cards/animal3.webp", "WEBP", "image/webp", "no-cache"},
  };
  for (const Case& c : cases) {
    const RawReply reply = Get(c.target);
    EXPECT_EQ(reply.status, 200) << c.target;
    EXPECT_EQ(reply.body, c.body) << c.target;
    EXPECT_EQ(reply.Header("content-type"), c.type) << c.target;
    EXPECT_EQ(reply.Header("cache-control"), c.cacheControl) << c.target;
    EXPECT_EQ(reply.Header("x-content-type-options"), "nosniff") << c.target;
    EXPECT_EQ(reply.Header("cross-origin-opener-policy"), "same-origin") << c.target;
    EXPECT_EQ(reply.Header("cross-origin-embedder-policy"), "require-corp") << c.target;
    EXPECT_FALSE(reply.Header("etag").empty()) << c.target;
    const std::string policy = reply.Header("content-security-policy");
    for (const char* part : {"default-src 'self'", "script-src 'self' 'wasm-unsafe-eval'", "connect-src 'self'",
                             "object-src 'none'", "frame-ancestors 'none'"}) {
      EXPECT_NE(policy.find(part), std::string::npos) << c.target << " lacks " << part << " in " << policy;
    }
    EXPECT_EQ(policy.find("unsafe-inline"), std::string::npos) << policy;
  }
  // The API beside it is untouched.
  EXPECT_EQ(Get("/health").status, 200);
}

TEST_P(WebServing, SendsThePrecompressedCopyTheBrowserAccepts) {
  struct Case {
    const char* acceptEncoding;
    const char* body;
    const char* contentEncoding;
  };
  const Case cases[] = {
      {"gzip, deflate, br, zstd", "WASM-BR", "br"},
      {"gzip", "WASM-GZ", "gzip"},
      {"br;q=0, gzip;q=0.5", "WASM-GZ", "gzip"},
      {"*", "WASM-BR", "br"},
      {"br;q=0, *", "WASM-GZ", "gzip"},
      {"identity", "WASM-PLAIN", ""},
      {"", "WASM-PLAIN", ""},
  };
  std::set<std::string> tags;
  for (const Case& c : cases) {
    const std::string fields = *c.acceptEncoding ? std::string("Accept-Encoding: ") + c.acceptEncoding + "\r\n" : "";
    const RawReply reply = Get("/play/pairly.0123abcd.wasm", fields);
    EXPECT_EQ(reply.status, 200) << c.acceptEncoding;
    EXPECT_EQ(reply.body, c.body) << c.acceptEncoding;
    EXPECT_EQ(reply.Header("content-encoding"), c.contentEncoding) << c.acceptEncoding;
    EXPECT_EQ(reply.Header("content-type"), "application/wasm") << c.acceptEncoding;
    EXPECT_EQ(reply.Header("vary"), "Accept-Encoding") << c.acceptEncoding;
    tags.insert(reply.Header("etag"));
  }
  EXPECT_EQ(tags.size(), 3u) << "each encoding's bytes need their own tag";
  // A file without copies is sent as it is whatever the browser accepts.
  const RawReply plain = Get("/play/cards/animal3.webp", "Accept-Encoding: br, gzip\r\n");
  EXPECT_EQ(plain.body, "WEBP");
  EXPECT_EQ(plain.Header("content-encoding"), "");
}

TEST_P(WebServing, RevalidatesByETagAndSeesAChangedFile) {
  const RawReply first = Get("/play/");
  const std::string tag = first.Header("etag");
  ASSERT_FALSE(tag.empty());
  struct Case {
    std::string ifNoneMatch;
    int status;
  };
  const Case cases[] = {
      {tag, 304}, {"W/" + tag, 304}, {"\"other\", " + tag, 304}, {"*", 304}, {"\"other\"", 200},
  };
  for (const Case& c : cases) {
    const RawReply reply = Get("/play/", "If-None-Match: " + c.ifNoneMatch + "\r\n");
    EXPECT_EQ(reply.status, c.status) << c.ifNoneMatch;
    if (c.status == 304) {
      EXPECT_EQ(reply.body, "") << c.ifNoneMatch;
      EXPECT_EQ(reply.Header("etag"), tag) << c.ifNoneMatch;
      EXPECT_EQ(reply.Header("cache-control"), "no-cache") << c.ifNoneMatch;
    }
  }
  const RawReply head = Get("/play/", {}, "HEAD");
  EXPECT_EQ(head.status, 200);
  EXPECT_EQ(head.contentLength, first.body.size());

  Write(site + "/index.html", "<!doctype html><title>a new page</title>");
  const RawReply changed = Get("/play/", "If-None-Match: " + tag + "\r\n");
  EXPECT_EQ(changed.status, 200);
  EXPECT_EQ(changed.body, "<!doctype html><title>a new page</title>");
  EXPECT_NE(changed.Header("etag"), tag);
}

TEST_P(WebServing, NothingOutsideTheBuildOrHiddenInItIsServed) {
  const char* targets[] = {
      "/play/../pairly.db",
      "/play/%2e%2e/pairly.db",
      "/play/..%2fpairly.db",
      "/play/cards/../../outside.txt",
      "/play/cards%2f..%2f..%2foutside.txt",
      "/play/outside.txt",         // a link to a file out of the root
      "/play/up/outside.txt",      // a link to a folder out of the root
      "/play/up/pairly.db",
      "/play/env.txt",             // a link to a dotfile inside
      "/play/.env",
      "/play/.git/config",
      "/play/%2egit/config",
      "/play/cards",               // a folder is not a file
      "/play/cards/",              // nor one without a page
      "/play//index.html",
      "/play/./index.html",
      "/play/index.html%00.js",
      "/play/cards%5canimal3.webp",
      "/play/%zz",
      "/play/missing.js",
  };
  for (const char* target : targets) {
    const RawReply reply = Get(target);
    EXPECT_EQ(reply.status, 404) << target;
    EXPECT_EQ(reply.code(), 4002) << target << ": " << reply.body;
    EXPECT_EQ(reply.body.find("SECRET"), std::string::npos) << target;
    EXPECT_EQ(reply.body.find("SQLite"), std::string::npos) << target;
  }
}

TEST_P(WebServing, PlayWithoutItsSlashIsSentToThePageAndOtherMethodsAreRefused) {
  const RawReply bare = Get("/play");
  EXPECT_EQ(bare.status, 301);
  EXPECT_EQ(bare.Header("location"), "/play/");
  EXPECT_EQ(Get("/play?lang=it").Header("location"), "/play/?lang=it");
  EXPECT_EQ(Get("/playground").status, 404);
  EXPECT_EQ(Get("/play/", {}, "POST").status, 405);
  EXPECT_EQ(Get("/play/index.html", {}, "PUT").status, 405);
}

INSTANTIATE_TEST_SUITE_P(Storage, WebServing, ::testing::Values(Backend::Sqlite), BackendName);

class WebNotServed : public ServerTest {};

TEST_P(WebNotServed, WithoutAWebRootPlayIsNoRoute) {
  RawConnection connection(service->port());
  ASSERT_TRUE(connection.Write(RawConnection::Request("GET", "/play/")));
  const auto reply = connection.Read();
  ASSERT_TRUE(reply);
  EXPECT_EQ(reply->status, 404);
  EXPECT_EQ(reply->code(), 4002);
}

INSTANTIATE_TEST_SUITE_P(Storage, WebNotServed, ::testing::Values(Backend::Sqlite), BackendName);

// The program's own settings: web-root from its configuration file, and a root that is not a
// folder stops the start with a line saying so.
TEST(ServerProgramWeb, TakesTheWebRootFromItsConfigFileAndRefusesAMissingOne) {
  const std::string& program = ServerProcess::Program();
  if (!std::filesystem::exists(program)) GTEST_SKIP() << program << " is not built";
  char pattern[] = "/tmp/pairly-web-XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  const std::string dir = pattern;
  Write(dir + "/site/index.html", "PAGE");
  Write(dir + "/server.toml", "web-root = \"" + dir + "/site\"\nlisten = \"127.0.0.1:0\"\ndata-dir = \"" + dir +
                                  "/data\"\n");
  {
    ServerProcess serving({"--config", dir + "/server.toml"});
    ASSERT_NE(serving.port(), 0) << serving.firstLine();
    RawConnection connection(serving.port());
    ASSERT_TRUE(connection.Write(RawConnection::Request("GET", "/play/")));
    const auto reply = connection.Read();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->body, "PAGE");
  }
  ServerProcess refused({"--web-root", dir + "/no-such-folder", "--data-dir", dir + "/data", "--listen", "127.0.0.1:0"});
  EXPECT_EQ(refused.port(), 0) << refused.firstLine();
  EXPECT_NE(refused.End(), 0);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace pairly_test
