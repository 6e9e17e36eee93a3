// Frame animation and the cardinal spline.
#include <algorithm>
#include <cmath>

#include "engine/actions/actions.h"
#include "engine/base/seconds.h"
#include "engine/node/sprite.h"

namespace engine::actions {
namespace {

class Animate : public IntervalAction {
public:
    // Zero loops counts as one, which keeps total above 0 in update() and total - 1 from wrapping.
    Animate(double duration, std::vector<std::string> frames, unsigned loops)
        : IntervalAction(duration), frames_(std::move(frames)), loops_(std::max(1u, loops)) {}

    void start(Node* target) override {
        IntervalAction::start(target);
        // On a node that is not a Sprite this is null: the time still passes, but no picture
        // changes.
        sprite_ = dynamic_cast<Sprite*>(target);
        // Matches no frame index, so the first update of every round sets the texture.
        shown_ = -1;
    }
    void update(float t) override {
        if (!sprite_ || frames_.empty()) {
            return;
        }
        const std::size_t total = frames_.size() * loops_;
        // With 4 frames and 2 loops total is 8: t = 0.6 gives index 4, frame 0 of the second loop;
        // t = 1 gives 8, held at 7, the last frame.
        const auto index = std::min(total - 1, std::size_t(std::max(0.0f, t) * float(total)));
        const auto frame = long(index % frames_.size());
        if (frame == shown_) {
            return;
        }
        shown_ = frame;
        sprite_->setTexture(frames_[std::size_t(frame)]);
    }

private:
    std::vector<std::string> frames_;
    unsigned loops_;
    Sprite* sprite_ = nullptr;
    long shown_ = -1;
};

class CardinalSpline : public IntervalAction {
public:
    CardinalSpline(double duration, std::vector<Vec2> points, float tension)
        : IntervalAction(duration), points_(std::move(points)), tension_(tension) {}

    // Writes absolute positions, so the node jumps to the first point instead of starting from
    // where it stands.
    void update(float t) override {
        if (points_.empty()) {
            return;
        }
        const std::size_t n = points_.size();
        if (n == 1) {
            target_->setPosition(points_[0]);
            return;
        }
        // Segment and the fraction within it; t = 1 lands on the last point.
        const float segments = float(n - 1);
        std::size_t seg = std::min(n - 2, std::size_t(std::max(0.0f, t) * segments));
        const float local = std::clamp(t * segments - float(seg), 0.0f, 1.0f);
        // End points stand in for their missing neighbours: index -1 reads point 0.
        auto at = [&](long i) { return points_[std::size_t(std::clamp(i, 0L, long(n) - 1))]; };
        const long i = long(seg);
        target_->setPosition(point(at(i - 1), at(i), at(i + 1), at(i + 2), local));
    }

private:
    // At t = 0 only b2 is 1 and at t = 1 only b3, the others being 0, so the curve passes through
    // every point; tension 1 makes s 0 and each segment straight.
    Vec2 point(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t) const {
        const float t2 = t * t, t3 = t2 * t;
        const float s = (1 - tension_) / 2;
        const float b1 = s * (-t3 + 2 * t2 - t);
        const float b2 = s * (-t3 + t2) + (2 * t3 - 3 * t2 + 1);
        const float b3 = s * (t3 - 2 * t2 + t) + (-2 * t3 + 3 * t2);
        const float b4 = s * (t3 - t2);
        return p0 * b1 + p1 * b2 + p2 * b3 + p3 * b4;
    }

    std::vector<Vec2> points_;
    float tension_;
};

} // namespace

Ref<Action> animate(std::vector<std::string> frames, float secondsPerFrame, unsigned loops) {
    // Read before frames is moved away below, and with the same minimum of one loop as the
    // constructor.
    const double total = exactSeconds(secondsPerFrame) * double(frames.size()) * double(std::max(1u, loops));
    return new (std::nothrow) Animate(std::max(0.0, total), std::move(frames), loops);
}

Ref<Action> cardinalSplineTo(float duration, std::vector<Vec2> points, float tension) {
    return new (std::nothrow) CardinalSpline(exactSeconds(duration), std::move(points), tension);
}

} // namespace engine::actions
