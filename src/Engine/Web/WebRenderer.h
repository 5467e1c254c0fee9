#pragma once
// The engine's renderer on the page's canvas: records the shown element tree as every backend
// does (Engine/Draw) and, when the list differs from the one on screen, hands it to the page
// to draw with the canvas's 2D context at the device's pixel ratio. Pictures are the browser's
// own (decoded from WebP, fetched when first drawn); texts are laid out and drawn in DejaVu
// Sans by the canvas.
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "Engine/Draw/DrawList.h"
#include "Engine/Draw/SceneRecorder.h"
#include "Engine/Engine.h"

namespace engine::web {

class WebShapes final : public draw::Shapes {
 public:
  explicit WebShapes(draw::DrawList& list) : m_list(list) {}
  void FillRect(const draw::PixelRect& rect, Color color) override;
  void FillRoundedRect(const draw::PixelRect& rect, int radius, Color color) override;
  void SoftShadow(const draw::PixelRect& rect, int radius, int spread, unsigned char alpha) override;
  void Frame(const draw::PixelRect& rect, int thickness, Color color) override;

 private:
  draw::DrawList& m_list;
};

class WebPictures final : public draw::Pictures {
 public:
  Picture Get(const std::string& path, int width, int height) override;
  bool Has(const std::string& path) override { return Handle(path) != 0; }
  bool IsOpaque(const std::string& path) override;

 private:
  int Handle(const std::string& path);
  std::map<std::string, int> m_handles;
};

class WebTexts final : public draw::Texts {
 public:
  static constexpr std::size_t MostTexts = 384;
  Rendered Get(const std::string& text, int pixelSize, bool bold, TextAlign align, int boxWidth, int boxHeight) override;
  void EndFrame();

 private:
  using Key = std::tuple<std::string, int, bool, int, int, int>;
  struct Entry {
    Rendered rendered;
    std::uint64_t lastUsed = 0;
  };
  std::map<Key, Entry> m_texts;
  std::uint64_t m_frame = 0;
};

class WebRenderer final : public Renderer {
 public:
  WebRenderer();
  void Render(const World& world) override;

  void SetPressed(const Element* element, bool pointerOver) { m_scene.SetPressed(element, pointerOver); }
  void SetEditing(const Element* element) { m_scene.SetEditing(element); }
  const draw::CanvasView& view() const { return m_scene.view(); }
  draw::CanvasView CurrentView() const;
  // The next frame is drawn whatever it shows (a picture arrived, the canvas was resized).
  void Invalidate() { m_mustDraw = true; }
  std::uint64_t presentCount() const { return m_presentCount; }
  double nextChange() const { return m_scene.nextChange(); }

 private:
  void Show(int width, int height);

  draw::DrawList m_recording;
  draw::DrawList m_shown;
  int m_shownWidth = 0;
  int m_shownHeight = 0;
  bool m_mustDraw = true;
  std::uint64_t m_presentCount = 0;
  std::vector<std::int32_t> m_encoded;
  WebShapes m_shapes{m_recording};
  WebPictures m_pictures;
  WebTexts m_texts;
  draw::SceneRecorder m_scene;
};

// The shown tree as JSON for the page's tests: every shown element's path, its rectangle in
// device pixels of the canvas (the page turns them into CSS pixels), its text and whether it
// takes a press.
std::string DescribeShownTree(const World& world, const draw::CanvasView& view);

}  // namespace engine::web
