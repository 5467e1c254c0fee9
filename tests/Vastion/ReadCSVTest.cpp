// Master tables are authored on different systems, so their line ends vary; a reader that
// splits wrongly shifts every mission or achievement by a line, or invents an empty one.

#include "Vastion/Utils/ReadCSV.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vastion {
namespace {

using Lines = std::vector<std::string>;

Lines Read(std::string text) { return ReadCSV().Read(engine::TextResource{"table", std::move(text)}); }

TEST(ReadCSV, DropsTheHeaderAndKeepsEmptyLines) {
  struct Case {
    const char* name;
    std::string text;
    Lines lines;
  };
  const Case cases[] = {
      {"line feeds", "id;value\nA;1\n\nB;2\n", {"A;1", "", "B;2"}},
      {"carriage returns", "id;value\rA;1\r\rB;2\r", {"A;1", "", "B;2"}},
      {"both together", "id;value\r\nA;1\r\n\r\nB;2\r\n", {"A;1", "", "B;2"}},
      {"mixed", "id;value\r\nA;1\n\rB;2", {"A;1", "", "B;2"}},
      {"no final terminator", "h\nA;1", {"A;1"}},
      {"only empty lines after the header", "h\n\n\n", {"", ""}},
      {"header text is not looked at", "A;1\nB;2\n", {"B;2"}},
      {"fields stay unsplit", "h\n a ; b ;;\n", {" a ; b ;;"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Read(c.text), c.lines) << c.name;
  }
}

TEST(ReadCSV, NoDataLinesGiveAnEmptyList) {
  for (const char* text : {"", "header", "header\n", "header\r\n", "\n"}) {
    EXPECT_TRUE(Read(text).empty()) << '"' << text << '"';
  }
}

}  // namespace
}  // namespace vastion
