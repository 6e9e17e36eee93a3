#pragma once
// Still layers: the pieces at the bottom of a frame that stay the same while pictures above them
// move or fade (a car and its dirt under drops and bubbles, a level under a popup's dimming).
// Drawn once into a picture of the whole output kept between frames, they are then copied as
// one opaque quad, so each of their pixels is filled once a frame instead of once a layer.
#include <SDL.h>
#include <array>
#include <cstddef>

#include "engine/render/sdl/frame_plan.h"

namespace engine {

// How many first pieces of each frame to draw from the kept picture. The picture is brought up to
// date each frame where those pieces changed, which costs what drawing them there costs, so
// pieces go into it once they have kept still for some frames, and leave it when they change
// often; after pieces that were soon out again, the wait grows.
class StillLayers {
public:
    // steady: how many first pieces this frame shares with the last (0 when they cannot be
    // compared). Returns how many to draw from the picture (0: none).
    std::size_t choose(std::size_t steady);
    // The frames before are no guide (a new output, pictures freed).
    void reset();

    static constexpr std::size_t kMinPieces = 2; // one opaque background is as cheap drawn itself
    static constexpr int kMinWait = 6;           // frames pieces must keep still before they go in
    static constexpr int kMaxWait = 48;
    static constexpr int kShortLife = 30; // pieces out again sooner double the wait

private:
    std::size_t ago(int frames) const;           // the steady count that many frames before this one
    std::array<std::size_t, kMaxWait> steady_{}; // the last frames' steady counts, a ring
    int seen_ = 0;                               // frames in the ring, up to kMaxWait
    int next_ = 0;
    int wait_ = kMinWait;
    std::size_t count_ = 0; // pieces drawn from the picture
    int age_ = 0;           // frames since count_ last changed
};

// Plan drawn over the kept picture of its first `count` pieces: that picture, an opaque quad over
// the whole ow x oh output shown texel for pixel, then plan's pieces from `count` on, into out.
void planOverStill(const FramePlan& plan, std::size_t count, SDL_Texture* still, int ow, int oh,
                   FramePlan& out);
// The screens of an ow x oh output that plan's first `count` pieces fill, counting only their
// parts on the output and inside their clips.
double screensFilled(const FramePlan& plan, std::size_t count, int ow, int oh);
// Plan's first `count` pieces alone, into out: what the kept picture is drawn from.
void planStill(const FramePlan& plan, std::size_t count, FramePlan& out);

} // namespace engine
