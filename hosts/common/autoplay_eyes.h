#pragma once
// What the autoplay player sees: nodes of the running scene found by class or picture, and where
// they are on screen (world bounding boxes, design points).
#include <functional>
#include <string>

#include "engine/math/vec2.h"

namespace engine {
class Node;
}

namespace autoplay {

// The class of the running scene's first layer ("" without a scene).
std::string sceneName();
// The first node of the running scene's layer of that class, or null.
engine::Node* findLayer(const std::string& className);
engine::Node* findSprite(const std::string& picture);
// Depth first from `from`, the node itself included.
engine::Node* findFirst(engine::Node* from, const std::function<bool(engine::Node*)>& match);
void forEach(engine::Node* from, const std::function<void(engine::Node*)>& fn);
bool hasPicture(const engine::Node* node, const std::string& picture);
std::string pictureOf(const engine::Node* node);
// Whether the particle system of that plist has been fired under `from`.
bool hasBurst(engine::Node* from, const std::string& plist);
engine::Vec2 centre(const engine::Node* node);
bool onScreen(engine::Vec2 design);
engine::Vec2 winCentre();
engine::Vec2 toPixels(engine::Vec2 design);

} // namespace autoplay
