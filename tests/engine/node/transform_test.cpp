/*
 * Checks how position, anchor, rotation and scale combine into a node's box in its parent, and how
 * points travel between node and world space. The first half uses loose nodes, since boundingBox()
 * needs no scene. The NodeSpaces tests hang nodes under the fixture's scene, because there the
 * scale of the scene and its layers has to reach the result. Expected values are worked out by
 * hand for a 1024 x 768 screen.
 */
#include <cctype>
#include <gtest/gtest.h>
#include <string>

#include "engine/engine_fixture.h"
#include "engine/node/layer.h"
#include "engine/node/scene.h"

namespace engine {
namespace {

using fixtures::EngineTest;

void expectRect(const Rect& actual, const Rect& expected) {
    EXPECT_NEAR(actual.minX(), expected.minX(), 1e-3f);
    EXPECT_NEAR(actual.minY(), expected.minY(), 1e-3f);
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-3f);
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-3f);
}

void expectPoint(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

struct BoxCase {
    const char* what;
    Vec2 anchor;
    float rotation;
    float scaleX, scaleY;
    Rect expected;
};

// Test names may hold only letters, digits and underscores, so "lower-left anchor" becomes
// "lower_left_anchor".
std::string caseName(const ::testing::TestParamInfo<BoxCase>& param) {
    std::string name = param.param.what;
    for (char& ch : name) {
        // The cast matters: isalnum is undefined for negative char values.
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    }
    return name;
}

class NodeBox : public ::testing::TestWithParam<BoxCase> {};

TEST_P(NodeBox, IsTheTransformedContentInParentSpace) {
    const BoxCase& c = GetParam();
    Ref<Node> node = Node::create();
    node->setContentSize({100, 50});
    node->setPosition(200, 100);
    node->setAnchorPoint(c.anchor);
    node->setRotation(c.rotation);
    node->setScale(c.scaleX, c.scaleY);
    expectRect(node->boundingBox(), c.expected);
}

// For the 45 degree case both sides become (100 + 50)·0.70711 = 106.066, and half of that, 53.033,
// taken from the centre (200, 100) gives the corner (146.967, 46.967).
INSTANTIATE_TEST_SUITE_P(
    Cases, NodeBox,
    ::testing::Values(BoxCase{"centred", {0.5f, 0.5f}, 0, 1, 1, {150, 75, 100, 50}},
                      BoxCase{"lower-left anchor", {0, 0}, 0, 1, 1, {200, 100, 100, 50}},
                      BoxCase{"quarter turn about the centre", {0.5f, 0.5f}, 90, 1, 1, {175, 50, 50, 100}},
                      // clockwise: the content swings below the anchor
                      BoxCase{"quarter turn about the corner", {0, 0}, 90, 1, 1, {200, 0, 50, 100}},
                      BoxCase{"scaled", {0.5f, 0.5f}, 0, 2, 0.5f, {100, 87.5f, 200, 25}},
                      BoxCase{"mirrored by scale", {0.5f, 0.5f}, 0, -1, 1, {150, 75, 100, 50}},
                      BoxCase{"turned 45", {0.5f, 0.5f}, 45, 1, 1, {146.967f, 46.967f, 106.066f, 106.066f}}),
    caseName);

TEST(NodeTransform, ScaleZeroBoxHoldsOnlyItsOwnPoint) {
    Ref<Node> node = Node::create();
    node->setContentSize({100, 50});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(200, 100);
    node->setScale(0);
    // The box shrinks to the anchor's place, the position itself, with no width or height.
    const Rect box = node->boundingBox();
    EXPECT_TRUE(box.contains({200, 100}));
    EXPECT_FALSE(box.contains({200.5f, 100}));
    EXPECT_FALSE(box.contains({199.5f, 100}));
}

TEST(NodeTransform, IgnoringTheAnchorPlacesTheLowerLeftCorner) {
    Ref<Node> node = Node::create();
    node->setContentSize({100, 50});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(10, 20);
    node->setIgnoreAnchorForPosition(true);
    expectRect(node->boundingBox(), {10, 20, 100, 50});
    // still scales about the anchor
    node->setScale(2);
    // The anchor point lies at (10 + 50, 20 + 25) = (60, 45). Doubling the size about it puts the
    // corner at (60 - 100, 45 - 50).
    expectRect(node->boundingBox(), {-40, -5, 200, 100});
}

class NodeSpaces : public EngineTest {};

TEST_F(NodeSpaces, LayerScalesAboutTheScreenCentre) {
    Ref<Layer> layer = Layer::create();
    scene->addChild(layer);
    layer->setScale(0.8f);
    expectPoint(layer->convertToWorldSpace({512, 384}), {512, 384});
    // The pivot is (512, 384), so x is 512 - 512·0.8 = 102.4 and y is 384 - 384·0.8 = 76.8.
    expectPoint(layer->convertToWorldSpace({0, 0}), {102.4f, 76.8f});
    expectPoint(layer->convertToWorldSpace({1024, 768}), {921.6f, 691.2f});
}

TEST_F(NodeSpaces, SceneSqueezedVerticallyKeepsItsTopEdge) {
    scene->setScale(1, 0.8f);
    Ref<Node> top = Node::create();
    scene->addChild(top);
    expectPoint(top->convertToWorldSpace({300, 768}), {300, 768});
    // The scene's pivot is on the top edge, so the bottom rises to 768 - 768·0.8 = 153.6.
    expectPoint(top->convertToWorldSpace({300, 0}), {300, 153.6f});
}

TEST_F(NodeSpaces, ConversionsGoThroughEveryAncestorAndTheScene) {
    scene->setScale(0.8f);
    Ref<Layer> layer = Layer::create();
    scene->addChild(layer);
    Ref<Node> holder = Node::create();
    holder->setPosition(40, 60);
    layer->addChild(holder);
    Ref<Node> node = Node::create();
    node->setContentSize({20, 20});
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(60, 40);
    node->setRotation(90);
    holder->addChild(node);

    // The node's centre sits at (100, 100) in the layer; the scene pivots on (512, 768).
    const Vec2 centre = node->convertToWorldSpace({10, 10});
    // x is 512 + (100 - 512)·0.8 = 182.4 and y is 768 + (100 - 768)·0.8 = 233.6.
    expectPoint(centre, {182.4f, 233.6f});
    expectPoint(node->convertToNodeSpace(centre), {10, 10});
    // Clockwise: the node's top-left corner ends up top-right of its centre.
    const Vec2 corner = node->convertToWorldSpace({0, 20});
    // The offset from the centre, (-10, 10), turns clockwise into (10, 10) and shrinks to (8, 8).
    expectPoint(corner, {182.4f + 8, 233.6f + 8});
    expectRect(node->worldBoundingBox(), {174.4f, 225.6f, 16, 16});
    // The way back undoes scale and turn: (-8, -8) from the centre grows to (-10, -10), turns back
    // to (10, -10) and so lands on (20, 0).
    expectPoint(node->convertToNodeSpace({174.4f, 225.6f}), {20, 0});
}

} // namespace
} // namespace engine
