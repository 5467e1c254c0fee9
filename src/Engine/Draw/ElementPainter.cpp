#include "Engine/Draw/ElementPainter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Engine/Engine.h"
#include "Engine/Draw/Palette.h"

namespace engine::draw {
namespace {

constexpr int Unbounded = 1 << 20;
constexpr Color Glow{255, 208, 72, 255};
constexpr Color MissEdge{226, 62, 62, 230};
constexpr Color RingLight{255, 236, 120, 255};
constexpr Color RingDark{24, 28, 70, 220};
constexpr double CaretShownSeconds = 0.55;

PixelRect Grown(PixelRect rect, int by) { return PixelRect{rect.x - by, rect.y - by, rect.w + 2 * by, rect.h + 2 * by}; }

bool HasChild(const Element& element, std::string_view name) { return element.FindChild(name) != nullptr; }

// A password as a player sees it: one dot per character.
std::string Masked(const std::string& text) {
  std::string dots;
  for (const char byte : text) {
    if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80) dots += "\xE2\x80\xA2";
  }
  return dots;
}

}  // namespace

ElementParts ElementParts::Of(const Element& element) {
  ElementParts parts;
  for (const auto& component : element.components()) {
    const Component* c = component.get();
    if (auto* image = dynamic_cast<const Image*>(c)) parts.image = image;
    else if (auto* text = dynamic_cast<const Text*>(c)) parts.text = text;
    else if (auto* button = dynamic_cast<const Button*>(c)) parts.button = button;
    else if (auto* toggle = dynamic_cast<const Toggle*>(c)) parts.toggle = toggle;
    else if (auto* slider = dynamic_cast<const Slider*>(c)) parts.slider = slider;
    else if (auto* input = dynamic_cast<const InputField*>(c)) parts.input = input;
    else if (auto* scroll = dynamic_cast<const ScrollList*>(c)) parts.scroll = scroll;
    else if (auto* feedback = dynamic_cast<const Feedback*>(c)) parts.feedback = feedback;
  }
  return parts;
}

Color ElementPainter::Styled(Color color, const DrawStyle& style) const {
  if (style.greyed) color = palette::Greyed(color);
  return palette::Faded(color, style.alpha);
}

DrawStyle ElementPainter::Paint(const Element& element, const ElementParts& parts, PixelRect rect, DrawStyle style,
                                bool pressed, bool editing) {
  const Selectable* control = parts.button != nullptr ? static_cast<const Selectable*>(parts.button) : parts.toggle;
  if (control != nullptr && !control->interactable) {
    style.greyed = true;
    style.alpha *= 0.75f;
    pressed = false;
  }
  if (parts.image != nullptr) DrawImage(element, parts, rect, style, pressed);
  // The caption of a raised button sinks with it.
  const bool raised = parts.button != nullptr && parts.image != nullptr && parts.image->cornerRadius > 0 &&
                      parts.image->color.a == 255 && !m_images.Has(parts.image->path);
  DrawStyle inherited = style;
  if (pressed && raised) inherited.shiftY += Lip();
  if (parts.toggle != nullptr && parts.toggle->isOn() && !HasChild(element, "checkmark")) inherited.whiteText = true;
  rect.y += inherited.shiftY - style.shiftY;
  if (parts.slider != nullptr) DrawSlider(element, *parts.slider, parts.image, rect, inherited);
  if (parts.input != nullptr) {
    DrawInput(*parts.input, parts.text, rect, inherited, editing);
  } else if (parts.text != nullptr) {
    DrawText(*parts.text, rect, inherited);
  }
  if (control != nullptr && Engine::HasCurrent() && Engine::Current().keyboardFocus().IsFocused(element)) DrawFocusRing(rect);
  return inherited;
}

