/*
 * Builds the car body level's picture: the damaged car, the pressure and oil gauges, and a panel
 * of tools with a matching hand sprite for each. frameValues supplies the level's settings, and
 * buildContent then creates the car parts before the panel. Parts needed only later are created up
 * front and kept hidden, off screen or at zero scale. face gathers pointers to the finished parts
 * for callers to inspect.
 */
#include "levels/body/car_repair_level3.h"

#include <algorithm>
#include <string>

#include "engine/actions/actions.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "toolkit/scene_helpers.h"

using namespace engine::actions;

namespace {

// The jump has no net movement, so each one-second hop of 25 ends where it began and the endless
// repeat never drifts.
void bobForever(engine::Node* arrow) {
    if (arrow)
        arrow->runAction(repeatForever(jumpBy(1.0f, {0, 0}, 25, 1)));
}

// A two-picture loop at 0.1 s a picture (the oil stream, the flame).
void flicker(engine::Node* part, const char* first, const char* second) {
    if (part)
        part->runAction(repeatForever(animate({first, second}, 0.1f)));
}

} // namespace

// The level table stores this function's address, so its signature has to keep matching the
// table's scene-creating column.
engine::Ref<engine::Scene> CarRepairLevel3::createScene() {
    return sceneHolding(engine::makeRef<CarRepairLevel3>());
}

// Copies pointers, not nodes, so the result is useful only while the level's nodes live. Each
// std::copy needs a target array at least as long as its source.
CarRepairLevel3::Face CarRepairLevel3::face() const {
    Face f;
    f.frame = frameFace();
    f.car = carSprite;
    f.probe = hitProbe;
    std::copy(tyreSprites.begin(), tyreSprites.end(), f.tyres.begin());
    std::copy(paintSpotSprites.begin(), paintSpotSprites.end(), f.patches.begin());
    std::copy(dentSprites.begin(), dentSprites.end(), f.dents.begin());
    std::copy(scratchSprites.begin(), scratchSprites.end(), f.scratches.begin());
    std::copy(arrowSprites.begin(), arrowSprites.end(), f.arrows.begin());
    std::copy(slotBacks.begin(), slotBacks.end(), f.slotBacks.begin());
    // The second bound matters while the tool list is still empty or short: icons and hands
    // without a tool keep their default values.
    for (std::size_t i = 0; i < f.icons.size() && i < tools.size(); ++i) {
        f.icons[i] = tools.panelTool(i);
        f.hands[i] = tools.useTool(i);
    }
    f.bonnet = bonnetOpen;
    f.filler = fillerNeck;
    f.oilGauge = oilGauge;
    f.oilBar = oilLevelBar;
    f.clock = clockLayer;
    f.pin = clockPin;
    f.label = pressureLabel;
    f.panel = panelLayer;
    f.panelBack = panelBack;
    return f;
}

LevelFrame::Values CarRepairLevel3::frameValues() const {
    // The table's values come first, because filling them in afterwards would overwrite the two
    // set here.
    Values s = valuesFromTable();
    s.background = "TR_BG.png";
    s.blackBg = true;
    return s;
}

// The order is fixed: createPanel fills the tool list and locks every icon, so the first tool can
// be made usable only after it.
void CarRepairLevel3::buildContent() {
    createAll();
    createPanel();
    tools.panelTool(0)->setOpacity(ToolPanel::IconUsable); // the pump comes first
}

