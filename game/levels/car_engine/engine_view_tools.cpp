// The five hub tools at work: the screwdriver on the bonnet screws, hammer, torch and brush on
// their dirt, the water can on the cap; and a tool dropped where it does nothing.
#include "engine/actions/actions.h"
#include "engine/director/director.h"
#include "levels/car_engine/engine_view.h"
#include "toolkit/scene_helpers.h"

using namespace engine::actions;

namespace {

using SpriteList = std::vector<engine::Ref<engine::Sprite>>;

bool anyLeft(const SpriteList& targets) {
    for (const auto& t : targets)
        if (t->opacity() == 255)
            return true;
    return false;
}

// A taken spot starts at 254: the first strike or pass leaves 127, the second clears it.
bool wearDown(engine::Sprite* spot) {
    if (spot->opacity() > 199) {
        spot->setOpacity(static_cast<std::uint8_t>(spot->opacity() - 127));
        return false;
    }
    spot->setOpacity(0);
    return true;
}

} // namespace

engine::Ref<engine::Action> EngineView::returnTool(int k) const {
    // Back to the icon as it stands now, then off screen.
    return tools.flyHome(inLayer(panelTool(k)));
}

void EngineView::takeTarget(engine::Sprite* target) {
    tools.letGo(); // the tool works on its own: later moves and the touch's end do nothing
    toolPanel->runAction(delay(1.5f));
    hideIndication();
    target->setOpacity(254);
}

void EngineView::hitScrews() {
    engine::Sprite* driver = useTool(0);
    driver->setPosition(touchPoint + engine::Vec2{0, 200});
    for (int i = 0; i < 5; ++i) {
        engine::Sprite* screw = bonnetScrews[static_cast<std::size_t>(i)];
        if (screw->opacity() != 255 || screwInLayer(i).distance(driver->position()) >= 15)
            continue;
        playSFX("screw pull from tyre.mp3");
        const bool back = secondPass();
        takeTarget(screw);
        const engine::Vec2 t = screwInLayer(i);
        driver->setPosition(back ? t + engine::Vec2{-3, 6} : t);
        driver->runAction(sequence({rotateBy(1.0f, back ? -360.0f : 360.0f),
                                    call([this, i, back] { turnScrew(i, back); }), returnTool(0)}));
        tools.showIconAfter(0, 1.4f);
        finishStepIfDone(0);
        return;
    }
}

void EngineView::turnScrew(int i, bool back) {
    engine::Sprite* screw = bonnetScrews[static_cast<std::size_t>(i)];
    setParticle(this, screwInLayer(i), false);
    // Out by a thread on the first pass, back in on the second.
    screw->setPosition(screw->position() + (back ? engine::Vec2{15, -15} : engine::Vec2{-15, 15}));
    screw->setTexture(back ? "EV_BonetScroo_0.png" : "EV_BonetScroo_1.png");
}

void EngineView::hitDirt(const SpriteList& spots, engine::Vec2 probe) {
    const int k = tools.selectedTool();
    engine::Sprite* tool = useTool(k);
    for (engine::Sprite* spot : spots) {
        if (spot->opacity() != 255 || !spot->boundingBox().contains(tool->position() + probe))
            continue;
        if (k == 3)
            loopSound.start("painting sound.mp3");
        takeTarget(spot);
        const engine::Vec2 t = spot->position();
        if (k == 1) {
            tool->setPosition(t + engine::Vec2{65, 50});
            const auto strike = call([this, spot] {
                playSFX("hammer.mp3");
                if (wearDown(spot))
                    setParticle(this, spot->position(), false);
            });
            tool->runAction(sequence(
                {repeat(sequence({rotateBy(0.1f, -40), strike, rotateTo(0.4f, 0)}), 2), returnTool(k)}));
        } else {
            // Torch and brush: two strokes across the spot.
            const engine::Vec2 p = t + (k == 2 ? engine::Vec2{90, -42} : engine::Vec2{35, -80});
            tool->setPosition(p);
            const auto pass = call([this, spot] {
                if (spot->opacity() > 199) {
                    wearDown(spot);
                    return;
                }
                loopSound.stop();
                spot->setOpacity(0);
                setParticle(this, spot->position(), false);
            });
            tool->runAction(
                sequence({repeat(sequence({moveTo(0.5f, p + engine::Vec2{50, 0}), pass, place(p)}), 2),
                          returnTool(k)}));
        }
        tools.showIconAfter(static_cast<std::size_t>(k), 1.4f);
        finishStepIfDone(k);
        return;
    }
}

void EngineView::hitWaterCap() {
    engine::Sprite* can = useTool(4);
    can->setPosition(touchPoint + engine::Vec2{-100, 130});
    if (!waterCap->boundingBox().contains(can->position()))
        return;
    tools.letGo();
    loopSound.start("Fuel_Filling.mp3");
    toolPanel->runAction(delay(1.5f));
    waterCap->runAction(sequence({delay(1.2f), fadeOut(0)}));
    hideIndication();
    pourWater();
}

void EngineView::pourWater() {
    const engine::Vec2 cap = waterCap->position();
    engine::Sprite* splash =
        createSprite(this, "EV_UseTool_5_Water_1.png", cap + engine::Vec2{4, -16}, 0, 1.0f, 1.0f);
    splash->runAction(sequence({animate({"EV_UseTool_5_Water_1.png", "EV_UseTool_5_Water_2.png"}, 0.1f, 4),
                                call([this] { loopSound.stop(); }), removeSelf()}));
    engine::Sprite* can = useTool(4);
    can->setPosition(cap + engine::Vec2{5, 0});
    can->runAction(sequence({rotateBy(0.9f, -90), rotateTo(0.1f, 0), returnTool(4)}));
    tools.showIconAfter(4, 1.4f);
    panelTool(4)->runAction(sequence({delay(1.4f), call([this] { setPanel(6); })}));
}

void EngineView::dropTool() {
    loopSound.stop(); // the torch's flame goes out
    hideIndication();
    toolPanel->runAction(delay(0.5f));
    tools.giveBackTo(inLayer(panelTool(tools.selectedTool())));
}

void EngineView::finishStepIfDone(int k) {
    const SpriteList& targets = *targetsOf(k + 1);
    if (anyLeft(targets))
        return;
    engine::Sprite* icon = panelTool(k);
    const auto thenStep = [this, icon](int next) {
        icon->runAction(sequence({delay(1.5f), call([this, next] { setPanel(next); })}));
    };
    if (k != 0) {
        thenStep(k + 2);
        return;
    }
    if (secondPass()) {
        toolPanel->runAction(elasticIn(moveTo(1.0f, {75 - wideOffset - 500, winSize().height / 2}), 1.0f));
        thenStep(9);
        return;
    }
    // All five out: they stand ready for the way back, and the bonnet lifts off to the right.
    for (engine::Sprite* screw : bonnetScrews)
        screw->setOpacity(255);
    bonnet->runAction(
        sequence({delay(1.2f), call([this] { panelTool(0)->setTag(10); }), moveBy(1.0f, {1000, 0})}));
    thenStep(2);
}
