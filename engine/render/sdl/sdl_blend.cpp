#include "engine/render/sdl/sdl_blend.h"

namespace engine {

SDL_BlendMode sdlBlendMode(BlendMode mode) {
    switch (mode) {
    case BlendMode::Additive:
        return SDL_BLENDMODE_ADD;
    case BlendMode::None:
        return SDL_BLENDMODE_NONE;
    case BlendMode::Premultiplied:
        // The source colour already carries its alpha, so it is added unscaled: 0.5 at alpha 0.5
        // over 0.4 gives 0.5 + 0.4 * 0.5 = 0.7. SdlRenderer::prepare falls back to plain blending
        // if SDL refuses this mode.
        return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                          SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                          SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    default:
        return SDL_BLENDMODE_BLEND;
    }
}

} // namespace engine
