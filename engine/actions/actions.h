#pragma once
// Factories for every action the game uses. Move and jump actions are relative: each step adds
// the change since its previous step to the node's current position, so several at once add up.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/actions/action.h"
#include "engine/math/vec2.h"

namespace engine::actions {

// --- interval -----------------------------------------------------------------------------------
Ref<Action> moveTo(float duration, Vec2 position); // takes its delta when it starts
Ref<Action> moveBy(float duration, Vec2 delta);
// Offset at fraction t: y = height·4·f·(1−f) + dy·t with f = frac(t·jumps).
Ref<Action> jumpTo(float duration, Vec2 position, float height, int jumps);
Ref<Action> jumpBy(float duration, Vec2 delta, float height, int jumps);
Ref<Action> rotateTo(float duration, float degrees); // the shorter way round
Ref<Action> rotateBy(float duration, float degrees);
Ref<Action> scaleTo(float duration, float scale);
Ref<Action> scaleTo(float duration, float scaleX, float scaleY);
Ref<Action> scaleBy(float duration, float scale);
Ref<Action> scaleBy(float duration, float scaleX, float scaleY);
Ref<Action> fadeIn(float duration);
Ref<Action> fadeOut(float duration);
Ref<Action> fadeTo(float duration, std::uint8_t opacity);
Ref<Action> delay(float duration);
// Progress bars (ProgressTimer) only.
Ref<Action> progressTo(float duration, float percent);
// Sets the sprite's picture (and content size) frame by frame.
Ref<Action> animate(std::vector<std::string> frames, float secondsPerFrame, unsigned loops = 1);
Ref<Action> cardinalSplineTo(float duration, std::vector<Vec2> points, float tension);

// --- easing -----------------------------------------------------------------------------------------
Ref<Action> elasticOut(Ref<Action> inner, float period = 0.3f);
Ref<Action> elasticIn(Ref<Action> inner, float period = 0.3f);

// --- composite ----------------------------------------------------------------------------------------
Ref<Action> sequence(std::vector<Ref<Action>> steps);
Ref<Action> spawn(std::vector<Ref<Action>> together);
// A repeat carries each round's leftover time into the next; it runs at most 100 rounds a step,
// letting the rest of a step go when rounds are far shorter than a frame.
Ref<Action> repeat(Ref<Action> inner, std::uint32_t times);
Ref<Action> repeatForever(Ref<Action> inner);

// --- instant ----------------------------------------------------------------------------------------------
Ref<Action> call(std::function<void()> fn);
Ref<Action> removeSelf();
Ref<Action> place(Vec2 position);
Ref<Action> show();
Ref<Action> hide();

} // namespace engine::actions

namespace engine::easing {

// t for t = 0 or 1, else 2^(−10t)·sin((t − p/4)·2π/p) + 1.
float elasticOut(float t, float period);
// t for t = 0 or 1, else with u = t − 1: −2^(10u)·sin((u − p/4)·2π/p).
float elasticIn(float t, float period);

} // namespace engine::easing
