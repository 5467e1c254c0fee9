/*
 * Draws a rounded panel with a row of dots and lights one according to the time passed in. The
 * element tree is built when there is no root to refer to, then only recoloured and switched on or
 * off. The world owns the tree; the indicator keeps just a reference.
 */
#include "Engine/Ui/BusyIndicator.h"

#include <cmath>
#include <memory>
#include <string>

#include "Engine/Scene/World.h"
#include "Engine/Ui/Image.h"

namespace engine {
namespace {

// A light panel with the game's blue dots: seen over the dark menus and the light popups alike.
constexpr Color Panel{255, 255, 255, 235};
constexpr Color Lit{46, 59, 115, 255};
constexpr Color Dim{170, 179, 217, 255};
constexpr float DotSize = 16;
constexpr float DotGap = 34;

}  // namespace

Element& BusyIndicator::Build(World& world) {
  auto root = std::make_unique<Element>("busyIndicator");
  root->MarkDontDestroyOnLoad();
  root->localPosition = {CanvasWidth / 2 - 100, -CanvasHeight / 2 + 50};
  root->size = {140, 52};
  auto& panel = root->AddComponent<Image>();
  panel.color = Panel;
  panel.cornerRadius = 26;
  for (int i = 0; i < Dots; ++i) {
    Element& dot = root->AddChild("dot" + std::to_string(i));
    // Gives x = -34, 0 and 34; the 1 is the middle index, so it depends on Dots being 3.
    dot.localPosition = {(static_cast<float>(i) - 1) * DotGap, 0};
    dot.size = {DotSize, DotSize};
    dot.AddComponent<Image>().cornerRadius = DotSize / 2;
  }
  Element& attached = world.AttachRoot(std::move(root));
  m_root = Ref<Element>(&attached);
  return attached;
}

void BusyIndicator::Show(World& world, double now) {
  Element& root = m_root ? *m_root : Build(world);
  root.SetActive(true);
  // At 1.6 s, floor(6.4) = 6 and 6 mod 3 = 0, so the first dot is lit.
  const int lit = static_cast<int>(std::fmod(std::floor(now * StepsPerSecond), Dots));
  for (int i = 0; i < Dots; ++i) {
    // Relies on Build adding the dots as the root's first children, in order.
    if (auto* dot = root.children()[static_cast<std::size_t>(i)]->GetComponent<Image>()) dot->color = i == lit ? Lit : Dim;
  }
}

void BusyIndicator::Hide() {
  if (m_root) m_root->SetActive(false);
}

}  // namespace engine