void CarRepairLevel3::createAll() {
    carSprite = createSprite(this, "CW_Car.png", {572, 358}, 0, 1.0f, 1.0f);
    // The probe lies behind the background: only its box counts.
    hitProbe = createSprite(this, "brush.png", {572, 358}, -10, 1.0f, 1.0f);
    hitProbe->setScale(2);

    const std::array<engine::Vec2, 2> tyres{{{323, 237}, {851, 233}}};
    for (std::size_t k = 0; k < tyreSprites.size(); ++k) {
        tyreSprites[k] = createSprite(this, "CW_Tyre.png", {582, 358}, 0, 1.0f, 1.0f);
        // Replaces the shared position given at creation with each wheel's own place.
        tyreSprites[k]->setPosition(tyres[k]);
    }

    const std::array<engine::Vec2, 3> dents{{{765, 352}, {630, 352}, {349, 355}}};
    // One index serves dents, scratches and arrows, so the scratch and arrow arrays must be at
    // least as long as the dent array.
    for (std::size_t k = 0; k < dentSprites.size(); ++k) {
        dentSprites[k] = createSprite(this, "Level3_HammerInjury.png", dents[k], 0, 1.0f, 1.0f);
        scratchSprites[k] = createSprite(this, "Level3_Scratch.png", dents[k], 0, 1.0f, 1.0f);
        arrowSprites[k] = createSprite(this, "ArrowIndication.png", kParkingPoint, 3, 1.0f, 1.0f);
        bobForever(arrowSprites[k]);
    }
    // The scratches were created on top of the dents; this moves them to their own places.
    const std::array<engine::Vec2, 3> scratches{{{853, 347}, {588, 239}, {489, 357}}};
    for (std::size_t k = 0; k < scratchSprites.size(); ++k)
        scratchSprites[k]->setPosition(scratches[k]);

    const std::array<engine::Vec2, 2> patches{{{699, 270}, {477, 327}}};
    for (std::size_t k = 0; k < paintSpotSprites.size(); ++k)
        paintSpotSprites[k] = createSprite(this, engine::formatString("Level3_ColorInjury%d.png", int(k) + 1),
                                           patches[k], 0, 1.0f, 1.0f);

    // The pressure gauge waits above the screen until a tyre is pumped.
    engine::Ref<engine::Layer> gauge = engine::Layer::create();
    addChild(gauge, 0);
    clockLayer = gauge;
    // Children move with the layer: the clock at y 558 ends up at 1558, above even the 1024 high
    // portrait design. Bringing the layer back to 0 puts all the gauge's parts in place together.
    clockLayer->setPositionY(1000);
    createSprite(clockLayer, "Level3_Clock.png", {570, 558}, 0, 1.0f, 1.0f);
    clockPin = createSprite(clockLayer, "Level3_Clock-Pin.png", {568, 553}, 0, 1.0f, 1.0f);
    // The pin turns about a point a tenth of the way up its picture instead of its middle, so it
    // swings like a needle.
    clockPin->setAnchorPoint({0.5f, 0.1f});
    clockPin->setRotation(-75);

    // The label's text is made from this number once; changing pressureValue later does not change
    // what is shown.
    pressureValue = engine::randomInt(7, 10);
    engine::Ref<engine::Label> label = engine::Label::create(engine::formatString("%d", pressureValue),
                                                             "Marker Felt.ttf", 60, engine::TextAlign::Left);
    clockLayer->addChild(label, 0);
    pressureLabel = label;
    pressureLabel->setPosition(546, 480);
    pressureLabel->setTextColor({0, 0, 0, 255});
}

