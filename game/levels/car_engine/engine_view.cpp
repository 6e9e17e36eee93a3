/*
 * Lays out the engine scene and its tool panel, and gives a read-only picture of both through
 * face(). The layout comes first: bonnet with screws, three kinds of dirt, cap, wires, cracks,
 * lights and a set of parked arrows. The panel then starts off to the left with its icons locked,
 * slides in and calls setPanel(1) on arrival. Sprites are kept in vectors and tools in a
 * ToolPanel, so the order of creation here fixes the index by which each one is known.
 */
#include "levels/car_engine/engine_view.h"

#include "engine/actions/actions.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/director/director.h"
#include "toolkit/scene_helpers.h"

using namespace engine::actions;

engine::Ref<engine::Scene> EngineView::createScene() {
    return sceneHolding(create());
}

engine::Ref<EngineView> EngineView::create() {
    return engine::makeRef<EngineView>();
}

namespace {

// The result holds plain pointers and keeps nothing alive: it is good for as long as the sprites
// themselves are.
std::vector<const engine::Sprite*> viewOf(const std::vector<engine::Ref<engine::Sprite>>& sprites) {
    std::vector<const engine::Sprite*> out;
    for (const auto& s : sprites)
        out.push_back(s.get());
    return out;
}

} // namespace

EngineView::Face EngineView::face() const {
    Face f;
    f.frame = frameFace();
    f.step = step();
    f.secondPass = secondPass();
    f.bonnet = bonnet;
    f.screws = viewOf(bonnetScrews);
    f.hammerDirts = viewOf(hammerDirts);
    f.weldingDirts = viewOf(weldingDirts);
    f.brushDirts = viewOf(brushDirts);
    f.cap = waterCap;
    f.wires = viewOf(wires);
    f.cracks = viewOf(pipeCracks);
    f.lights = viewOf(headLights);
    f.panel = toolPanel;
    // Bounded by both sizes, so a call before the panel has been filled does not reach past the
    // tools.
    for (std::size_t i = 0; i < f.icons.size() && i < tools.size(); ++i) {
        f.icons[i] = tools.panelTool(i);
        f.hands[i] = tools.useTool(i);
    }
    f.arrows = viewOf(arrows);
    // Looked up by name on each call, so the answer follows the popup that is a child at that
    // moment.
    f.popup = childByName("popup");
    return f;
}

LevelFrame::Values EngineView::frameValues() const {
    Values v = valuesFromTable();
    v.background = "EV_Bg.png";
    return v;
}

void EngineView::buildContent() {
    createLayout();
    createPanel();
}

void EngineView::createLayout() {
    createSprite(this, "EV_Engine.png", winCenter(), 0, 1.0f, 1.0f);
    // At z-order 2 the bonnet covers the wires at 1 and the dirt, cracks and lights at 0.
    bonnet = createSprite(this, "EV_Bonet.png", {710.31f, 506.02f}, 2, 1.0f, 1.0f);
    // The screws sit in the bonnet's own space and ride along when it slides.
    for (const engine::Vec2 at : {engine::Vec2{184.43f, 257.4f},
                                  {79.64f, 206.86f},
                                  {159.64f, 174.94f},
                                  {80.77f, 131.06f},
                                  {212.6f, 100.47f}})
        bonnetScrews.emplace_back(createSprite(bonnet, "EV_BonetScroo_0.png", at, 0, 1.0f, 1.0f));

    for (const engine::Vec2 at : {engine::Vec2{259.61f, 535.27f}, {406.08f, 396.97f}, {728.34f, 392.98f}})
        hammerDirts.emplace_back(createSprite(this, "EV_HammerDirt.png", at, 0, 1.0f, 1.0f));
    const std::array<engine::Vec2, 3> welding{{{278.76f, 592.46f}, {593.13f, 611.08f}, {465.8f, 420.9f}}};
    for (int i = 0; i < 3; ++i)
        weldingDirts.emplace_back(createSprite(this, engine::formatString("EV_WeldingDirt_%d.png", i + 1),
                                               welding[i], 0, 1.0f, 1.0f));
    const std::array<engine::Vec2, 3> brush{{{332.85f, 275.95f}, {489.46f, 113.7f}, {890.59f, 391.65f}}};
    for (int i = 0; i < 3; ++i) {
        // One picture serves all three, turned by 0, 120 and 240 degrees so that they look
        // different.
        brushDirts.emplace_back(createSprite(this, "EV_BrushDirt.png", brush[i], 0, 1.0f, 1.0f));
        brushDirts.back()->setRotation(120.0f * static_cast<float>(i));
    }

    waterCap = createSprite(this, "EV_WaterCap.png", {250.59f, 435.53f}, 0, 1.0f, 1.0f);
    waterCap->setOpacity(0); // shown when the water step comes
    wires.emplace_back(createSprite(this, "EV_Wire_1_0.png", {683.27f, 539.26f}, 1, 1.0f, 1.0f));
    wires.emplace_back(createSprite(this, "EV_Wire_2_0.png", {714.82f, 487.4f}, 1, 1.0f, 1.0f));
    pipeCracks.emplace_back(createSprite(this, "EV_Pipe_Crack.png", {310.31f, 513.99f}, 0, 1.0f, 1.0f));
    pipeCracks.emplace_back(createSprite(this, "EV_Pipe_Crack.png", {713.69f, 516.65f}, 0, 1.0f, 1.0f));
    pipeCracks[1]->setFlippedX(true);
    headLights.emplace_back(createSprite(this, "EV_Light.png", {198.76f, 221.42f}, 0, 1.0f, 1.0f));
    headLights.emplace_back(createSprite(this, "EV_Light.png", {837.63f, 221.42f}, 0, 1.0f, 1.0f));
    headLights[1]->setFlippedX(true);
    for (engine::Sprite* light : headLights) {
        // A child's position counts from its parent's lower left corner, so half the size puts the
        // crack at the middle of the light.
        const engine::Size size = light->contentSize();
        engine::Sprite* crack =
            createSprite(light, "EV_Light_Crack.png", {size.width / 2, size.height / 2}, 0, 1.0f, 1.0f);
        // A hair of a turn, so the two cracks never look stamped from one mould.
        crack->setRotation(static_cast<float>(engine::randomC()) * 0x1p-31f);
    }

    // Five arrows are enough for one on each member of the largest group, the five screws.
    for (int i = 0; i < 5; ++i) {
        arrows.emplace_back(createSprite(this, "Arrow.png", kParkingPoint, 5, 1.0f, 1.0f));
        arrows.back()->setAnchorPoint({0.5f, 0.0f});
    }
}

