/*
 * Builds the tyre level's nodes and puts the close-up back to its starting state. buildContent
 * lays out the car, the tool panel and the close-up, and the touch code then moves, fades and
 * scales those same sprites. The close-up is built once and serves both wheels: finishWheel closes
 * it and calls ResetTyreLayer, so whatever the tools change on a hole must be undone before the
 * next wheel opens. Index 0 is the front (left) wheel, while activeWheel counts from 1.
 */
#include "levels/tyre/tyre_repair.h"

#include "engine/actions/actions.h"
#include "toolkit/scene_helpers.h"

using namespace engine::actions;

namespace {

struct ToolPictures {
    const char* panel;
    const char* hand;
};

// The index here is the tool's number throughout the level: showCloseUpHint slides in 0, createCar
// dresses the cream tube as 3, and finishWheel slides out 10. Reordering rows means changing those
// numbers and slotPositions too.
constexpr std::array<ToolPictures, 11> kTools{{
    {"TR_PanelTool1.png", "TR_UseTool1.png"},   // screw puller
    {"TR_PanelTool2.png", "TR_UseTool2_1.png"}, // water tool
    {"TR_PanelTool3.png", "TR_UseTool3.png"},   // towel
    {"TR_PanelTool4.png", "TR_UseTool4.png"},   // cream tube
    {"TR_PanelTool5.png", "TR_PanelTool5.png"}, // six plugs
    {"TR_PanelTool5.png", "TR_PanelTool5.png"},
    {"TR_PanelTool5.png", "TR_PanelTool5.png"},
    {"TR_PanelTool5.png", "TR_PanelTool5.png"},
    {"TR_PanelTool5.png", "TR_PanelTool5.png"},
    {"TR_PanelTool5.png", "TR_PanelTool5.png"},
    {"TR_PanelTool6.png", "TR_UseTool6.png"}, // finishing tool
}};

// The jump has no displacement, so the arrow hops 25 points and lands where it began, once a
// second.
void jumpForever(engine::Node* arrow) {
    if (arrow)
        arrow->runAction(repeatForever(jumpBy(1.0f, {0, 0}, 25, 1)));
}

} // namespace

engine::Ref<engine::Scene> TyreRepair::createScene() {
    return sceneHolding(engine::makeRef<TyreRepair>());
}

LevelFrame::Values TyreRepair::frameValues() const {
    Values s = valuesFromTable();
    s.background = "TR_BG.png";
    s.blackBg = true;
    s.settingOnLeft = true;
    s.panelBeforeAnalytics = false;
    return s;
}

// Needs buildContent to have run, because the wheels are dereferenced below. The pointers are only
// lent: the nodes stay owned by the level.
TyreRepair::Face TyreRepair::face() const {
    Face f;
    f.frame = frameFace();
    f.car = carSprite;
    f.closeUp = tyreLayer;
    f.scroll = tyreScroll;
    for (std::size_t k = 0; k < 2; ++k) {
        f.wheels[k] = wheelSprites[k];
        // Mending is read from the picture, which finishWheel swaps to this same file name; the
        // two must stay equal.
        f.repaired[k] = wheelSprites[k]->pictureFile() == "CW_Tyre.png";
        f.wheelArrows[k] = wheelArrows[k];
        f.holes[k] = holeSprites[k];
        f.screws[k] = screwSprites[k];
        f.creams[k] = creamSprites[k];
        f.plugs[k] = plugSprites[k];
        f.holeArrows[k] = holeArrows[k];
        f.waterBars[k] = waterBars[k];
    }
    for (std::size_t i = 0; i < f.icons.size() && i < tools.size(); ++i) {
        f.icons[i] = tools.panelTool(i);
        f.hands[i] = tools.useTool(i);
    }
    for (std::size_t i = 0; i < f.extras.size() && i < panelExtras.size(); ++i)
        f.extras[i] = panelExtras[i].get();
    return f;
}

// createCar must come first, as it creates the arrows placed here.
void TyreRepair::buildContent() {
    createCar();
    CreateTyreScroll();
    wheelArrows[0]->setPosition(317, 354);
    wheelArrows[1]->setPosition(842, 354);
    // finishWheel adds one per mended wheel and ends the level when the tag reaches 2.
    setTag(0); // finished wheels
}

