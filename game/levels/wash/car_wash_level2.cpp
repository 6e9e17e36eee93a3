/*
 * Builds the car wash level's scenery and tool panel, leaving the washing itself to the touch and
 * tool methods. buildContent() empties the tool list, then createAll() lays down the car, its
 * dirt, the foam, the spots and the soap particles, and createPanel() adds the slots, icons and
 * in-hand tools. The sprites start in their unwashed state, and the later steps change their
 * opacity, texture and tag. face() hands the same sprites out for reading.
 */
#include "levels/wash/car_wash_level2.h"

#include <algorithm>

#include "engine/actions/actions.h"
#include "engine/base/log.h"
#include "toolkit/scene_helpers.h"

using namespace engine::actions;

namespace {

// Where the 34 wash spots sit on the body, in the order every tool tests them.
constexpr std::array<engine::Vec2, 34> kSpotHomes{{
    {204, 243}, {195, 292}, {243, 347}, {332, 370}, {410, 402}, {472, 436}, {542, 457},
    {619, 474}, {699, 466}, {771, 447}, {840, 407}, {897, 350}, {944, 281}, {968, 252},
    {253, 307}, {301, 359}, {391, 340}, {444, 274}, {446, 249}, {745, 251}, {775, 320},
    {812, 359}, {479, 345}, {535, 400}, {603, 396}, {678, 394}, {735, 369}, {536, 278},
    {571, 332}, {646, 319}, {695, 290}, {525, 243}, {604, 242}, {688, 239},
}};

} // namespace

engine::Ref<engine::Scene> CarWashLevel2::createScene() {
    return sceneHolding(engine::makeRef<CarWashLevel2>());
}

// The pointers in a Face own nothing, so it must not outlive the level. Before buildContent() has
// run they are still null.
CarWashLevel2::Face CarWashLevel2::face() const {
    Face f;
    f.frame = frameFace();
    f.car = carSprite;
    std::copy(tyreSprites.begin(), tyreSprites.end(), f.tyres.begin());
    std::copy(dirtSpots.begin(), dirtSpots.end(), f.dirt.begin());
    f.overlay = dirtOverlay;
    f.foam = purpleFoam;
    for (const auto& spot : washSpots)
        f.spots.push_back(spot.get());
    f.soap = soapParticles;
    // Bounded by tools.size() as well, so with no tools added yet the icons and hands stay null
    // instead of being read out of range.
    for (std::size_t i = 0; i < f.icons.size() && i < tools.size(); ++i) {
        f.icons[i] = tools.panelTool(i);
        f.hands[i] = tools.useTool(i);
    }
    std::copy(slotBacks.begin(), slotBacks.end(), f.slotBacks.begin());
    f.panel = panelLayer;
    f.panelBack = panelBack;
    return f;
}

LevelFrame::Values CarWashLevel2::frameValues() const {
    Values v = valuesFromTable();
    v.background = "CW_Bg.png";
    return v;
}

void CarWashLevel2::buildContent() {
    // This has to come before createPanel(): the tool methods address tools by fixed index, so the
    // six must be added from 0 upwards.
    tools.clear(); // no tool in the hand
    createAll();
    createPanel();
}

