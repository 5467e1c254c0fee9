#include "Engine/Draw/DrawList.h"

namespace engine::draw {

void DrawList::Reset() {
  m_commands.clear();
  m_clipped = false;
}

void DrawList::Clear(Color color) {
  Command command;
  command.kind = Kind::Clear;
  command.color = color;
  m_commands.push_back(command);
}

void DrawList::Fill(const PixelRect& rect, Color color, Blend blend) {
  Command command;
  command.kind = Kind::Fill;
  command.blend = blend;
  command.color = color;
  command.target = Box(rect);
  m_commands.push_back(command);
}

void DrawList::Copy(Texture texture, const PixelRect* source, const PixelRect& target, Color tint, Blend blend) {
  Command command;
  command.kind = Kind::Copy;
  command.blend = blend;
  command.color = tint;
  command.texture = texture;
  command.wholeSource = source == nullptr;
  if (source != nullptr) command.source = Box(*source);
  command.target = Box(target);
  m_commands.push_back(command);
}

void DrawList::Rounded(const PixelRect& rect, int radius, Color color) {
  Command command;
  command.kind = Kind::Rounded;
  command.blend = color.a == 255 ? Blend::None : Blend::Alpha;
  command.color = color;
  command.radius = radius;
  command.target = Box(rect);
  m_commands.push_back(command);
}

void DrawList::Shadow(const PixelRect& rect, int radius, int spread, Color color) {
  Command command;
  command.kind = Kind::Shadow;
  command.blend = Blend::Alpha;
  command.color = color;
  command.radius = radius;
  command.spread = spread;
  command.target = Box(rect);
  m_commands.push_back(command);
}

void DrawList::SetClip(const PixelRect* rect) {
  Command command;
  command.kind = rect != nullptr ? Kind::Clip : Kind::NoClip;
  if (rect != nullptr) command.target = Box(*rect);
  m_commands.push_back(command);
  m_clipped = rect != nullptr;
  if (rect != nullptr) m_clip = *rect;
}

}  // namespace engine::draw
