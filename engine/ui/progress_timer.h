#pragma once
// A bar-type progress timer: shows part of its sprite's picture according to the percentage.
// midpoint is where the bar grows from, bar change rate which axes it grows along.
#include "engine/node/sprite.h"

namespace engine {

class ProgressTimer : public Node {
public:
    enum class Type { Bar };
    static Ref<ProgressTimer> create(Ref<Sprite> sprite);
    bool init() override { return true; }
    const char* kind() const override { return "ProgressTimer"; }

    void setType(Type t) { type_ = t; }
    Type type() const { return type_; }
    void setMidpoint(Vec2 m) { midpoint_ = m; }
    Vec2 midpoint() const { return midpoint_; }
    void setBarChangeRate(Vec2 r) { rate_ = r; }
    Vec2 barChangeRate() const { return rate_; }
    void setPercentage(float p);
    float percentage() const { return percent_; }
    Sprite* sprite() const { return sprite_.get(); }

    // The part of the content rectangle shown at the current percentage (node space).
    Rect visibleRect() const;
    void draw(DrawList& out, const Affine& world) const override;

private:
    Ref<Sprite> sprite_;
    Type type_ = Type::Bar;
    Vec2 midpoint_{0, 0};
    Vec2 rate_{1, 0};
    float percent_ = 0;
};

} // namespace engine