void CarWashLevel2::createAll() {
    // The overlay and the foam share this centre with the car, which keeps the three pictures
    // aligned.
    const engine::Vec2 carPos{582, 358};
    carSprite = createSprite(this, "CW_Car.png", carPos, 0, 1.0f, 1.0f);
    tyreSprites[0] = createSprite(this, "CW_TyreWithPuncture.png", carPos, 0, 1.0f, 1.0f);
    tyreSprites[0]->setPosition(333, 237);
    tyreSprites[1] = createSprite(this, "CW_TyreWithPuncture.png", carPos, 0, 1.0f, 1.0f);
    tyreSprites[1]->setPosition(861, 233);

    const std::array<engine::Vec2, 4> dirtAt{{{615, 299}, {582, 435}, {583, 355}, {594, 291}}};
    for (std::size_t i = 0; i < dirtSpots.size(); ++i)
        dirtSpots[i] = createSprite(this, engine::formatString("CW_Dirt_0%d.png", static_cast<int>(i) + 1),
                                    dirtAt[i], 0, 1.0f, 1.0f);
    dirtOverlay = createSprite(this, "CW_Dirt.png", carPos, 0, 1.0f, 1.0f);
    purpleFoam = createSprite(this, "CW_PurpleFoam.png", carPos, 0, 1.0f, 1.0f);
    // Fully transparent until soapComplete() shows it.
    purpleFoam->setOpacity(0);

    // Index k means the same spot in both lists. The drip moves a sprite off its place, and
    // wetSpot() and soapMoved() use the stored home to put it back.
    washSpotPositions = kSpotHomes;
    washSpots.clear();
    for (const engine::Vec2 home : washSpotPositions) {
        engine::Sprite* spot = createSprite(this, "CW_Bubble.png", home, 2, 1.0f, 1.0f);
        washSpots.emplace_back(spot);
        spot->setOpacity(0);
    }

    engine::Ref<engine::ParticleSystem> soap = engine::ParticleSystem::create("soapBubbles.plist");
    addChild(soap, 10);
    soapParticles = soap;
    soapParticles->stopSystem(); // the bubbles come with the brush
}

void CarWashLevel2::createPanel() {
    const float w = wideOffset;
    engine::Ref<engine::Layer> panel = engine::Layer::create();
    addChild(panel);
    panelLayer = panel;
    panelLayer->setPosition(0, 0);
    // Run no other action on this sprite: towelMoved() takes a running one to mean that the rub
    // sound was played a moment ago, and stays silent.
    panelBack = createSprite(panelLayer, "CW_Panel.png", {10 - w, winSize().height * 0.5f}, 0, 1.0f, 1.0f);
    panelBack->setAnchorPoint({0, 0.5f});

    // Slots go down the panel 100 points apart, from y 635 for the shower to 635 - 500 = 135 for
    // the dryer.
    for (std::size_t i = 0; i < slotPositions.size(); ++i)
        slotPositions[i] = {73 - w, 635 - 100.0f * static_cast<float>(i)};

    for (std::size_t i = 0; i < slotPositions.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        slotBacks[i] = createSprite(panelLayer, "CW_ToolBack.png", slotPositions[i], 0, 1.0f, 1.0f);
        engine::Sprite* icon = createSprite(panelLayer, engine::formatString("CW_PanelTool%d.png", n),
                                            slotPositions[i], 8, 1.0f, 1.0f);
        tools.add(
            icon,
            createSprite(this, engine::formatString("CW_UseTool%d.png", n), kParkingPoint, 8, 1.0f, 1.0f),
            slotPositions[i]);
        if (i >= 1)
            icon->setOpacity(ToolPanel::IconLocked); // only the shower is usable at first
    }

    // The curtain waits left of the screen; it drives itself over the car when tapped.
    engine::Sprite* curtain = tools.useTool(3);
    curtain->setPosition(-947, 341);
    // A child of the curtain, so it travels along when the curtain moves.
    curtainOverlay = createSprite(curtain, "CW_CurtainAnimaiton_01.png", {199, 251}, 0, 1.0f, 1.0f);

    engine::Sprite* dryer = tools.useTool(5);
    dryerUpper = createSprite(dryer, "CW_DryerUpper.png", {153, 100}, 0, 1.0f, 1.0f);
    // The light sits behind the dryer's body and blinks for the whole level.
    dryerLight = createSprite(dryer, "CW_DryerLight1.png", {-30, 176}, -1, 1.0f, 1.0f);
    // The blink must run on the light and not on the dryer: dryerMoved() starts its 4 s count when
    // the dryer has no running action, and stops the dryer's actions once it leaves the car.
    dryerLight->runAction(repeatForever(animate({"CW_DryerLight2.png", "CW_DryerLight1.png"}, 0.2f)));
}
