/*
 * Makes a private folder, starts the server on it and signs a device in, in that order. The
 * sign-in request is passed straight to the server, and the ticket from its reply is kept for
 * later requests. A failure at any of these steps ends in Broken.
 */
#include "FuzzService.h"

#include <cstdlib>
#include <filesystem>

#include <nlohmann/json.hpp>
#include <spdlog/logger.h>

#include "FuzzInput.h"
#include "Server/Log.h"
#include "Server/ManualClock.h"

namespace fuzz {
namespace {

// In memory where the machine has it: the routes write to the database on most inputs.
std::string NewFolder() {
  const std::filesystem::path base = std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                              : std::filesystem::temp_directory_path();
  std::string pattern = (base / "pairly-fuzz-XXXXXX").string();
  // mkdtemp replaces the X's in place, so pattern holds the real folder name afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) Broken("no temporary folder for the service");
  return pattern;
}

}  // namespace

FuzzService& FuzzService::Get() {
  static FuzzService service;
  return service;
}

FuzzService::FuzzService() : m_folder(NewFolder()) {
  // Failures the inputs provoke on purpose would flood the fuzzer's output.
  server::Log().set_level(spdlog::level::critical);
  server::ServerConfig config;
  config.port = 0;
  config.dataDir = m_folder;
  config.clock = std::make_shared<server::ManualClock>(1710237600000);  // 2024-03-12T10:00:00Z
  config.ioThreads = 1;
  config.workerThreads = 2;
  config.passwordCost = server::PasswordHashCost::Minimal();
  m_server = std::make_unique<server::Server>(config);
  if (!m_server->Start()) Broken("the service does not start");

  server::HttpRequest signIn;
  signIn.method = "POST";
  signIn.path = "/v1/auth/device";
  signIn.contentType = "application/json";
  signIn.body = R"({"TitleId":"PAIR1","AndroidDeviceId":"fuzz-device","CreateAccount":true})";
  const server::HttpResponse reply = m_server->Handle(signIn);
  // Unparsable text gives a discarded value instead of an exception; contains is then false and
  // the check below fails.
  const auto body = nlohmann::json::parse(reply.body, nullptr, false);
  if (reply.status != 200 || !body.contains("SessionTicket")) Broken("the fuzz player cannot sign in");
  m_ticket = body["SessionTicket"].get<std::string>();
}

FuzzService::~FuzzService() {
  // The server must go before its folder; left to member destruction, it would outlive the files
  // it uses.
  m_server.reset();
  std::error_code ignored;
  std::filesystem::remove_all(m_folder, ignored);
}

}  // namespace fuzz
