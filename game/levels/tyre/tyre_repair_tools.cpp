// The six tool steps on a hole: the hit rule, each tool's work and its completion.
#include "engine/actions/actions.h"
#include "levels/tyre/tyre_repair.h"
#include "toolkit/scene_helpers.h"

using namespace engine::actions;

namespace {

// Progress actions end on 100, but a bar is full for play once it is within a hair of it.
bool isFull(const engine::ProgressTimer* bar) {
    return bar->percentage() >= 99.999f;
}

} // namespace

// The move is relative, so slides add up: an item brought in by 1000 must leave by exactly -1000,
// once, or it ends up away from its place.
void TyreRepair::slide(engine::Node* node, float dx, float seconds) {
    node->runAction(moveBy(seconds, {dx, 0}));
}

// Goes through world space so that points under differently moved or scaled parents become
// comparable and can place a tool.
engine::Vec2 TyreRepair::centreInLevel(const engine::Node* node) const {
    const engine::Size size = node->contentSize();
    return convertToNodeSpace(node->convertToWorldSpace({size.width / 2, size.height / 2}));
}

// Tools are numbered by panel slot: 0 to 3 aim at the screw, the water bar and the hole, and the
// rest at the plug.
engine::Node* TyreRepair::hitPointSprite(int tool, int k) const {
    switch (tool) {
    case 0:
        return screwSprites[k];
    case 1:
        return waterBars[k];
    case 2:
    case 3:
        return holeSprites[k];
    default:
        return plugSprites[k];
    }
}

// The sprites themselves record the progress: a tag, a fill level, an opacity or a scale tells
// whether hole k still wants the tool. Earlier steps are not checked here; their order comes from
// the completions, which slide the next tool in only when both holes are through.
// showIndicationOnBegin asks the same question to choose its arrows.
bool TyreRepair::holeNeedsTool(int tool, int k) const {
    switch (tool) {
    case 0:
        return screwSprites[k]->tag() != 2;
    case 1:
        return !isFull(waterBars[k]);
    case 2:
        return waterBars[k]->opacity() == 255;
    case 3:
        return creamSprites[k]->scaleX() == 0;
    case 10:
        return plugSprites[k]->opacity() == 255;
    default:
        return tool >= 4 && tool <= 9 && plugSprites[k]->opacity() == 0;
    }
}

engine::Vec2 TyreRepair::hitPoint(int tool, int k) const {
    return centreInLevel(hitPointSprite(tool, k));
}

void TyreRepair::useToolOnHoles() {
    const int tool = tools.selectedTool();
    engine::Sprite* hand = tools.inHand();
    if (tool == 1 || tool == 2)
        hand->setRotation(0);
    // Only a finger inside the window works on the tyre.
    if (!tyreScroll->boundingBox().contains(touchPoint))
        return;
    // The first hole that lies under the hand and still wants the tool gets the work; the return
    // below keeps one movement from starting both.
    for (int k = 0; k < 2; ++k) {
        const engine::Vec2 p = hitPoint(tool, k);
        if (!hand->boundingBox().contains(p) || !holeNeedsTool(tool, k))
            continue;
        for (auto* arrow : holeArrows)
            arrow->setOpacity(0);
        switch (tool) {
        case 0:
            pullScrew(k, p);
            break;
        case 1:
            pourWater(k, p);
            break;
        case 2:
            wipeWater(k, p);
            break;
        case 3:
            applyCream(k, p);
            break;
        case 10:
            finishHole(k, p);
            break;
        // Only the plugs, 4 to 9, get here: holeNeedsTool has refused every number it does not
        // know.
        default:
            putPlug(k);
            break;
        }
        return;
    }
}

void TyreRepair::pullScrew(int k, engine::Vec2 p) {
    playSFX("screw pull from tyre.mp3");
    // Tagged before the animation rather than after it, so holeNeedsTool refuses this hole at
    // once.
    screwSprites[k]->setTag(2);
    engine::Sprite* tool = tools.useTool(0);
    tool->setPosition(p + engine::Vec2{-60, -120});
    tool->runAction(sequence({animate({"TR_UseTool1_2.png", "TR_UseTool1.png"}, 0.1f, 2),
                              moveBy(0.2f, {-20, 0}), call([this, k] { completeScrew(k); })}));
    // The screw falls and fades by its own action, so its end does not depend on the tool, whose
    // sequence calls the completion.
    screwSprites[k]->runAction(
        sequence({animate({"TR_ScrewAnimation2.png", "TR_ScrewAnimation3.png"}, 0.1f, 1),
                  spawn({fadeOut(1.0f), moveBy(1.0f, {0, -100})})}));
    HoldTouchOFF(2.1f);
}

