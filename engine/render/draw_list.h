#pragma once
// What a frame draws, as plain data: the scene graph fills it, a renderer consumes it.
// The engine core produces draw lists without any display; engine/render turns them into pixels.
#include <cstdint>
#include <vector>

#include "engine/math/affine.h"
#include "engine/math/color.h"
#include "engine/math/vec2.h"

namespace engine {

class Texture;

enum class BlendMode { Alpha, Additive, Premultiplied, None };

struct Vertex {
    Vec2 position; // design points, world space
    Color4 color;
    Vec2 uv; // 0..1 in the texture
};

struct DrawCommand {
    enum class Kind { Triangles, PushClip, PopClip };
    Kind kind = Kind::Triangles;
    const Texture* texture = nullptr; // null: flat colour
    BlendMode blend = BlendMode::Alpha;
    std::vector<Vertex> vertices; // triangle list (3 per triangle)
    Rect clip;                    // PushClip: world-space rectangle
};

class DrawList {
public:
    void add(DrawCommand cmd) { commands_.push_back(std::move(cmd)); }
    // Two triangles for a quad given its four corners (bl, br, tr, tl) and their uvs.
    void addQuad(const Texture* texture, const Vec2 corners[4], const Vec2 uvs[4], Color4 color,
                 BlendMode blend = BlendMode::Alpha);
    // The same for a node-space box seen through `world`.
    void addQuad(const Texture* texture, const Affine& world, const Rect& box, const Vec2 uvs[4],
                 Color4 color, BlendMode blend = BlendMode::Alpha);
    void pushClip(const Rect& worldRect);
    void popClip();
    const std::vector<DrawCommand>& commands() const { return commands_; }
    // Empties the list but keeps its vertex storage for the next frame (less what a command
    // used only a small part of).
    void clear();

private:
    DrawCommand& newCommand(DrawCommand::Kind kind);
    std::vector<DrawCommand> commands_;
    std::vector<std::vector<Vertex>> spare_;
};

} // namespace engine
