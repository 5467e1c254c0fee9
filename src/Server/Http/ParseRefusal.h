#pragma once
// The answer owed to a request the HTTP parser gave up on: 400 for what is not well-formed HTTP
// (request line, fields, Content-Length, chunk sizes), 414 or 431 for a header past its limit,
// 413 for a body past the route's. Nothing when the peer went away or fell silent: nobody reads.
#include <boost/beast/core/error.hpp>

#include <optional>

#include "Server/ApiError.h"
#include "Server/Http/HttpLimits.h"

namespace server {

class ParseRefusal {
 public:
  // `targetBytes`: the length of the request's target, 0 while its request line is unread; for
  // a header past its limit it tells a long address from many or large fields.
  static std::optional<ApiError> For(const boost::beast::error_code& error, std::size_t targetBytes,
                                     const HttpLimits& limits);
  static ApiError TargetTooLong(const HttpLimits& limits);
  static ApiError HeadersTooLarge(const HttpLimits& limits);
};

}  // namespace server
