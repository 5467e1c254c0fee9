#include "Vastion/Hermes/Hermes.h"

#include "Engine/Resources/Resources.h"
#include "Support/FrameworkFixture.h"

namespace vastion {
namespace {

using Enums::Language;

class HermesTest : public testsupport::FrameworkFixture {
 protected:
  void SetUp() override {
    FrameworkFixture::SetUp();
    hermes = &framework->hermes();
    hermes->Init({
        {"bundlestring_en", "PROFILE_BTN_BUY=Buy\r\nCOUNT={0} of {1}\rEQUALS=a=b\nSPACED= padded \nPLAIN=Plain"},
        {"bundlestring_it", "PROFILE_BTN_BUY=Compra\n"},
        {"bundlestring_sp", "GOOD=Bueno\nno equals sign here\nGOOD=Repetido\nLAST=Último\n"},
    });
  }
  Hermes* hermes = nullptr;
};

TEST_F(HermesTest, LooksUpTheTextOfAKey) {
  hermes->SetLanguage(Language::ENGLISH);
  EXPECT_EQ(hermes->GetString("PROFILE_BTN_BUY"), "Buy");
  EXPECT_EQ(hermes->GetString("SPACED"), " padded ");  // nothing is trimmed
}

TEST_F(HermesTest, FillsPlaceholdersInOrder) {
  hermes->SetLanguage(Language::ENGLISH);
  EXPECT_EQ(hermes->GetString("COUNT", "3", "5"), "3 of 5");
  // A value without a placeholder to go into is ignored.
  EXPECT_EQ(hermes->GetString("PLAIN", "3"), "Plain");
  // {0} first: a {1} arriving inside the first value is replaced as well.
  EXPECT_EQ(hermes->GetString("COUNT", "{1}", "5"), "5 of 5");
}

TEST_F(HermesTest, KeepsOnlyTheTextBeforeASecondEquals) {
  hermes->SetLanguage(Language::ENGLISH);
  // For "EQUALS=a=b" the text runs from the first equals sign to the second, so "=b" is dropped.
  EXPECT_EQ(hermes->GetString("EQUALS"), "a");
}

TEST_F(HermesTest, MissingKeysGiveTheEmptyTextInEveryForm) {
  hermes->SetLanguage(Language::ENGLISH);
  EXPECT_EQ(hermes->GetString("NOPE"), "");
  EXPECT_EQ(hermes->GetString("NOPE", "1"), "");
  EXPECT_EQ(hermes->GetString("NOPE", "1", "2"), "");
}

TEST_F(HermesTest, ALanguageWithoutResourceKeepsThePreviousTexts) {
  hermes->SetLanguage(Language::ITALY);
  hermes->SetLanguage(Language::INDONESIA);  // no such resource in the list
  EXPECT_EQ(hermes->GetString("PROFILE_BTN_BUY"), "Compra");
  // A value outside the enumeration is treated like a language without a resource.
  hermes->SetLanguage(static_cast<Language>(42));
  EXPECT_EQ(hermes->GetString("PROFILE_BTN_BUY"), "Compra");
}

TEST_F(HermesTest, NothingLoadedMeansEveryLookupIsEmpty) {
  // The first language chosen has no resource, so there is no earlier table to keep.
  hermes->SetLanguage(Language::INDONESIA);
  EXPECT_EQ(hermes->GetString("PROFILE_BTN_BUY"), "");
}

TEST_F(HermesTest, SwitchingTwiceToTheSameLanguageRebuildsTheTable) {
  hermes->SetLanguage(Language::ENGLISH);
  hermes->SetLanguage(Language::ITALY);
  hermes->SetLanguage(Language::ITALY);
  EXPECT_EQ(hermes->GetString("PROFILE_BTN_BUY"), "Compra");
  EXPECT_EQ(hermes->GetString("PLAIN"), "");  // English entries are gone, not appended to
}

TEST_F(HermesTest, MalformedLinesAreSkippedAndTheFirstOfARepeatedKeyWins) {
  hermes->SetLanguage(Language::SPAIN);
  EXPECT_EQ(hermes->GetString("GOOD"), "Bueno");
  // LAST stands after the malformed line and the repeated key, so finding it shows that reading
  // went on past both.
  EXPECT_EQ(hermes->GetString("LAST"), "Último");
  EXPECT_EQ(hermes->GetString("no equals sign here"), "");
}

TEST_F(HermesTest, ShippedResourcesLoadForEveryLanguage) {
  std::vector<engine::TextResource> shipped;
  for (const char* name : {"bundlestring_en", "bundlestring_in", "bundlestring_it", "bundlestring_sp"}) {
    auto resource = engine::Resources::LoadText(std::string("strings/") + name);
    ASSERT_TRUE(resource.has_value()) << name;
    shipped.push_back(*resource);
  }
  // Replaces the fixture's resources, so the lookups below are answered from the shipped texts.
  hermes->Init(shipped);
  for (Language language : {Language::ENGLISH, Language::INDONESIA, Language::ITALY, Language::SPAIN}) {
    hermes->SetLanguage(language);
    EXPECT_FALSE(hermes->GetString("BTN_AGREE").empty()) << Hermes::ResourceName(language);
  }
}

}  // namespace
}  // namespace vastion
