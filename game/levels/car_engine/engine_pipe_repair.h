#pragma once
// The pipe popup of the engine level: a pipe close up with four broken places and four loose
// pipe pieces; each piece goes onto its own place. All four in, the hub moves on to the headlights.
#include <array>

#include "levels/car_engine/parts_popup.h"

class Engine_PipeRepair : public PartsPopup {
protected:
    void buildContent() override;
    engine::Sprite* part(int p) const override { return pipeParts[static_cast<std::size_t>(p)]; }
    int partCount() const override { return 4; }
    engine::Vec2 targetOf(int p) const override;
    void pointArrowAt(int p) override;
    void showPlaced(int p) override;
    void finish() override;

private:
    std::array<engine::Sprite*, 4> partSlots{};
    std::array<engine::Sprite*, 4> pipeParts{};
};