// Creates the panel with its slots, icons and hands, then the parts that belong to single tools.
// The tool parts come after the loop because they are attached to hands the loop creates.
void CarRepairLevel3::createPanel() {
    engine::Ref<engine::Layer> panel = engine::Layer::create();
    addChild(panel, 0);
    panelLayer = panel;
    panelBack =
        createSprite(panelLayer, "CW_Panel.png", {10 - wideOffset, winSize().height * 0.5f}, 0, 1.0f, 1.0f);
    panelBack->setAnchorPoint({0, 0.5f});

    // Slots run downwards 100 apart: slot 0 is at y 635 and slot 4 at 235. The wide-screen offset
    // shifts them left together with the panel's back.
    for (std::size_t i = 0; i < slotPositions.size(); ++i)
        slotPositions[i] = {73 - wideOffset, 635 - 100.0f * static_cast<float>(i)};

    // Emptied first so that tool indexes start at 0 again and match the slots; the fixed indexes
    // used below and in buildContent depend on that.
    tools.clear();
    for (std::size_t i = 0; i < slotPositions.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        slotBacks[i] = createSprite(panelLayer, "CW_ToolBack.png", slotPositions[i], 0, 1.0f, 1.0f);
        // The panel pictures really are "Leve3_...", one letter short.
        engine::Sprite* icon = createSprite(panelLayer, engine::formatString("Leve3_PanelTool%d.png", n),
                                            slotPositions[i], 8, 1.0f, 1.0f);
        // Icons belong to the panel layer, but hands belong to the level itself and wait at the
        // parking point.
        engine::Sprite* hand =
            createSprite(this, engine::formatString("Level3_UseTool%d.png", n), kParkingPoint, 8, 1.0f, 1.0f);
        // The panel layer sits at the level's origin: a slot is the same point for the hand.
        tools.add(icon, hand, slotPositions[i]);
        icon->setOpacity(ToolPanel::IconLocked);
    }
    // The hammer, the paint gun and the torch hang from the finger by their lower right corner.
    for (std::size_t i : {1u, 3u, 4u})
        tools.useTool(i)->setAnchorPoint({1, 0});

    pumpPipe = createSprite(tools.useTool(0), "Level3_UseTool1Pipe.png", {148, 80}, 0, 1.0f, 1.0f);

    engine::Sprite* can = tools.useTool(2);
    // The cap, the stream and the nozzle are children of the can, so they follow it when it moves,
    // and their positions are measured within the can.
    oilCap = createSprite(can, "Level3_Cap.png", {24, 144}, 0, 1.0f, 1.0f);
    oilStream = createSprite(can, "Level3_OilAnim1.png", {4, 147}, 0, 1.0f, 1.0f);
    // Zero scale hides the stream while its flicker already runs, so raising the scale is enough
    // to show it flowing.
    oilStream->setScale(0);
    oilStream->setRotation(60);
    flicker(oilStream, "Level3_OilAnim2.png", "Level3_OilAnim1.png");
    oilNozzle = createSprite(can, "Level3_Nadachu.png", {110, 102}, 0, 1.0f, 1.0f);

    bonnetOpen = createSprite(this, "Level3_BonetOpen.png", {275, 421}, 0, 1.0f, 1.0f);
    bonnetOpen->setVisible(false);
    fillerNeck = createSprite(this, "Level3_Nadachu.png", {231, 405}, 0, 1.0f, 1.0f);
    fillerNeck->setVisible(false);
    // Created far beyond the right edge: x is 1898, while the landscape design is 1024 wide.
    oilGauge = createSprite(this, "Level3_OilMap.png", {1898, 417}, 0, 1.0f, 1.0f);

    weldFlame = createSprite(tools.useTool(4), "Level3_FlameAnimation1.png", {-49, 86}, 0, 1.0f, 1.0f);
    flicker(weldFlame, "Level3_FlameAnimation2.png", "Level3_FlameAnimation1.png");

    engine::Ref<engine::ProgressTimer> bar =
        engine::ProgressTimer::create(engine::Sprite::create("Level3_Oil.png"));
    bar->setType(engine::ProgressTimer::Type::Bar);
    bar->setMidpoint({0.5f, 0});
    bar->setBarChangeRate({0, 1}); // fills upwards
    oilGauge->addChild(bar, -1);
    oilLevelBar = bar;
    oilLevelBar->setPercentage(0);
    // The bar is the gauge's child, so half the gauge's size is the gauge's centre; the bar sits
    // 20 to the left of it and 5 above.
    const engine::Size gaugeSize = oilGauge->contentSize();
    oilLevelBar->setPosition(gaugeSize.width / 2 - 20, gaugeSize.height / 2 + 5);
}
