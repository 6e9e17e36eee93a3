#pragma once
// SFML 2.5, as a program of its own would draw the frames: each command one vertex array with
// its texture and blend, clips as GL scissor rectangles (SFML has none of its own).
#include <SFML/Graphics.hpp>
#include <map>
#include <memory>

#include "benchmarks/peers/frames.h"

namespace peers {

class SfmlPeer {
public:
    explicit SfmlPeer(sf::RenderTarget& target) : target_(target) {}
    // One whole frame, cleared, not displayed.
    void draw(const Frame& f);

private:
    const sf::Texture* texture(const engine::Texture* t);
    sf::RenderTarget& target_;
    std::map<const engine::Texture*, std::unique_ptr<sf::Texture>> textures_;
    sf::VertexArray verts_{sf::Triangles};
};

} // namespace peers
