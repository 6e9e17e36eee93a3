#pragma once
// What the autoplay player sees: nodes of the running scene found by class or picture, and where
// they are on screen (world bounding boxes, design points).
#include <string>

#include "engine/math/vec2.h"

namespace engine {
class Node;
}

namespace autoplay {

// The class of the running scene's first layer ("" without a scene).
std::string sceneName();
engine::Node* findSprite(const std::string& picture);
std::string pictureOf(const engine::Node* node);
engine::Vec2 centre(const engine::Node* node);
engine::Vec2 winCentre();
engine::Vec2 toPixels(engine::Vec2 design);

// --- the tyre level ---------------------------------------------------------------------------
int repairedWheels();
engine::Node* damagedWheel();
bool levelComplete();
bool closeUpOpen();
bool closeUpMoving();
engine::Rect scrollWindow();
// Whether a hole lies outside the close-up's window (the tyre needs scrolling).
bool holeOutOfView();
// A panel icon that can be picked up now: on screen, opaque, not sliding.
engine::Node* usableIcon();
bool toolsReady();
// Whether a hole shows its hint arrow (a tool in the hand that it still needs).
bool hintsShown();
// The hole under the first hint arrow.
engine::Node* holeToWorkOn();
// Where the finger goes so that the tool, hanging 100 points above it, sits on the hole.
engine::Vec2 fingerFor(const engine::Node* hole);

} // namespace autoplay
