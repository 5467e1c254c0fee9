#include "Support/FrameworkFixture.h"
#include "Vastion/Hermes/Hermes.h"
#include "Vastion/Pandora/Subs/ErrorPandora.h"

namespace vastion {
namespace {

using platform::BackendError;

// The message the error popup shows, built from the failure alone (no language loaded: every
// localized text is empty and the fallbacks show).
class PandoraErrorMessageTest : public testsupport::FrameworkFixture {
 protected:
  const Hermes& hermes() const { return framework->hermes(); }
  static BackendError WithCode(int code) {
    BackendError error;
    error.code = code;
    return error;
  }
};

TEST_F(PandoraErrorMessageTest, EveryDetailMessageIsOneLineInOrder) {
  BackendError error = WithCode(4001);
  error.errorDetails = {{"Username", {"too short", "bad letters"}}, {"Email", {"not an address"}}};
  EXPECT_EQ(ErrorPandora::BuildMessage(hermes(), error), "too short\nbad letters\nnot an address\n");
}

TEST_F(PandoraErrorMessageTest, AFailureWithoutDetailsHasAnEmptyMessage) {
  EXPECT_EQ(ErrorPandora::BuildMessage(hermes(), WithCode(4035)), "");
}

TEST_F(PandoraErrorMessageTest, KnownCodesShowTheirFallbackTexts) {
  EXPECT_EQ(ErrorPandora::BuildMessage(hermes(), WithCode(2)), "Connection problem");
  EXPECT_EQ(ErrorPandora::BuildMessage(hermes(), WithCode(1123)), "Connection problem");
  BackendError funds = WithCode(1059);
  funds.errorDetails = {{"VirtualCurrency", {"ignored"}}};
  EXPECT_EQ(ErrorPandora::BuildMessage(hermes(), funds), "Not enough balance");
}

}  // namespace
}  // namespace vastion
