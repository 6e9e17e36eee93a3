/*
 * Checks the easing curves as plain functions, then runs timed actions on nodes and reads the
 * nodes back at chosen moments. The fixture's frames() moves time on by 60ths of a second, so 30
 * frames are the middle of a one-second action and 60 its end. Most tests look at both moments,
 * because a wrong path can still arrive at the right place.
 */
#include <cmath>
#include <gtest/gtest.h>

#include "engine/actions/actions.h"
#include "engine/engine_fixture.h"
#include "engine/node/sprite.h"
#include "engine/texture/texture_cache.h"
#include "engine/ui/progress_timer.h"

namespace engine {
namespace {

using fixtures::EngineTest;
namespace act = engine::actions;

TEST(Easing, ElasticValuesAtKnownPoints) {
    struct Case {
        float t, period, value;
    };
    // Points where the spring's sine is 0, ±1 or 1/2, so each value is a plain power of two:
    // with p = 0.3, out at t = 0.15 is 1 + 2^-1.5 (sine 1), at 0.3 is 1 - 2^-3 (sine -1), at 0.5
    // is 1 + 2^-5 / 2 (sine 1/2). In mirrors out: in(t) = 1 - out(1 - t).
    const Case out[] = {{0, 0.3f, 0},
                        {1, 0.3f, 1},
                        {0.075f, 0.3f, 1},
                        {0.15f, 0.3f, 1.353553f},
                        {0.3f, 0.3f, 0.875f},
                        {0.5f, 0.3f, 1.015625f},
                        {0.25f, 0.5f, 1.176777f}};
    // Each row mirrors the one above in out: for t = 0.85 the value is 1 - out(0.15) = 1 -
    // 1.353553 = -0.353553.
    const Case in[] = {{0, 0.3f, 0},
                       {1, 0.3f, 1},
                       {0.925f, 0.3f, 0},
                       {0.85f, 0.3f, -0.353553f},
                       {0.7f, 0.3f, 0.125f},
                       {0.5f, 0.3f, -0.015625f},
                       {0.75f, 0.5f, -0.176777f}};
    for (const Case& c : out) {
        SCOPED_TRACE(testing::Message() << "out t=" << c.t << " p=" << c.period);
        EXPECT_NEAR(easing::elasticOut(c.t, c.period), c.value, 1e-5f);
    }
    for (const Case& c : in) {
        SCOPED_TRACE(testing::Message() << "in t=" << c.t << " p=" << c.period);
        EXPECT_NEAR(easing::elasticIn(c.t, c.period), c.value, 1e-5f);
    }
}

class IntervalActions : public EngineTest {};

TEST_F(IntervalActions, ElasticOutOvershootsAndSettles) {
    Node* node = addNode();
    node->runAction(act::elasticOut(act::moveBy(1, {100, 0}), 0.3f));
    float furthest = 0;
    // The overshoot exists only along the way, so the position is sampled after each frame. The
    // curve reaches about 1.35 near t = 0.15, roughly x = 135, well beyond the 100.5 asked for
    // below.
    for (int i = 0; i < 60; ++i) {
        frames(1);
        furthest = std::max(furthest, node->position().x);
    }
    EXPECT_GT(furthest, 100.5f);
    EXPECT_NEAR(node->position().x, 100, 1e-3f);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(IntervalActions, RotateToTurnsTheShorterWay) {
    struct Case {
        float from, to, halfway;
    };
    // From 10 to 350 the short way is -20, so halfway is 0 and the end is -10. From 720 to 10 the
    // turn is +10 without first reducing the start, giving 725. A half turn, 0 to 180, goes in the
    // positive direction.
    const Case cases[] = {{10, 350, 0},  {350, 10, 360}, {0, 90, 45},
                          {0, -90, -45}, {720, 10, 725}, {0, 180, 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        Node* node = addNode();
        node->setRotation(c.from);
        node->runAction(act::rotateTo(1, c.to));
        frames(30);
        EXPECT_NEAR(node->rotation(), c.halfway, 1e-3f);
        frames(30);
        // The end may differ from the target by whole turns: 350 to 10 stops at 370, and 370 - 10
        // + 720 = 1080 leaves 0. Adding 720 keeps the value given to fmod from being negative.
        EXPECT_NEAR(std::fmod(node->rotation() - c.to + 720, 360.0f), 0, 1e-3f);
    }
}

TEST_F(IntervalActions, RotateScaleAndFadeBy) {
    Node* node = addNode();
    node->setRotation(30);
    node->setScale(2, 3);
    node->setOpacity(200);
    node->runAction(act::rotateBy(1, 400));
    node->runAction(act::scaleBy(1, 0.5f));
    node->runAction(act::fadeTo(1, 100));
    Node* other = addNode();
    other->runAction(act::scaleTo(1, 4, 5));
    frames(30);
    // A relative turn is not shortened: half of 400 added to 30 is 230, and the end is 430 rather
    // than 70.
    EXPECT_NEAR(node->rotation(), 230, 1e-3f);
    EXPECT_EQ(node->opacity(), 150);
    frames(30);
    EXPECT_NEAR(node->rotation(), 430, 1e-3f);
    EXPECT_EQ(node->opacity(), 100);
    // scaleBy multiplies the starting scale, so 2 and 3 become 1 and 1.5, whereas scaleTo on the
    // other node lands on the given values.
    EXPECT_FLOAT_EQ(node->scaleX(), 1);
    EXPECT_FLOAT_EQ(node->scaleY(), 1.5f);
    EXPECT_FLOAT_EQ(other->scaleX(), 4);
    EXPECT_FLOAT_EQ(other->scaleY(), 5);
}

TEST_F(IntervalActions, FadesStepInWholeOpacityAndArriveOnlyAtTheEnd) {
    Node* node = addNode();
    node->setOpacity(0);
    node->runAction(act::fadeIn(1));
    frames(1);
    EXPECT_EQ(node->opacity(), 4); // 255 / 60 = 4.25
    frames(1);
    EXPECT_EQ(node->opacity(), 8); // 8.5: not there yet
    frames(58);
    EXPECT_EQ(node->opacity(), 255);

    // The game's touch lock: 254 fading back in stays below 255 for the whole second.
    Node* button = addNode();
    button->setOpacity(254);
    button->runAction(act::fadeIn(1));
    // After 59 frames the exact value is 254 + 59/60, about 254.98, which is cut down to 254
    // rather than rounded up.
    frames(59);
    EXPECT_EQ(button->opacity(), 254);
    frames(1);
    EXPECT_EQ(button->opacity(), 255);

    Node* fading = addNode();
    fading->runAction(act::fadeOut(1));
    frames(30);
    EXPECT_EQ(fading->opacity(), 127); // 127.5
}

TEST_F(IntervalActions, CardinalSplinePassesThroughItsPoints) {
    Node* node = addNode();
    node->setPosition(999, 999); // the path is absolute
    const std::vector<Vec2> points{{0, 0}, {100, 0}, {100, 100}, {0, 100}, {50, 50}};
    node->runAction(act::cardinalSplineTo(2, points, 0));
    // Four segments share the two seconds equally. Point 0 is where the path starts, so checking
    // begins with point 1.
    for (std::size_t i = 1; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        frames(30); // each segment takes 0.5 s
        EXPECT_NEAR(node->position().x, points[i].x, 1e-2f);
        EXPECT_NEAR(node->position().y, points[i].y, 1e-2f);
    }
}

TEST_F(IntervalActions, CardinalSplineMidpointFollowsTheTension) {
    // Halfway along the middle segment of a straight, even path the point lies on the line.
    Node* node = addNode();
    node->runAction(act::cardinalSplineTo(3, {{0, 0}, {100, 0}, {200, 0}, {300, 0}}, 0.5f));
    // Three segments of one second each: 90 frames is 1.5 s, the middle of the second segment,
    // between x = 100 and x = 200.
    frames(90);
    EXPECT_NEAR(node->position().x, 150, 1e-2f);
    EXPECT_NEAR(node->position().y, 0, 1e-3f);
}

TEST_F(IntervalActions, ProgressToMovesABarFromWhereItIs) {
    Ref<ProgressTimer> bar = ProgressTimer::create(Sprite::create());
    ASSERT_TRUE(bar);
    scene->addChild(bar);
    bar->setPercentage(20);
    bar->runAction(act::progressTo(1, 100));
    frames(30);
    // Half of the remaining 80 on top of the starting 20.
    EXPECT_NEAR(bar->percentage(), 60, 1e-3f);
    frames(30);
    EXPECT_FLOAT_EQ(bar->percentage(), 100);

    // On anything but a bar it just takes its time.
    Node* plain = addNode();
    plain->runAction(act::progressTo(0.5f, 50));
    frames(30);
    EXPECT_EQ(plain->numberOfRunningActions(), 0u);
}

Ref<Texture> solidTexture(const std::string& name, int w, int h) {
    Image image;
    image.width = w;
    image.height = h;
    // Four bytes a pixel, all 255, make opaque white. The tests tell textures apart by name and
    // size, not by content.
    image.rgba.assign(std::size_t(w * h * 4), 255);
    return Ref<Texture>(new Texture(name, std::move(image)));
}

TEST_F(IntervalActions, AnimateSetsEachPictureAndItsSize) {
    // Putting the textures in the cache under these names lets the sprite and the action use them
    // as pictures.
    director().textureCache().add("f1.png", solidTexture("f1.png", 10, 20));
    director().textureCache().add("f2.png", solidTexture("f2.png", 30, 40));
    Ref<Sprite> sprite = Sprite::create("f1.png");
    scene->addChild(sprite);
    // Two rounds of two pictures at 0.1 s each: 6 frames a picture, 24 in all.
    sprite->runAction(act::animate({"f1.png", "f2.png"}, 0.1f, 2));

    // The checks fall at frames 3, 9 and 15, midway through a picture and away from the switches,
    // and then at 24, where the action ends and the last picture stays.
    const struct {
        int frames;
        const char* picture;
        Size size;
    } steps[] = {
        {3, "f1.png", {10, 20}}, {6, "f2.png", {30, 40}}, {6, "f1.png", {10, 20}}, {9, "f2.png", {30, 40}}};
    for (const auto& s : steps) {
        frames(s.frames);
        EXPECT_EQ(sprite->pictureFile(), s.picture);
        EXPECT_EQ(sprite->contentSize(), s.size);
    }
    EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
}

} // namespace
} // namespace engine
