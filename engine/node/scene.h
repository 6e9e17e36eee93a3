#pragma once
// A scene is a layer anchored at (0.5, 1.0): scaling it vertically keeps its top edge in place.
#include "engine/node/layer.h"

namespace engine {

class Scene : public Layer {
public:
    static Ref<Scene> create();
    bool init() override;
    const char* kind() const override { return "Scene"; }
};

} // namespace engine
