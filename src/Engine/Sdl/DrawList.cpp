/*
 * Records drawing calls as plain values and replays them in the same order in Play, so recording
 * needs no renderer. The clip is kept twice: as a command for the replay, and as state that clip()
 * reports while recording. Textures are held as bare pointers, so they must stay alive until Play
 * is done.
 */
#include "Engine/Sdl/DrawList.h"

namespace engine::sdl {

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

void DrawList::Fill(const SDL_Rect& rect, Color color, SDL_BlendMode blend) {
  Command command;
  command.kind = Kind::Fill;
  command.blend = blend;
  command.color = color;
  command.target = Box(rect);
  m_commands.push_back(command);
}

void DrawList::Copy(SDL_Texture* texture, const SDL_Rect* source, const SDL_Rect& target, Color tint, SDL_BlendMode blend) {
  Command command;
  command.kind = Kind::Copy;
  command.blend = blend;
  command.color = tint;
  command.texture = texture;
  command.wholeSource = source == nullptr;
  // The rectangle is copied, as the caller's pointer may not outlive the call. For a whole texture
  // it stays at zeros, so two such copies still compare equal.
  if (source != nullptr) command.source = Box(*source);
  command.target = Box(target);
  m_commands.push_back(command);
}

void DrawList::SetClip(const SDL_Rect* rect) {
  Command command;
  command.kind = rect != nullptr ? Kind::Clip : Kind::NoClip;
  if (rect != nullptr) command.target = Box(*rect);
  m_commands.push_back(command);
  m_clipped = rect != nullptr;
  // When the clip is lifted m_clip keeps its old value, which clip() hides by checking m_clipped
  // first.
  if (rect != nullptr) m_clip = *rect;
}

void DrawList::Play(SDL_Renderer* renderer) const {
  // The renderer keeps its clip between calls, while a list after Reset assumes none.
  SDL_RenderSetClipRect(renderer, nullptr);
  for (const Command& command : m_commands) {
    const SDL_Rect target = command.target.rect();
    switch (command.kind) {
      case Kind::Clear:
        SDL_SetRenderDrawColor(renderer, command.color.r, command.color.g, command.color.b, command.color.a);
        SDL_RenderClear(renderer);
        break;
      case Kind::Fill:
        SDL_SetRenderDrawBlendMode(renderer, command.blend);
        SDL_SetRenderDrawColor(renderer, command.color.r, command.color.g, command.color.b, command.color.a);
        SDL_RenderFillRect(renderer, &target);
        break;
      case Kind::Copy: {
        const SDL_Rect source = command.source.rect();
        // Tint, alpha and blend mode stay set on the texture, so each copy sets all three, or an
        // earlier copy's values would carry over.
        SDL_SetTextureColorMod(command.texture, command.color.r, command.color.g, command.color.b);
        SDL_SetTextureAlphaMod(command.texture, command.color.a);
        SDL_SetTextureBlendMode(command.texture, command.blend);
        SDL_RenderCopy(renderer, command.texture, command.wholeSource ? nullptr : &source, &target);
        break;
      }
      case Kind::Clip: SDL_RenderSetClipRect(renderer, &target); break;
      case Kind::NoClip: SDL_RenderSetClipRect(renderer, nullptr); break;
    }
  }
  SDL_RenderSetClipRect(renderer, nullptr);
}

}  // namespace engine::sdl
