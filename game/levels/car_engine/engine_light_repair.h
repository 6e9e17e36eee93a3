#pragma once
// The headlight popup of the engine level: both lamps close up and six loose parts below them,
// three for each lamp. With all six in, the hub goes back to the bonnet screws.
#include <array>

#include "levels/car_engine/parts_popup.h"

class Engine_LightRepair : public PartsPopup {
protected:
    void buildContent() override;
    engine::Sprite* part(int p) const override { return lampParts[static_cast<std::size_t>(p)]; }
    int partCount() const override { return 6; }
    engine::Vec2 targetOf(int p) const override { return partTargets[static_cast<std::size_t>(p)]; }
    void pointArrowAt(int p) override;
    void showPlaced(int p) override;
    void finish() override;

private:
    std::array<engine::Sprite*, 2> lampHousings{};
    std::array<engine::Sprite*, 6> slotOverlays{};
    std::array<engine::Sprite*, 6> lampParts{};
    std::array<engine::Vec2, 6> partTargets{};
};
