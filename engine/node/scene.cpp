#include "engine/node/scene.h"

namespace engine {

Ref<Scene> Scene::create() {
    return makeRef<Scene>();
}

bool Scene::init() {
    if (!Layer::init()) {
        return false;
    }
    // Pivot on the top edge: squeezing the scene vertically keeps the top of the play area in view.
    setAnchorPoint({0.5f, 1.0f});
    return true;
}

} // namespace engine
