/*
 * Checks how texts from the service become values: failure replies, date-times and web addresses.
 * Each test calls a static parser directly, with no connection and no shared state. Bad input is
 * an ordinary result here: an unusable failure reply still gives an error, with code 2, while a
 * wrong time or address gives an empty optional.
 */
#include <gtest/gtest.h>

#include "Platform/Backend/BackendError.h"
#include "Platform/Backend/BackendTime.h"
#include "Platform/Backend/HttpConnection.h"

namespace platform {
namespace {

TEST(BackendErrorReply, KeepsTheDetailsInTheOrderTheServiceWroteThem) {
  // Zeta stands before Alpha on purpose: a container sorted by key would turn them round.
  const auto error = BackendError::FromReply(
      400, R"({"code":4001,"error":"InvalidArguments","errorMessage":"m","errorDetails":{"Zeta":["z"],"Alpha":["a","b"]}})");
  EXPECT_EQ(error.code, 4001);
  EXPECT_EQ(error.CodeName(), "InvalidArguments");
  ASSERT_EQ(error.errorDetails.size(), 2u);
  EXPECT_EQ(error.errorDetails[0].first, "Zeta");
  EXPECT_EQ(error.errorDetails[1].second, (std::vector<std::string>{"a", "b"}));
}

TEST(BackendErrorReply, AReplyThatIsNotAFailureRecordIsTheConnectionError) {
  EXPECT_EQ(BackendError::FromReply(502, "<html>Bad gateway</html>").code, 2);
  // Valid JSON is not enough; a code that is no number makes the reply unusable as well.
  EXPECT_EQ(BackendError::FromReply(500, R"({"code":"x"})").code, 2);
}

// Read on the client's worker thread: a throw there ended the game.
TEST(BackendErrorReply, TextsOfAnotherTypeReadAsNone) {
  const auto error = BackendError::FromReply(400, R"({"code":1059,"error":5,"errorMessage":[],"errorDetails":{"a":"b"}})");
  EXPECT_EQ(error.code, 1059);
  EXPECT_EQ(error.error, "");
  EXPECT_EQ(error.errorMessage, "");
  ASSERT_EQ(error.errorDetails.size(), 1u);
  // A single text where a list is expected is read as a list of one.
  EXPECT_EQ(error.errorDetails[0].second, (std::vector<std::string>{"b"}));
}

TEST(BackendTime, ReadsTheServicesDateTimes) {
  const auto time = BackendTime::Parse("2024-03-12T10:00:00.250Z");
  ASSERT_TRUE(time.has_value());
  EXPECT_EQ(time->Kind(), engine::DateTimeKind::Utc);
  // The fraction is counted in ticks of 100 ns, so .250 s is 2'500'000.
  EXPECT_EQ(*time, engine::DateTime::FromCivil(2024, 3, 12, 10, 0, 0, 2'500'000, engine::DateTimeKind::Utc));
  EXPECT_TRUE(BackendTime::Parse("2024-02-29T23:59:59Z").has_value());
  // In turn: empty, no zone, 29 February outside a leap year, month 13, a space for the T, and a
  // letter in the fraction.
  for (const char* wrong : {"", "2024-03-12T10:00:00", "2023-02-29T00:00:00Z", "2024-13-01T00:00:00Z",
                            "2024-03-12 10:00:00Z", "2024-03-12T10:00:00.x1Z"}) {
    EXPECT_FALSE(BackendTime::Parse(wrong).has_value()) << wrong;
  }
}

TEST(HttpAddress, SplitsAnAddressIntoOriginAndPath) {
  const auto address = HttpAddress::Parse("http://127.0.0.1:8390/v1/files/download/abc?x=1");
  ASSERT_TRUE(address.has_value());
  EXPECT_EQ(address->origin, "http://127.0.0.1:8390");
  EXPECT_EQ(address->path, "/v1/files/download/abc?x=1");
  // An address without a path gets "/", so there is something to request.
  EXPECT_EQ(HttpAddress::Parse("https://host")->path, "/");
  EXPECT_FALSE(HttpAddress::Parse("ftp://host/x").has_value());
  EXPECT_FALSE(HttpAddress::Parse("http:///x").has_value());
  EXPECT_FALSE(HttpAddress::Parse("host/x").has_value());
}

}  // namespace
}  // namespace platform
