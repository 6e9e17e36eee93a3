// The three popups: how each opens over the hub, its drag rule, its completion and the step it
// hands back.
#include "car_engine_fixture.h"
#include "engine/particles/particle_system.h"
#include "levels/car_engine/engine_pipe_repair.h"
#include "toolkit/scene_helpers.h"

namespace car_engine_test {
namespace {

class EnginePopups : public EngineLevel {
protected:
    // The hub with its tools done, waiting at step 6 (or later steps played up to the given one).
    void reachStep(int s) {
        for (int tool : {Screwdriver, Hammer, Torch, Brush, WaterCan})
            playToolStep(tool);
        game.advance(0.6);
        if (s > 6)
            playCables();
        if (s > 7)
            playPipes();
        ASSERT_EQ(step(), s);
    }
    const Node* popupArrow() const {
        for (const Node* c : popup()->children())
            if (pictureOf(c) == "Arrow.png")
                return c;
        return nullptr;
    }
    bool parked(const Node* n) const { return n->position().x > 5000; }
};

TEST_F(EnginePopups, TwoFingersOnTheTwoWiresOpenOnePopup) {
    reachStep(6);
    ASSERT_TRUE(game.touchDown(0, pixels(inLevel(wires[0]))));
    ASSERT_TRUE(game.touchDown(1, pixels(inLevel(wires[1]))));
    game.frames(1);
    EXPECT_EQ(game.findByClass("Engine_CableJoint").size(), 1u);
    EXPECT_EQ(popup()->localZOrder(), 150);
    for (const Node* a : arrows)
        EXPECT_TRUE(parked(a));
    game.advance(1.9);
    EXPECT_EQ(pictureOf(wires[0]), "EV_Wire_1_0.png");
    game.advance(0.15);
    EXPECT_EQ(pictureOf(wires[0]), "EV_Wire_1_1.png") << "mended 2.0 s after the popup opened";
    EXPECT_EQ(pictureOf(wires[1]), "EV_Wire_2_1.png");
}

TEST_F(EnginePopups, CableEndsAreGrabbedCloserThanTwentyFiveAndJoinWithinFifty) {
    reachStep(6);
    openPopup(wires);
    const Node* arrow = popupArrow();
    const Vec2 end0{385.8f, 458.14f}, end1{580.73f, 337.12f};
    down(end0 + Vec2{25, 0});
    EXPECT_TRUE(parked(arrow)) << "exactly 25 away grabs nothing";
    up(end0 + Vec2{25, 0});

    // Either end leads to the other; letting go short of it leaves the cable loose.
    down(end1 + Vec2{0, 24.5f});
    EXPECT_EQ(arrow->position().x, end0.x);
    auto* spark = dynamic_cast<engine::ParticleSystem*>(game.findByPicture("WireSpark.plist").front());
    EXPECT_TRUE(spark->isActive());
    down(end0 + Vec2{0, 1}, 1);
    EXPECT_EQ(arrow->position().x, end0.x) << "a second finger takes no other end";
    up(end0, 1);
    move(end0 + Vec2{0, 60});
    EXPECT_EQ(pictureOf(card()->children().back()), "EV_CV_Cable_1_0.png");
    up(end0 + Vec2{0, 60});
    EXPECT_TRUE(parked(arrow));
    EXPECT_FALSE(spark->isActive());

    dragTo(end1, end0 + Vec2{0, 49});
    EXPECT_TRUE(parked(arrow)) << "joined during the move";
    up(end0);
    int joined = 0;
    for (const Node* c : card()->children())
        joined += pictureOf(c) == "EV_CV_Cable_1_1.png" ? 1 : 0;
    EXPECT_EQ(joined, 1);
    down(end0);
    EXPECT_TRUE(parked(arrow)) << "a joined cable's ends are taken no more";
    up(end0);

    dragTo({692.28f, 463.46f}, {429.75f, 286.59f});
    up({429.75f, 286.59f});
    EXPECT_EQ(step(), 6);
    game.advance(1.95);
    EXPECT_NE(popup(), nullptr);
    game.advance(0.1);
    EXPECT_EQ(popup(), nullptr) << "gone when the dimmer has faded";
    EXPECT_EQ(step(), 7);
}

TEST_F(EnginePopups, PipePartsGrowThenDropIntoTheirOwnPlaces) {
    reachStep(7);
    tap(inLevel(cracks[1]));
    ASSERT_NE(popup(), nullptr);
    game.advance(1.9);
    EXPECT_EQ(cracks[0]->opacity(), 255);
    game.advance(0.15);
    EXPECT_EQ(cracks[0]->opacity(), 0);
    EXPECT_EQ(cracks[1]->opacity(), 0);

    const auto parts = popupParts();
    const auto slots = pipeSlots();
    ASSERT_EQ(parts.size(), 4u);
    // A part that has not grown yet is not there to pick, though its empty box holds its point.
    EXPECT_EQ(parts[3]->scaleX(), 0);
    down(inLevel(parts[3]));
    EXPECT_TRUE(parked(card()->children().back())) << "no arrow: nothing was picked";
    up(inLevel(parts[3]));
    // Its empty box holds exactly one point: a touch landing on it picks nothing either. The part
    // is moved to where a pixel's touch lands in the popup, so the touch meets it exactly.
    {
        const Node* pop = popup();
        const Vec2 pixel = game.designToWindow(pop->convertToWorldSpace(parts[3]->position()));
        const Vec2 lands = pop->convertToNodeSpace(engine::Director::instance().windowToDesign(pixel));
        for (engine::Node* c : pop->children()) // the popup's own, movable node of that part
            if (c == parts[3])
                c->setPosition(lands);
        ASSERT_TRUE(parts[3]->boundingBox().contains(lands));
        ASSERT_TRUE(game.touchDown(0, pixel));
        game.frames(1);
        EXPECT_EQ(parts[3]->localZOrder(), 1) << "a part at scale 0 is not picked at its own point";
        ASSERT_TRUE(game.touchUp(0, pixel));
        game.frames(1);
    }
    game.advance(1.0);

    // Over another part's place it is not taken; let go, it glides home and holds picks 0.5 s.
    const Vec2 home = parts[0]->position();
    dragTo(home, slots[1] - Vec2{0, 50});
    EXPECT_EQ(parts[0]->opacity(), 255);
    up(slots[1] - Vec2{0, 50});
    game.advance(0.3);
    down(inLevel(parts[1]));
    EXPECT_EQ(parts[1]->localZOrder(), 1) << "held off while the first part glides home";
    up(inLevel(parts[1]));
    game.advance(0.2);
    EXPECT_LT(parts[0]->position().distance(home), 0.01f);

    placeParts(parts, slots);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(parts[i]->opacity(), 254) << i;
    game.advance(0.6);
    for (const Node* c : card()->children()) {
        if (pictureOf(c).rfind("EV_PR_Part_", 0) == 0) {
            EXPECT_EQ(c->opacity(), 0) << "the filled places fade, leaving the pipe";
        }
    }
    game.advance(2.5);
    EXPECT_EQ(step(), 8);
    EXPECT_EQ(popup(), nullptr);
}

TEST_F(EnginePopups, LampPartsBringTheBonnetAndPanelBack) {
    reachStep(8);
    openPopup(lights, 1);
    game.advance(0.5);
    const auto parts = popupParts();
    ASSERT_EQ(parts.size(), 6u);
    EXPECT_EQ(parts[5]->scaleX(), 0) << "the last part is still to come";
    game.advance(0.8);
    const auto targets = lampTargets();
    for (std::size_t i = 0; i < 6; ++i) {
        const Vec2 from = inLevel(parts[i]);
        dragTo(from, targets[i] - Vec2{0, 50});
        up(targets[i] - Vec2{0, 50});
    }
    int full = 0;
    for (const Node* c : card()->children())
        full += pictureOf(c) == "EV_LR_Full.png" ? 1 : 0;
    EXPECT_EQ(full, 2);
    EXPECT_EQ(step(), 8);
    EXPECT_FLOAT_EQ(panel->position().x, -555);
    game.advance(3.05);
    EXPECT_EQ(popup(), nullptr);
    EXPECT_EQ(step(), 1);
    EXPECT_EQ(icons[Screwdriver]->opacity(), 255);
    game.advance(1.05);
    EXPECT_NEAR(bonnet->position().x, 710.31f, 0.01f);
    EXPECT_NEAR(panel->position().x, -55, 0.01f);
}

TEST_F(EnginePopups, APopupWithoutTheHubUnderItStillClosesAndGoes) {
    engine::Ref<engine::Layer> stand = engine::Layer::create();
    level->parent()->addChild(stand);
    stand->addChild(engine::makeRef<Engine_PipeRepair>(), 150);
    game.advance(3.0);
    const Node* pipe = stand->children().front();
    std::vector<Vec2> slots;
    const Node* board = nullptr;
    for (const Node* c : pipe->children())
        if (pictureOf(c) == "EV_Popup.png")
            board = c;
    for (const Node* c : board->children())
        if (pictureOf(c).rfind("EV_PR_Part_", 0) == 0)
            slots.push_back(pipe->convertToNodeSpace(board->convertToWorldSpace(c->position())));
    std::vector<const Node*> parts;
    for (const Node* c : pipe->children())
        if (pictureOf(c).rfind("EV_PR_Part_", 0) == 0)
            parts.push_back(c);
    ASSERT_EQ(parts.size(), 4u);
    // The stand is not shrunk like the level: work in its own space.
    for (std::size_t i = 0; i < 4; ++i) {
        const Vec2 from = pipe->convertToWorldSpace(parts[i]->position());
        const Vec2 to = pipe->convertToWorldSpace(slots[i] - Vec2{0, 50});
        ASSERT_TRUE(game.drag(game.designToWindow(from), game.designToWindow(to), 8));
    }
    game.advance(3.1);
    EXPECT_TRUE(stand->children().empty());
    EXPECT_EQ(step(), 1) << "the hub beside it is left alone";
}

} // namespace
} // namespace car_engine_test
