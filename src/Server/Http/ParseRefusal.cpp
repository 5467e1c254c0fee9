/*
 * Turns the parser's error code into the answer for the client, or into nothing when none is due.
 * For chooses the case; TargetTooLong and HeadersTooLarge word the two header limits.
 */
#include "Server/Http/ParseRefusal.h"

#include <boost/beast/http/error.hpp>

#include <string>

namespace server {

namespace http = boost::beast::http;

ApiError ParseRefusal::TargetTooLong(const HttpLimits& limits) {
  return ApiError::Make(ErrorCode::TargetTooLong,
                        "The request's address is longer than " + std::to_string(limits.targetBytes) + " bytes.", "target");
}

ApiError ParseRefusal::HeadersTooLarge(const HttpLimits& limits) {
  return ApiError::Make(ErrorCode::HeadersTooLarge,
                        "The request's header is larger than " + std::to_string(limits.headerBytes) + " bytes or has more than " +
                            std::to_string(limits.headerFields) + " fields.",
                        "header");
}

std::optional<ApiError> ParseRefusal::For(const boost::beast::error_code& error, std::size_t targetBytes,
                                          const HttpLimits& limits) {
  // An error value has meaning only within its category: a socket error may share its number with
  // an http::error, so this test must come before the cast. The bad_method code serves only to
  // reach the category.
  if (error.category() != http::make_error_code(http::error::bad_method).category()) return std::nullopt;
  switch (static_cast<http::error>(error.value())) {
    case http::error::end_of_stream:
    case http::error::partial_message:
    case http::error::short_read:
    case http::error::need_more:
    case http::error::need_buffer:
    case http::error::stale_parser: return std::nullopt;
    case http::error::header_limit:
    case http::error::buffer_overflow: {
      // Zero means the limit was hit before the request line was complete, so the target is
      // blamed. With a target limit of 8000, lengths 0 and 9000 give TargetTooLong, and 20 gives
      // HeadersTooLarge.
      const bool longTarget = targetBytes == 0 || targetBytes > limits.targetBytes;
      return longTarget ? TargetTooLong(limits) : HeadersTooLarge(limits);
    }
    case http::error::body_limit:
      return ApiError::Make(ErrorCode::BodyTooLarge, "The request body is larger than this route accepts.", "body");
    // Parser errors not listed above are answered as malformed, not dropped in silence.
    default:
      return ApiError::Make(ErrorCode::MalformedRequest, "The request is not well-formed HTTP: " + error.message() + ".",
                            "request");
  }
}

}  // namespace server
