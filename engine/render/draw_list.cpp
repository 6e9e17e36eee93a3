#include "engine/render/draw_list.h"

#include <algorithm>
#include <cstddef>

namespace engine {

void DrawList::addQuad(const Texture* texture, const Vec2 corners[4], const Vec2 uvs[4], Color4 color,
                       BlendMode blend) {
    // Quads of one picture and blend in a row share a command, so renderers batch them.
    if (commands_.empty() || commands_.back().kind != DrawCommand::Kind::Triangles ||
        commands_.back().texture != texture || commands_.back().blend != blend) {
        DrawCommand cmd;
        cmd.texture = texture;
        cmd.blend = blend;
        commands_.push_back(std::move(cmd));
    }
    std::vector<Vertex>& v = commands_.back().vertices;
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i : order) v.push_back({corners[i], color, uvs[i]});
}

void DrawList::insert(std::size_t at, const DrawList& other) {
    at = std::min(at, commands_.size());
    commands_.insert(commands_.begin() + std::ptrdiff_t(at), other.commands_.begin(), other.commands_.end());
}

void DrawList::pushClip(const Rect& worldRect) {
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::PushClip;
    cmd.clip = worldRect;
    commands_.push_back(std::move(cmd));
}

void DrawList::popClip() {
    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::PopClip;
    commands_.push_back(std::move(cmd));
}

} // namespace engine
