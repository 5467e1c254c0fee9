// Requests as the service's routes receive them from a connection: the real router with every
// route, its services and a database, called in-process. The input is a small request: a flags
// byte (bit 0: without the session ticket; bits 1-2: POST, GET, PUT, DELETE), the target path
// (with any query) up to a newline, and the body. Bad input must come back as the service's
// error shape, never as an internal failure.
#include <cstdint>
#include <string>

#include "FuzzInput.h"
#include "FuzzService.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static constexpr const char* Methods[] = {"POST", "GET", "PUT", "DELETE"};
  fuzz::FuzzService& service = fuzz::FuzzService::Get();
  fuzz::FuzzInput input(data, size);
  const std::uint8_t flags = input.Byte();
  const std::string target(input.Line());
  server::HttpRequest request;
  request.method = Methods[(flags >> 1) & 3];
  const std::size_t question = target.find('?');
  request.path = target.substr(0, question);
  if (question != std::string::npos) request.query = target.substr(question + 1);
  if ((flags & 1) == 0) request.authorization = "Bearer " + service.ticket();
  request.contentType = "application/json";
  request.body = std::string(input.Rest());
  const server::HttpResponse response = service.service().Handle(request);
  if (response.status >= 500 && response.status != 503) fuzz::Broken("a request ended in an internal failure");
  return 0;
}
