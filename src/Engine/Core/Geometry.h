#pragma once
// Canvas geometry. The logical canvas is 1280x720, origin at its centre, y pointing up; an
// element's position is the offset of its pivot from its parent's pivot.
namespace engine {

constexpr float CanvasWidth = 1280.0f;
constexpr float CanvasHeight = 720.0f;

struct Vec2 {
  float x = 0;
  float y = 0;
  friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
  friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
  friend bool operator==(Vec2 a, Vec2 b) = default;
};

struct Rect {
  float xMin = 0;
  float yMin = 0;
  float width = 0;
  float height = 0;
  float xMax() const { return xMin + width; }
  float yMax() const { return yMin + height; }
  bool Contains(Vec2 p) const { return p.x >= xMin && p.x <= xMax() && p.y >= yMin && p.y <= yMax(); }
};

struct Color {
  unsigned char r = 255, g = 255, b = 255, a = 255;
  friend bool operator==(Color, Color) = default;
};

}  // namespace engine
