#pragma once
// What the autoplay player sees: nodes of the running scene found by class or picture, and where
// they are on screen (world bounding boxes, design points).
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "engine/math/vec2.h"

namespace engine {
class Node;
}

namespace autoplay {

// The class of the running scene's first layer ("" without a scene).
std::string sceneName();
// The running scene's first layer, or null; as the level class T, or null when it is another.
const engine::Node* runningLayer();
template <class T> const T* runningLevel() {
    return dynamic_cast<const T*>(runningLayer());
}
// The running level's face (its parts, as the level names them), when the running level is a T.
template <class T> auto runningFace() -> std::optional<decltype(std::declval<const T&>().face())> {
    const T* level = runningLevel<T>();
    if (!level)
        return std::nullopt;
    return level->face();
}
// The first node of the running scene's layer of that class, or null.
const engine::Node* findLayer(const std::string& className);
const engine::Node* findSprite(const std::string& picture);
// Depth first from `from`, the node itself included.
const engine::Node* findFirst(const engine::Node* from,
                              const std::function<bool(const engine::Node*)>& match);
void forEach(const engine::Node* from, const std::function<void(const engine::Node*)>& fn);
bool hasPicture(const engine::Node* node, const std::string& picture);
// The first child of `parent` showing the picture, or null (also for a null parent).
const engine::Node* childWith(const engine::Node* parent, const std::string& picture);
std::string pictureOf(const engine::Node* node);
// Whether the particle system of that plist has been fired under `from`.
bool hasBurst(const engine::Node* from, const std::string& plist);
// Whether a level is finished as a player sees it: its phase-complete burst has gone off and its
// setting button pulses, asking to be tapped.
bool levelFinished(const engine::Node* level, const engine::Node* settingButton);
template <class T> bool runningLevelFinished() {
    const auto face = runningFace<T>();
    return face && levelFinished(runningLayer(), face->frame.setting);
}
engine::Vec2 centre(const engine::Node* node);
bool onScreen(engine::Vec2 design);
engine::Vec2 winCentre();
engine::Vec2 toPixels(engine::Vec2 design);

} // namespace autoplay
