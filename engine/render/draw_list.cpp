#include "engine/render/draw_list.h"

#include <algorithm>
#include <cstddef>

namespace engine {

// The reference points into commands_ and is good only until the next command is appended.
DrawCommand& DrawList::newCommand(DrawCommand::Kind kind) {
    DrawCommand cmd;
    cmd.kind = kind;
    if (kind == DrawCommand::Kind::Triangles && !spare_.empty()) {
        cmd.vertices = std::move(spare_.back());
        spare_.pop_back();
    }
    commands_.push_back(std::move(cmd));
    return commands_.back();
}

void DrawList::addQuad(const Texture* texture, const Vec2 corners[4], const Vec2 uvs[4], Color4 color,
                       BlendMode blend) {
    // Quads of one picture and blend in a row share a command, so renderers batch them.
    if (commands_.empty() || commands_.back().kind != DrawCommand::Kind::Triangles ||
        commands_.back().texture != texture || commands_.back().blend != blend) {
        DrawCommand& cmd = newCommand(DrawCommand::Kind::Triangles);
        cmd.texture = texture;
        cmd.blend = blend;
    }
    std::vector<Vertex>& v = commands_.back().vertices;
    const std::size_t at = v.size();
    v.resize(at + 6);
    Vertex* out = v.data() + at;
    // Splits along the 0-2 diagonal; isEvenRect() relies on this order, taking corners from
    // vertices 0, 1, 2 and 5.
    constexpr int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < 6; ++i) {
        out[i] = {corners[order[i]], color, uvs[order[i]]};
    }
}

void DrawList::addQuad(const Texture* texture, const Affine& world, const Rect& box, const Vec2 uvs[4],
                       Color4 color, BlendMode blend) {
    const Vec2 corners[4] = {world.apply({box.minX(), box.minY()}), world.apply({box.maxX(), box.minY()}),
                             world.apply({box.maxX(), box.maxY()}), world.apply({box.minX(), box.maxY()})};
    addQuad(texture, corners, uvs, color, blend);
}

void DrawList::clear() {
    // Laid by in reverse, so the next frame's first command takes this frame's first one's
    // storage: a frame like the last finds each vector the size it needs and allocates nothing.
    // Kept otherwise, every vector would grow in turn to the largest command any frame held, and
    // the pool to the most commands any frame had: storage this frame did not use goes, and so
    // does a vector far larger than what its command needed (a burst of particles gone).
    constexpr std::size_t kSlack = 64; // vertices kept beyond twice what a command used
    spare_.clear();
    for (auto it = commands_.rbegin(); it != commands_.rend(); ++it) {
        std::vector<Vertex>& v = it->vertices;
        if (v.capacity() == 0 || v.capacity() > 2 * v.size() + kSlack) {
            continue;
        }
        v.clear();
        spare_.push_back(std::move(v));
    }
    commands_.clear();
}

void DrawList::pushClip(const Rect& worldRect) {
    newCommand(DrawCommand::Kind::PushClip).clip = worldRect;
}

void DrawList::popClip() {
    newCommand(DrawCommand::Kind::PopClip);
}

} // namespace engine