void TyreRepair::pourWater(int k, engine::Vec2 p) {
    engine::Sprite* tool = tools.useTool(1);
    tool->setPosition(p + engine::Vec2{50, 0});
    tool->runAction(sequence({rotateTo(0.1f, -90), call([] { playSFX("painting sound.mp3"); }),
                              moveBy(1.0f, {60, 0}), rotateTo(0.1f, 0)}));
    // The bar ends the step, not the tool: completeWater comes after 1.0 s, while the tool's
    // sequence would last 0.1 + 1.0 + 0.1 = 1.2 s.
    waterBars[k]->runAction(sequence({progressTo(1.0f, 100), call([this, k] { completeWater(k); })}));
    HoldTouchOFF(2.3f);
}

void TyreRepair::wipeWater(int k, engine::Vec2 p) {
    engine::Sprite* tool = tools.useTool(2);
    tool->setPosition(p + engine::Vec2{0, -30});
    std::vector<engine::Ref<engine::Action>> rub{rotateTo(0.1f, -15), call([] { playSFX("Towel Rub.mp3"); })};
    // Each value is a step from the last position, not a target: the offsets run -40, -40, 0, -40,
    // -40, 0, so the zeros are rests of 0.2 s and the tool ends at the height where it began.
    for (const float dy : {-40.0f, 0.0f, 40.0f, -40.0f, 0.0f, 40.0f})
        rub.push_back(moveBy(0.2f, {0, dy}));
    rub.push_back(rotateTo(0.1f, 0));
    tool->runAction(sequence(std::move(rub)));
    // The fade is also the record: below 255 the hole no longer wants the towel, and 0 is what
    // completeTowel looks for.
    waterBars[k]->runAction(sequence({fadeOut(1.0f), call([this, k] { completeTowel(k); })}));
    HoldTouchOFF(2.1f);
}

// The hole's 1.0 s fade ends the step, and the cream has to fit inside it: full size at 0.7 s,
// second texture at 0.5 + 0.2 + 0.2 = 0.9 s. A longer cream sequence would still be running when
// completeCream is called.
void TyreRepair::applyCream(int k, engine::Vec2 p) {
    engine::Sprite* cream = creamSprites[k];
    cream->runAction(sequence({delay(0.5f), scaleTo(0.2f, 1.0f), delay(0.2f),
                               call([cream] { cream->setTexture("TR_Cream2.png"); })}));
    tubeCream->runAction(sequence({delay(0.2f), scaleTo(0.2f, 1.0f), delay(0.2f), scaleTo(0.05f, 0)}));
    // completeCream moves the cap back by the same 100; change both together.
    tubeCap->runAction(moveBy(0.3f, {100, 0}));
    engine::Sprite* tool = tools.useTool(3);
    tool->setPosition(p + engine::Vec2{120, 50});
    tool->runAction(
        sequence({rotateTo(0.1f, 0), call([] { playSFX("cream_tyre.mp3"); }), rotateTo(0.1f, 0)}));
    holeSprites[k]->runAction(sequence({fadeOut(1.0f), call([this, k] { completeCream(k); })}));
    HoldTouchOFF(2.3f);
}

void TyreRepair::putPlug(int k) {
    playSFX("black part put on tyre.mp3");
    // The plug's opacity is its state as well as its look: 255 closes the hole to tools 4 to 9 and
    // opens it to tool 10.
    plugSprites[k]->setOpacity(255);
    setParticle(this, tools.inHand()->position(), false);
    // No toolTouchEnd: the icon stays transparent, the plug is used up.
    tools.useUp();
    if (plugSprites[0]->opacity() != 255 || plugSprites[1]->opacity() != 255)
        return;
    // All six plug slots leave together, the used ones included.
    for (std::size_t i = 4; i <= 9; ++i)
        slide(tools.panelTool(i), -1000, 1.0f);
    slide(panelExtras[1], -1000, 0.2f);
    slide(tools.panelTool(10), 1000, 1.0f);
}

