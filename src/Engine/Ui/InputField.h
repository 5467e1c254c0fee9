#pragma once
#include <string>

#include "Engine/Ui/Event.h"
#include "Engine/Ui/Selectable.h"

namespace engine {

enum class InputContent { Standard, Email, Password };

class InputField : public Selectable {
 public:
  Event<const std::string&> onValueChanged;
  Event<const std::string&> onEndEdit;
  InputContent contentType = InputContent::Standard;
  std::size_t characterLimit = 0;  // in characters (not bytes); 0: no limit
  std::string placeholder;

  const std::string& text() const { return m_text; }
  void SetText(std::string value);
  void SetTextWithoutNotify(std::string value) { m_text = Limit(std::move(value)); }
  // Typing as a player does it: the whole new text, then the end of editing.
  bool Type(std::string value);
  void DescribeVisible(Description& out) const override;

 private:
  std::string Limit(std::string value) const;
  std::string m_text;
};

}  // namespace engine
