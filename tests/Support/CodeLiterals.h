#pragma once
// The string literals of C++ source with the call each is an argument of, for the tests that
// gather from the game's own code what it names (its screens, its language keys) instead of
// keeping copies of those names by hand.
#include <algorithm>
#include <cctype>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace testsupport {

// A string literal of the code and the call whose arguments it stands in directly.
struct Literal {
  std::string text;
  std::string call;  // "" outside any call's parentheses, or inside a block within them
  int line = 0;
  int arguments = 0;  // how many arguments that call is given (0 outside any call)
};

inline bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == ':'; }

// The name just before an opening parenthesis at `open` ("OnButtonChangeScene" in
// `gaia.OnButtonChangeScene(`), without any namespace.
inline std::string CallNameBefore(const std::string& code, std::size_t open) {
  std::size_t end = open;
  while (end > 0 && std::isspace(static_cast<unsigned char>(code[end - 1])) != 0) --end;
  std::size_t begin = end;
  while (begin > 0 && IsNameChar(code[begin - 1])) --begin;
  std::string name = code.substr(begin, end - begin);
  if (const auto colons = name.rfind("::"); colons != std::string::npos) name = name.substr(colons + 2);
  return name;
}

// The string literals of C++ source, with the calls they are arguments of. Comments and
// character literals are skipped; a text wrapped in std::string(...) or std::string_view(...)
// counts as an argument of the call around that.
inline std::vector<Literal> StringLiterals(const std::string& code) {
  struct Open {
    std::string name;  // the call, or "{" for a block
    int commas = 0;
    std::vector<std::size_t> literals;  // those of `found` that stand in this call directly
  };
  std::vector<Literal> found;
  std::vector<Open> open;  // the calls and blocks around the current place
  int line = 1;
  auto innermostCall = [&open]() -> Open* {
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
      if (it->name == "{") return nullptr;
      if (it->name != "string" && it->name != "string_view") return &*it;
    }
    return nullptr;
  };
  auto add = [&](std::string text) {
    Open* call = innermostCall();
    found.push_back({std::move(text), call != nullptr ? call->name : "", line, 0});
    if (call != nullptr) call->literals.push_back(found.size() - 1);
  };
  for (std::size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    if (c == '\n') {
      ++line;
    } else if (code.compare(i, 2, "//") == 0) {
      while (i < code.size() && code[i] != '\n') ++i;
      --i;
    } else if (code.compare(i, 2, "/*") == 0) {
      const std::size_t end = code.find("*/", i + 2);
      const std::size_t stop = end == std::string::npos ? code.size() : end + 2;
      line += static_cast<int>(std::count(code.begin() + static_cast<std::ptrdiff_t>(i),
                                          code.begin() + static_cast<std::ptrdiff_t>(stop), '\n'));
      i = stop - 1;
    } else if (c == '\'') {
      for (++i; i < code.size() && code[i] != '\''; ++i) {
        if (code[i] == '\\') ++i;
      }
    } else if (c == '"' && i > 0 && code[i - 1] == 'R') {
      const std::size_t paren = code.find('(', i);
      const std::string closing = ")" + code.substr(i + 1, paren - i - 1) + "\"";
      const std::size_t end = code.find(closing, paren);
      add(code.substr(paren + 1, end - paren - 1));
      line += static_cast<int>(std::count(code.begin() + static_cast<std::ptrdiff_t>(i),
                                          code.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
      i = end + closing.size() - 1;
    } else if (c == '"') {
      std::string text;
      for (++i; i < code.size() && code[i] != '"'; ++i) {
        if (code[i] == '\\') ++i;
        text += code[i];
      }
      add(std::move(text));
    } else if (c == '(') {
      open.push_back({CallNameBefore(code, i)});
    } else if (c == '{') {
      open.push_back({"{"});
    } else if (c == ',' && !open.empty()) {
      ++open.back().commas;
    } else if ((c == ')' || c == '}') && !open.empty()) {
      for (const std::size_t literal : open.back().literals) found[literal].arguments = open.back().commas + 1;
      open.pop_back();
    }
  }
  return found;
}

inline std::string ReadSource(const std::filesystem::path& path) {
  std::ifstream in(path);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace testsupport