void TyreRepair::createCar() {
    const engine::Vec2 carPos{582, 358};
    carSprite = createSprite(this, "CW_Car.png", carPos, 0, 1.0f, 1.0f);
    wheelSprites[0] = createSprite(this, "CW_TyreWithPuncture.png", carPos, 0, 1.0f, 1.0f);
    wheelSprites[0]->setPosition(333, 237);
    wheelSprites[1] = createSprite(this, "CW_TyreWithPuncture.png", carPos, 0, 1.0f, 1.0f);
    wheelSprites[1]->setPosition(861, 233);
    for (std::size_t n = 0; n < wheelSprites.size(); ++n) {
        // The overlay is a child of the wheel, so its centre is given in the wheel's own
        // coordinates.
        const engine::Size size = wheelSprites[n]->contentSize();
        flatOverlays[n] = createSprite(wheelSprites[n], "TR_FlatWheel.png", {size.width / 2, size.height / 2},
                                       1, 1.0f, 1.0f);
    }
    createSprite(this, "CW_Dirt.png", carPos, 0, 1.0f, 1.0f);
    for (auto& arrow : wheelArrows) {
        arrow = createSprite(this, "ArrowIndication.png", kParkingPoint, 0, 1.0f, 1.0f);
        jumpForever(arrow);
    }

    const float h = winSize().height;
    // One slot per row of kTools, in the same order. The plugs, 4 to 9, are spread out because
    // they show together; the other tools share one slot, as their turns differ.
    const std::array<engine::Vec2, 11> slotPositions{{{208, h / 2},
                                                      {208, h / 2},
                                                      {208, h / 2},
                                                      {208, h / 2},
                                                      {208, h / 2},
                                                      {166, 427},
                                                      {237, 436},
                                                      {259, 373},
                                                      {210, 325},
                                                      {156, 365},
                                                      {208, h / 2}}};
    extraPositions = {{{208, h / 2}, {208, h / 2}}};
    const std::array<const char*, 2> extras{"TR_WaterBowl.png", "TR_Tray.png"};

    tools.clear();
    panelExtras.clear();
    for (std::size_t i = 0; i < kTools.size(); ++i) {
        const engine::Vec2 home = slotPositions[i];
        // The icon starts 1000 points left of home, for example at 208 - 1000 = -792, and a move
        // of +1000 brings it exactly to its slot. The hand picture, at z 10, draws above the icons
        // at 8.
        tools.add(createSprite(this, kTools[i].panel, {home.x - 1000, home.y}, 8, 1.0f, 1.0f),
                  createSprite(this, kTools[i].hand, kParkingPoint, 10, 1.0f, 1.0f), home);
        // Only the first two passes add an extra. At z 7 they lie beneath the icons, so the plugs
        // show on top of the tray.
        if (i < extras.size()) {
            const engine::Vec2 extraHome = extraPositions[i];
            panelExtras.emplace_back(
                createSprite(this, extras[i], {extraHome.x - 1000, extraHome.y}, 7, 1.0f, 1.0f));
        }
    }

    engine::Sprite* tube = tools.useTool(3);
    // The cap and the cream are children of the tube, so they turn and travel with it.
    tube->setRotation(180);
    const engine::Size tubeSize = tube->contentSize();
    tubeCap = createSprite(tube, "TR_Cap.png", {tubeSize.width / 2, tubeSize.height / 2}, 0, 1.0f, 1.0f);
    tubeCream = createSprite(tube, "TR_BlueTube.png", {tubeSize.width / 2 - 90, tubeSize.height / 2 - 40}, 0,
                             1.0f, 1.0f);
    // Scaling works from the anchor, so the cream grows out of its right edge as seen in the
    // tube's unrotated coordinates.
    tubeCream->setAnchorPoint({1.0f, 0.8f});
    tubeCream->setScale(0);
}

