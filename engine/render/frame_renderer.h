#pragma once
// Something that can draw a finished frame (a window, an off-screen target). The director hands
// each frame's draw list to one; engine/render/sdl holds the one drawing through SDL.
#include "engine/math/vec2.h"

namespace engine {

class DrawList;
class Texture;

class FrameRenderer {
public:
    virtual ~FrameRenderer() = default;
    virtual void drawFrame(const DrawList& frame, Size designSize) = 0;
    // A picture decoded ahead for a coming scene: a renderer that keeps pictures of its own takes
    // its copy now, so the decoded pixels need not wait for the scene to draw it.
    virtual void upload(const Texture& /*texture*/) {}
};

} // namespace engine