void ElementPainter::DrawImage(const Element& element, const ElementParts& parts, PixelRect rect, const DrawStyle& style,
                               bool pressed) {
  const Image& image = *parts.image;
  Color color = Styled(image.color, style);
  if (color.a == 0) return;  // an invisible catcher of presses
  if (m_images.Has(image.path)) {
    DrawPicture(element, parts, rect, pressed ? palette::Shade(color, 0.85f) : color);
    return;
  }
  if (parts.toggle != nullptr && parts.toggle->isOn() && !HasChild(element, "checkmark")) {
    color = Styled(Color{palette::Go.r, palette::Go.g, palette::Go.b, image.color.a}, style);
  }
  const bool raised = parts.button != nullptr && image.cornerRadius > 0 && image.color.a == 255;
  DrawPanel(image, rect, color, raised, pressed);
}

void ElementPainter::DrawPicture(const Element& element, const ElementParts& parts, PixelRect rect, Color tint) {
  const Image& image = *parts.image;
  const bool fades = parts.feedback != nullptr && parts.feedback->reduceMotion;
  ImageFlips::Pose pose{&image.path};
  if (parts.button != nullptr) pose = m_flips.Look(element, image.path, m_now, fades);
  if (parts.feedback != nullptr) DrawCue(*parts.feedback, rect, tint);
  // A turn, a fade or a cue still moving: the next frame differs from this one.
  if (pose.turning || m_flips.Animating(m_now)) ChangesAt(m_now);
  const Pictures::Picture picture = m_images.Get(*pose.path, rect.w, rect.h);
  if (picture.texture == nullptr) return;
  if (pose.fadingFrom != nullptr) {
    // Less motion: the old picture fades out under the new one fading in, in place.
    if (const auto old = m_images.Get(*pose.fadingFrom, rect.w, rect.h); old.texture != nullptr) {
      CopyTinted(old.texture, nullptr, rect, palette::Faded(tint, 1 - pose.fadeShare), false);
    }
    CopyTinted(picture.texture, nullptr, rect, palette::Faded(tint, pose.fadeShare), false);
    return;
  }
  if (pose.widthScale < 1 || pose.lift > 0) {
    // Mid-turn: squeezed to its edge and lifted a little off the table.
    const float grow = 1 + 0.08f * pose.lift;
    const int width = std::max(1, static_cast<int>(std::lround(static_cast<float>(rect.w) * pose.widthScale * grow)));
    const int height = static_cast<int>(std::lround(static_cast<float>(rect.h) * grow));
    const PixelRect target{rect.x + (rect.w - width) / 2, rect.y + (rect.h - height) / 2 - m_view.Pixels(6 * pose.lift), width, height};
    CopyTinted(picture.texture, nullptr, target, tint, false);
    return;
  }
  const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
  if (fill <= 0) return;
  if (fill < 1) {
    const PixelRect part{0, 0, static_cast<int>(std::lround(static_cast<float>(rect.w) * fill)), rect.h};
    CopyTinted(picture.texture, &part, PixelRect{rect.x, rect.y, part.w, rect.h}, tint, picture.opaque);
    return;
  }
  CopyTinted(picture.texture, nullptr, rect, tint, picture.opaque);
}

void ElementPainter::DrawCue(const Feedback& feedback, PixelRect& rect, Color& tint) {
  if (feedback.cue() == Feedback::Cue::None) return;
  const double age = m_now - feedback.cueStartedAt();
  const bool moving = !feedback.reduceMotion && age >= 0 && age < Feedback::CueSeconds;
  const double share = moving ? age / Feedback::CueSeconds : 1.0;
  if (moving) m_flips.KeepMoving(feedback.cueStartedAt() + Feedback::CueSeconds);
  // As round as a card's own corners.
  const int radius = std::min(rect.w, rect.h) / 8;
  if (feedback.cue() == Feedback::Cue::Success) {
    // A golden glow that swells once, then stays as a quiet halo on the pair found.
    const float pulse = moving ? static_cast<float>(std::sin(share * std::numbers::pi)) : 0.0f;
    const int spread = m_view.Pixels(2 + 7 * pulse);
    m_shapes.FillRoundedRect(Grown(rect, spread + m_view.Pixels(3)), radius + spread, palette::Faded(Glow, 0.3f + 0.3f * pulse));
    m_shapes.FillRoundedRect(Grown(rect, spread), radius + spread, palette::Faded(Glow, 0.6f + 0.4f * pulse));
    return;
  }
  // A miss: reddened, with a red edge, and a short shake that dies away.
  tint = Color{tint.r, palette::Channel(tint.g * 0.6f), palette::Channel(tint.b * 0.6f), tint.a};
  if (moving) {
    const double swing = std::sin(share * std::numbers::pi * 6) * (1 - share);
    rect.x += m_view.Pixels(static_cast<float>(8 * swing));
  }
  const int edge = m_view.Pixels(2);
  m_shapes.FillRoundedRect(Grown(rect, edge), radius + edge, MissEdge);
}

