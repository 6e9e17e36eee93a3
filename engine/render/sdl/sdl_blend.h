#pragma once
// How SDL is asked to blend each of the engine's blend modes.
#include <SDL.h>

#include "engine/render/draw_list.h"

namespace engine {

SDL_BlendMode sdlBlendMode(BlendMode mode);

} // namespace engine