void EngineView::createPanel() {
    const float h = winSize().height;
    toolPanel = createSprite(this, "Panel.png", {75 - wideOffset - 500, h / 2}, 5, 1.0f, 1.0f);
    // The panel waits 1 s and slides for 1 s, so setPanel(1) runs about 2 s after the build, with
    // the panel at rest.
    toolPanel->runAction(sequence({delay(1.0f), elasticOut(moveTo(1.0f, {75 - wideOffset, h / 2}), 1.0f),
                                   call([this] { setPanel(1); })}));
    toolPanel->setTag(0);

    // Icons are listed top-down, slots counted bottom-up: icon 0 lies over the top slot.
    const std::array<engine::Vec2, 5> icons{
        {{61.47f, 581.9f}, {60.35f, 455.9f}, {60.35f, 329.9f}, {53.58f, 217.1f}, {61.47f, 87.5f}}};
    const float panelMid = toolPanel->contentSize().width / 2;
    // Where an icon rests in the layer once the panel is in.
    const engine::Vec2 panelOrigin = engine::Vec2{75 - wideOffset, h / 2} - toolPanel->anchorPointInPoints();
    // The calls below address tools by index, so the list has to start empty for the first one
    // added to be tool 0.
    tools.clear();
    for (std::size_t i = 0; i < 5; ++i) {
        const int n = static_cast<int>(i) + 1;
        // The heights run 88, 210, 332, 454 and 576, so icon 0 at 581.9 lies over the button made
        // last, with i at 4, and icon 4 at 87.5 over the first.
        createSprite(toolPanel, "Panel_Button.png", {panelMid, 88.0f + 122.0f * static_cast<float>(i)}, 0,
                     1.0f, 1.0f);
        engine::Sprite* icon =
            createSprite(toolPanel, engine::formatString("EV_PanelTool_%d.png", n), icons[i], 2, 1.0f, 1.0f);
        icon->setOpacity(ToolPanel::IconLocked);
        // The resting place is worked out from the panel's final position because the panel still
        // stands 500 further left here; a place read from it now would be off by that much.
        tools.add(
            icon,
            createSprite(this, engine::formatString("EV_UseTool_%d.png", n), kParkingPoint, 10, 1.0f, 1.0f),
            panelOrigin + icons[i]);
    }
    // The screwdriver is held by its tip, the water can by its spout.
    useTool(0)->setAnchorPoint({0.43f, 0.91f});
    useTool(4)->setAnchorPoint({0.06f, 0.95f});

    // Behind the torch's nozzle.
    engine::Sprite* flame =
        createSprite(useTool(2), "EV_UseTool_3_Fire.png", {4.87f, 100.21f}, -1, 1.0f, 1.0f);
    // The anchor is the fixed point of the pulse below: the flame shrinks and grows around it and
    // so stays attached to the nozzle. As a child of the torch, it travels with it.
    flame->setAnchorPoint({0.927f, 0.629f});
    flame->runAction(repeatForever(sequence({scaleTo(0.1f, 0.9f), scaleTo(0.1f, 1.0f)})));
}