void ElementPainter::DrawFocusRing(PixelRect rect) {
  // Light inside dark, so that it shows on any ground.
  const int width = std::max(2, m_view.Pixels(4));
  m_shapes.Frame(Grown(rect, width * 2), width, RingDark);
  m_shapes.Frame(Grown(rect, width), width, RingLight);
}

void ElementPainter::DrawPanel(const Image& image, PixelRect rect, Color color, bool raised, bool pressed) {
  const int radius = m_view.Pixels(image.cornerRadius);
  const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
  if (fill < 1) rect.w = static_cast<int>(std::lround(static_cast<float>(rect.w) * fill));
  if (rect.w <= 0 || rect.h <= 0) return;
  if (raised) {
    if (pressed) {
      rect.y += Lip();
    } else {
      m_shapes.FillRoundedRect(PixelRect{rect.x, rect.y + Lip(), rect.w, rect.h}, radius, palette::Shade(color, 0.72f));
    }
  } else if (radius > 0 && color.a == 255) {
    // Large panels (a popup's card) stand off the ground with a soft shadow.
    const PixelRect area = m_view.area();
    if (static_cast<long>(rect.w) * rect.h * 12 >= static_cast<long>(area.w) * area.h) {
      m_shapes.SoftShadow(rect, radius, m_view.Pixels(16), 90);
    }
  }
  m_shapes.FillRoundedRect(rect, radius, color);
}

void ElementPainter::DrawSlider(const Element& element, const Slider& slider, const Image* track, PixelRect rect,
                                const DrawStyle& style) {
  const float range = slider.maxValue - slider.minValue;
  float share = range > 0 ? std::clamp((slider.value() - slider.minValue) / range, 0.0f, 1.0f) : 0.0f;
  // A progress bar glides to its value; a slider the player drags follows the pointer at once.
  if (!slider.interactable) {
    const float target = share;
    share = m_progress.Shown(element, share, m_now);
    if (share != target) ChangesAt(m_now);
  }
  const int inset = track != nullptr ? std::max(2, rect.h / 6) : 0;
  const PixelRect inner{rect.x + inset, rect.y + inset, rect.w - 2 * inset, rect.h - 2 * inset};
  if (inner.w <= 0 || inner.h <= 0) return;
  int width = static_cast<int>(std::lround(static_cast<float>(inner.w) * share));
  if (width > 0) {
    width = std::clamp(width, std::min(inner.h, inner.w), inner.w);
    m_shapes.FillRoundedRect(PixelRect{inner.x, inner.y, width, inner.h}, inner.h / 2, Styled(palette::Go, style));
    // A light band along the top makes the bar read as a filled tube.
    m_shapes.FillRoundedRect(PixelRect{inner.x + inner.h / 4, inner.y + inner.h / 6, std::max(0, width - inner.h / 2), inner.h / 3},
                             inner.h / 6, Styled(Color{255, 255, 255, 60}, style));
  }
  if (!slider.interactable) return;
  const int radius = std::max(6, rect.h * 3 / 4);
  const int centreX = inner.x + static_cast<int>(std::lround(static_cast<float>(inner.w) * share));
  const int centreY = rect.y + rect.h / 2;
  m_shapes.FillCircle(centreX, centreY + Lip() / 2, radius, Styled(Color{20, 24, 60, 90}, style));
  m_shapes.FillCircle(centreX, centreY, radius, Styled(Color{255, 255, 255, 255}, style));
  m_shapes.FillCircle(centreX, centreY, radius / 2, Styled(palette::Go, style));
}

