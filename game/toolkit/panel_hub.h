#pragma once
// A level that runs its steps from a panel and hands some of them to popups. A popup finds the hub
// as its parent (checked with dynamic_cast) and, when its task is done, moves the hub on.
//
//     class EngineView : public LevelFrame, public PanelHub {
//         void setPanel(int step) override;
//     };
class PanelHub {
public:
    virtual ~PanelHub() = default;
    // Makes `step` the current step of the level.
    virtual void setPanel(int step) = 0;
};