void TyreRepair::CreateTyreScroll() {
    const engine::Size win = winSize();
    engine::Ref<engine::Layer> closeUp = engine::Layer::create();
    addChild(closeUp, 0);
    tyreLayer = closeUp;
    // Scale 0 means closed: levelTouchBegan reads it to decide between tapping a wheel and picking
    // up a tool.
    tyreLayer->setScale(0);

    if (auto black = engine::LayerColor::create(engine::Color4{0, 0, 0, 255}, win.width * 1.27f, win.height))
        tyreLayer->addChild(black);

    // The local reference keeps the layer alive during setup, since container is a bare pointer.
    engine::Ref<engine::Layer> content = engine::Layer::create();
    container = content;
    tyreSprite = createSprite(container, "TR_Tyre.png", {2, 305}, 0, 1.0f, 1.0f);
    for (int k = 0; k < 2; ++k) {
        holeSprites[k] = createSprite(container, "TR_HoleDark.png", {}, 0, 1.0f, 1.0f);
        screwSprites[k] = createSprite(container, "TR_ScrewAnimation1.png", {}, 0, 1.0f, 1.0f);
        creamSprites[k] = createSprite(container, "TR_Cream1.png", {}, 0, 1.0f, 1.0f);
        plugSprites[k] = createSprite(container, "TR_PanelTool5.png", {}, 0, 1.0f, 1.0f);
        holeArrows[k] = createSprite(container, "ArrowIndication.png", kParkingPoint, 1, 1.0f, 1.0f);
        jumpForever(holeArrows[k]);
        engine::Ref<engine::ProgressTimer> bar =
            engine::ProgressTimer::create(engine::Sprite::create("TR_waterPart.png"));
        // With the midpoint at the left and change along x only, the bar fills from left to right;
        // 0 percent shows nothing.
        bar->setType(engine::ProgressTimer::Type::Bar);
        bar->setMidpoint({0, 1});
        bar->setBarChangeRate({1, 0});
        bar->setPercentage(0);
        container->addChild(bar, 0);
        waterBars[k] = bar;
        creamSprites[k]->setScale(0);
        plugSprites[k]->setOpacity(0);
    }
    // Positions are in the container's coordinates, so everything scrolls with the tyre. Hole 1 at
    // (-30, 581) puts its screw at (-60, 569) and its arrow at (-30, 651).
    const std::array<engine::Vec2, 2> holes{{{0, 401}, {-30, 581}}};
    for (int k = 0; k < 2; ++k) {
        holeSprites[k]->setPosition(holes[k]);
        waterBars[k]->setPosition(-37, holes[k].y);
        screwSprites[k]->setPosition(holes[k] + engine::Vec2{-30, -12});
        creamSprites[k]->setPosition(holes[k]);
        plugSprites[k]->setPosition(holes[k]);
        holeArrows[k]->setPosition(holes[k] + engine::Vec2{0, 70});
    }

    engine::Ref<engine::ScrollView> scroll = engine::ScrollView::create({250, win.height - 260}, container);
    tyreScroll = scroll;
    tyreScroll->setPosition(530, 150);
    tyreScroll->setDirection(engine::ScrollView::Direction::Vertical);
    tyreScroll->setContentSize({250, 680});
    tyreLayer->addChild(tyreScroll);
    // Set last, so that nothing the scroll view does while being set up moves it.
    container->setPosition(123, 96.1f);

    scrollFrame = createSprite(tyreLayer, "TR_ScrollBG.png", {win.width / 2, win.height / 2}, 0, 1.0f, 1.0f);
}

void TyreRepair::ResetTyreLayer() {
    // lockScrollWhenDown switched scrolling off for the last wheel. The new y of 0 is above its
    // -160 limit, so the window does not lock again at once.
    tyreScroll->setScrollingEnabled(true);
    container->setPosition(120, 0);
    for (int k = 0; k < 2; ++k) {
        screwSprites[k]->setTag(-1);
        holeSprites[k]->setTexture("TR_HoleDark.png");
        screwSprites[k]->setTexture("TR_ScrewAnimation1.png");
        waterBars[k]->setPercentage(0);
        waterBars[k]->setOpacity(255);
        holeSprites[k]->setOpacity(255);
        creamSprites[k]->setScale(0);
        screwSprites[k]->setOpacity(255);
        // Same offset from the hole as in CreateTyreScroll; change both together.
        screwSprites[k]->setPosition(holeSprites[k]->position() + engine::Vec2{-30, -12});
    }
    tools.resetIcons({-1000, 0});
    for (std::size_t i = 0; i < panelExtras.size(); ++i) {
        // A slide still running would carry the extra away from the place set below.
        panelExtras[i]->stopAllActions();
        panelExtras[i]->setOpacity(255);
        panelExtras[i]->setPosition(extraPositions[i] + engine::Vec2{-1000, 0});
    }
}