void TyreRepair::finishHole(int k, engine::Vec2 p) {
    holeSprites[k]->setOpacity(0);
    // finishWheel needs a scale of exactly 0. The shrink takes 0.5 s and the completion comes
    // after 3.6 s, so it is over by then.
    creamSprites[k]->runAction(scaleTo(0.5f, 0));
    engine::Sprite* tool = tools.useTool(10);
    tool->setPosition(p + engine::Vec2{0, -120});
    loopSound.start("painting sound.mp3");
    tool->runAction(animate({"TR_UseTool6_1.png", "TR_UseTool6.png"}, 0.2f, 5));
    plugSprites[k]->runAction(fadeOut(2.0f));
    // One rub lasts 0.9 s and returns to its start, so four take 3.6 s without drifting, within
    // the 4.0 s touch hold.
    auto rub = sequence({moveBy(0.3f, {0, -40}), moveBy(0.3f, {0, 0}), moveBy(0.3f, {0, 40})});
    tool->runAction(sequence({repeat(rub, 4), call([this, k] { completeFinish(k); })}));
    // Touches stay off until the completion has run (it switches them back on): a finger lifted
    // before it would stop the tool's actions, and the hole would never be finished. The later
    // switch-on is only a safety net.
    HoldTouchOFF(4.0f);
}

void TyreRepair::completeScrew(int k) {
    setParticle(this, centreInLevel(screwSprites[k]), false);
    holeSprites[k]->setTexture("TR_HoleLight.png");
    toolTouchEnd();
    // The watering tool and its extra item come in only after the second screw; after the first,
    // the screw puller stays for the other hole.
    if (screwSprites[0]->tag() == 2 && screwSprites[1]->tag() == 2) {
        slide(tools.panelTool(0), -1000, 0.2f);
        slide(tools.panelTool(1), 1000, 0.2f);
        slide(panelExtras[0], 1000, 0.2f);
    }
}

void TyreRepair::completeWater(int k) {
    setParticle(this, centreInLevel(waterBars[k]), false);
    toolTouchEnd();
    if (isFull(waterBars[0]) && isFull(waterBars[1])) {
        slide(tools.panelTool(1), -1000, 0.2f);
        slide(tools.panelTool(2), 1000, 0.2f);
        slide(panelExtras[0], -1000, 0.2f);
    }
}

void TyreRepair::completeTowel(int k) {
    setParticle(this, centreInLevel(waterBars[k]), false);
    toolTouchEnd();
    if (waterBars[0]->opacity() == 0 && waterBars[1]->opacity() == 0) {
        slide(tools.panelTool(2), -1000, 0.2f);
        slide(tools.panelTool(3), 1000, 0.2f);
    }
}

void TyreRepair::completeCream(int k) {
    // Undoes what applyCream did to the tube, so the second hole starts alike: the next use turns
    // it from 180 to 0 again.
    tools.useTool(3)->setRotation(180);
    tubeCap->runAction(moveBy(0.05f, {-100, 0}));
    tubeCream->setScale(0);
    setParticle(this, centreInLevel(waterBars[k]), false);
    toolTouchEnd();
    // applyCream faded the holes, so two opacities of 0 mean both are creamed and the plugs may
    // come in.
    if (holeSprites[0]->opacity() == 0 && holeSprites[1]->opacity() == 0) {
        slide(tools.panelTool(3), -1000, 0.2f);
        for (std::size_t i = 4; i <= 9; ++i)
            slide(tools.panelTool(i), 1000, 1.0f);
        slide(panelExtras[1], 1000, 0.2f);
    }
}

void TyreRepair::completeFinish(int k) {
    loopSound.stop();
    StopSFX();
    playSFX("");
    setParticle(this, centreInLevel(plugSprites[k]), false);
    // The tool goes back before finishWheel, which may slide its icon out and close the close-up.
    // finishWheel returns early while the other hole still has cream, and touch is then switched
    // on again for that hole.
    toolTouchEnd();
    finishWheel();
    EnableTouch();
}
