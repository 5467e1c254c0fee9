#include "Engine/Web/WebRenderer.h"

#include <algorithm>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "Engine/Ui/Button.h"
#include "Engine/Ui/InputField.h"
#include "Engine/Ui/Text.h"
#include "Engine/Ui/Toggle.h"
#include "Engine/Web/WebPage.h"

namespace engine::web {
namespace {

// One command as the page reads it: kind, blend, colour (RGBA packed), handle, radius,
// spread, whole source, source x y w h, target x y w h.
constexpr int WebCommandInts = 15;

std::int32_t Pack(Color color) {
  return static_cast<std::int32_t>((static_cast<std::uint32_t>(color.r) << 24) | (static_cast<std::uint32_t>(color.g) << 16) |
                                   (static_cast<std::uint32_t>(color.b) << 8) | color.a);
}

draw::Texture ToTexture(int handle) { return reinterpret_cast<draw::Texture>(static_cast<std::uintptr_t>(handle)); }
std::int32_t ToHandle(draw::Texture texture) { return static_cast<std::int32_t>(reinterpret_cast<std::uintptr_t>(texture)); }

}  // namespace

void WebShapes::FillRect(const draw::PixelRect& rect, Color color) {
  if (rect.w <= 0 || rect.h <= 0 || color.a == 0) return;
  m_list.Fill(rect, color, color.a == 255 ? draw::Blend::None : draw::Blend::Alpha);
}

void WebShapes::FillRoundedRect(const draw::PixelRect& rect, int radius, Color color) {
  radius = std::min({radius, rect.w / 2, rect.h / 2});
  if (radius <= 0) return FillRect(rect, color);
  if (color.a == 0) return;
  m_list.Rounded(rect, radius, color);
}

void WebShapes::SoftShadow(const draw::PixelRect& rect, int radius, int spread, unsigned char alpha) {
  if (spread <= 0) return;
  m_list.Shadow(rect, radius, spread, Color{10, 12, 40, alpha});
}

void WebShapes::Frame(const draw::PixelRect& rect, int thickness, Color color) {
  const int t = std::max(1, std::min(thickness, std::min(rect.w, rect.h) / 2));
  FillRect(draw::PixelRect{rect.x, rect.y, rect.w, t}, color);
  FillRect(draw::PixelRect{rect.x, rect.y + rect.h - t, rect.w, t}, color);
  FillRect(draw::PixelRect{rect.x, rect.y + t, t, rect.h - 2 * t}, color);
  FillRect(draw::PixelRect{rect.x + rect.w - t, rect.y + t, t, rect.h - 2 * t}, color);
}

int WebPictures::Handle(const std::string& path) {
  if (path.empty()) return 0;
  auto it = m_handles.find(path);
  if (it == m_handles.end()) it = m_handles.emplace(path, pairly_image(path.c_str())).first;
  return it->second;
}

draw::Pictures::Picture WebPictures::Get(const std::string& path, int width, int height) {
  const int handle = Handle(path);
  if (handle == 0) return {};
  // The browser scales the picture as it draws it: every size is the same handle.
  return Picture{ToTexture(handle), width, height, pairly_image_opaque(handle) != 0};
}

bool WebPictures::IsOpaque(const std::string& path) {
  const int handle = Handle(path);
  return handle != 0 && pairly_image_opaque(handle) != 0;
}

draw::Texts::Rendered WebTexts::Get(const std::string& text, int pixelSize, bool bold, TextAlign align, int boxWidth,
                                     int boxHeight) {
  if (text.empty() || pixelSize <= 0) return {};
  Key key{text, pixelSize, bold, static_cast<int>(align), boxWidth, boxHeight};
  auto it = m_texts.find(key);
  if (it == m_texts.end()) {
    int size[2] = {0, 0};
    const int handle = pairly_text(text.c_str(), pixelSize, bold ? 1 : 0, static_cast<int>(align), boxWidth, boxHeight, size);
    it = m_texts.emplace(std::move(key), Entry{Rendered{ToTexture(handle), size[0], size[1]}, m_frame}).first;
  }
  it->second.lastUsed = m_frame;
  return it->second.rendered;
}

void WebTexts::EndFrame() {
  ++m_frame;
  if (m_texts.size() <= MostTexts) return;
  // The least lately drawn go, never one the frame just drawn used.
  std::vector<std::pair<std::uint64_t, Key>> byAge;
  for (const auto& [key, entry] : m_texts) byAge.emplace_back(entry.lastUsed, key);
  std::sort(byAge.begin(), byAge.end());
  for (std::size_t i = 0; i < byAge.size() && m_texts.size() > MostTexts; ++i) {
    if (byAge[i].first + 1 >= m_frame) break;
    auto it = m_texts.find(byAge[i].second);
    pairly_forget(ToHandle(it->second.rendered.texture));
    m_texts.erase(it);
  }
}

WebRenderer::WebRenderer() : m_scene(m_recording, m_shapes, m_pictures, m_texts) {}

draw::CanvasView WebRenderer::CurrentView() const {
  return draw::CanvasView::Fit(pairly_canvas_width(), pairly_canvas_height());
}

void WebRenderer::Render(const World& world) {
  const int width = pairly_canvas_width();
  const int height = pairly_canvas_height();
  m_scene.Record(world, width, height, Engine::Current().time());
  Show(width, height);
  m_texts.EndFrame();
  m_scene.EndFrame();
}

void WebRenderer::Show(int width, int height) {
  const bool same = m_recording == m_shown && width == m_shownWidth && height == m_shownHeight;
  if (same && !m_mustDraw) return;
  m_encoded.clear();
  for (const auto& command : m_recording.commands()) {
    const draw::PixelRect source = command.source.rect();
    const draw::PixelRect target = command.target.rect();
    const std::int32_t ints[WebCommandInts] = {static_cast<std::int32_t>(command.kind),
                                               static_cast<std::int32_t>(command.blend),
                                               Pack(command.color),
                                               ToHandle(command.texture),
                                               command.radius,
                                               command.spread,
                                               command.wholeSource ? 1 : 0,
                                               source.x, source.y, source.w, source.h,
                                               target.x, target.y, target.w, target.h};
    m_encoded.insert(m_encoded.end(), std::begin(ints), std::end(ints));
  }
  pairly_play(m_encoded.data(), static_cast<int>(m_recording.size()));
  pairly_drawn();
  std::swap(m_recording, m_shown);
  m_shownWidth = width;
  m_shownHeight = height;
  m_mustDraw = false;
  ++m_presentCount;
}

namespace {

void Describe(const Element& element, const draw::CanvasView& view, float scale, nlohmann::json& out) {
  if (!element.activeSelf() || element.destroyRequested()) return;
  const draw::PixelRect rect = view.ToPixels(element.WorldRect());
  nlohmann::json entry{{"path", element.Path()},
                       {"name", element.name()},
                       {"x", rect.x * scale},
                       {"y", rect.y * scale},
                       {"w", rect.w * scale},
                       {"h", rect.h * scale}};
  if (const auto* text = element.GetComponent<Text>(); text != nullptr && !text->text.empty()) entry["text"] = text->text;
  if (const auto* button = element.GetComponent<Button>()) entry["interactable"] = button->interactable;
  if (const auto* toggle = element.GetComponent<Toggle>()) {
    entry["interactable"] = toggle->interactable;
    entry["toggle"] = toggle->isOn();
  }
  if (const auto* input = element.GetComponent<InputField>()) {
    // A password is shown to the page as the player sees it: dots.
    entry["input"] = input->contentType == InputContent::Password ? std::string(input->text().size(), '*') : input->text();
  }
  out.push_back(std::move(entry));
  for (const auto& child : element.children()) Describe(*child, view, scale, out);
}

}  // namespace

std::string DescribeShownTree(const World& world, const draw::CanvasView& view) {
  nlohmann::json out = nlohmann::json::array();
  for (const auto& root : world.roots()) Describe(*root, view, 1.0f, out);
  return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace engine::web
