#include "Engine/Sdl/DrawListPlayer.h"

namespace engine::sdl {
namespace {

SDL_BlendMode ToSdl(draw::Blend blend) { return blend == draw::Blend::None ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND; }

}  // namespace

void Play(const draw::DrawList& list, SDL_Renderer* renderer) {
  using Kind = draw::DrawList::Kind;
  SDL_RenderSetClipRect(renderer, nullptr);
  for (const auto& command : list.commands()) {
    const SDL_Rect target = ToSdl(command.target.rect());
    switch (command.kind) {
      case Kind::Clear:
        SDL_SetRenderDrawColor(renderer, command.color.r, command.color.g, command.color.b, command.color.a);
        SDL_RenderClear(renderer);
        break;
      // The window's shapes are baked into textures (ShapePainter): a rounded fill or shadow
      // never reaches here but would show as its box.
      case Kind::Rounded:
      case Kind::Shadow:
      case Kind::Fill:
        SDL_SetRenderDrawBlendMode(renderer, ToSdl(command.blend));
        SDL_SetRenderDrawColor(renderer, command.color.r, command.color.g, command.color.b, command.color.a);
        SDL_RenderFillRect(renderer, &target);
        break;
      case Kind::Copy: {
        const SDL_Rect source = ToSdl(command.source.rect());
        SDL_Texture* texture = ToSdl(command.texture);
        SDL_SetTextureColorMod(texture, command.color.r, command.color.g, command.color.b);
        SDL_SetTextureAlphaMod(texture, command.color.a);
        SDL_SetTextureBlendMode(texture, ToSdl(command.blend));
        SDL_RenderCopy(renderer, texture, command.wholeSource ? nullptr : &source, &target);
        break;
      }
      case Kind::Clip: SDL_RenderSetClipRect(renderer, &target); break;
      case Kind::NoClip: SDL_RenderSetClipRect(renderer, nullptr); break;
    }
  }
  SDL_RenderSetClipRect(renderer, nullptr);
}

}  // namespace engine::sdl