void ElementPainter::DrawInput(const InputField& field, const Text* look, PixelRect rect, const DrawStyle& style,
                               bool editing) {
  const Color ink = look != nullptr ? look->color : palette::Ink;
  const int pixelSize = m_view.Pixels(look != nullptr ? look->fontSize : 26);
  const bool bold = look != nullptr && look->bold;
  const int padding = m_view.Pixels(16);
  const PixelRect box{rect.x + padding, rect.y, std::max(0, rect.w - 2 * padding), rect.h};
  const std::string shown = field.contentType == InputContent::Password ? Masked(field.text()) : field.text();
  const bool empty = shown.empty();
  const std::string& line = empty ? field.placeholder : shown;

  const PixelRect* outerClip = m_list.clip();
  const PixelRect outer = outerClip != nullptr ? *outerClip : PixelRect{};
  PixelRect clip = box;
  if (outerClip != nullptr && !Intersect(outer, box, clip)) clip = PixelRect{box.x, box.y, 0, 0};
  m_list.SetClip(&clip);
  int end = box.x;
  if (const auto rendered = m_texts.Get(line, pixelSize, bold, TextAlign::Left, Unbounded, box.h); rendered.texture) {
    // A long entry shows its end, where the caret is.
    const int x = !empty && rendered.width > box.w ? box.x + box.w - rendered.width : box.x;
    const PixelRect target{x, box.y + (box.h - rendered.height) / 2, rendered.width, rendered.height};
    CopyTinted(rendered.texture, nullptr, target, Styled(empty ? palette::Placeholder : ink, style), false);
    if (!empty) end = x + rendered.width;
  }
  // The caret blinks: shown for the first 0.55 s of every second.
  const double phase = std::fmod(m_now, 1.0);
  if (editing) ChangesAt(m_now - phase + (phase < CaretShownSeconds ? CaretShownSeconds : 1.0));
  if (editing && phase < CaretShownSeconds) {
    const int caretHeight = rect.h * 3 / 5;
    m_shapes.FillRect(PixelRect{std::min(end + 2, box.x + box.w - 2), rect.y + (rect.h - caretHeight) / 2,
                               std::max(2, m_view.Pixels(2.5f)), caretHeight},
                      Styled(ink, style));
  }
  m_list.SetClip(outerClip != nullptr ? &outer : nullptr);
}

void ElementPainter::DrawText(const Text& text, PixelRect rect, const DrawStyle& style) {
  if (text.text.empty()) return;
  Color color = text.color;
  if (style.whiteText) color = Color{255, 255, 255, color.a};
  color = Styled(color, style);
  if (color.a == 0) return;
  const auto rendered = m_texts.Get(text.text, m_view.Pixels(text.fontSize), text.bold, text.align,
                                    rect.w > 0 ? rect.w : Unbounded, rect.h > 0 ? rect.h : Unbounded);
  if (rendered.texture == nullptr) return;
  int x = rect.x + (rect.w - rendered.width) / 2;
  if (text.align == TextAlign::Left) x = rect.x;
  if (text.align == TextAlign::Right) x = rect.x + rect.w - rendered.width;
  const PixelRect target{x, rect.y + (rect.h - rendered.height) / 2, rendered.width, rendered.height};
  if (text.bold && palette::IsLight(color)) {
    // White captions on coloured buttons keep their edge with a faint shadow.
    PixelRect shadow = target;
    shadow.y += std::max(1, m_view.Pixels(2));
    CopyTinted(rendered.texture, nullptr, shadow, Color{10, 12, 40, palette::Channel(70.0f * color.a / 255.0f)}, false);
  }
  CopyTinted(rendered.texture, nullptr, target, color, false);
}

void ElementPainter::CopyTinted(Texture texture, const PixelRect* source, const PixelRect& target, Color tint,
                                bool opaque) {
  m_list.Copy(texture, source, target, tint, opaque && tint.a == 255 ? Blend::None : Blend::Alpha);
}

}  // namespace engine::draw
