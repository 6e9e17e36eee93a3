/*
 * Applies the vertical scale the host asked for to the running scene, and forwards the game's
 * static calls to the host.
 */
#include "bridge/bridge_class.h"

#include "bridge/settings_keys.h"
#include "engine/actions/actions.h"
#include "engine/director/director.h"
#include "engine/platform/platform.h"

void BridgeClass::scaleMyView() {
    engine::Scene* scene = engine::Director::instance().runningScene();
    if (!scene)
        return;
    // The ratio comes from the settings, so callScaleMyView stores it before calling here; an
    // unwritten key gives 1.0, full height.
    const float ratio = settings_keys::kAdScaleRatio.read();
    // A newer request from the host wins over one still animating.
    scene->stopAllActions();
    scene->runAction(engine::actions::scaleTo(0.5f, 1.0f, ratio));
}

bool BridgeClass::callStatic(const char* classPath, const char* method, const char* signature,
                             const std::vector<platform::HostArg>& args) {
    if (!classPath || !method || !signature)
        return false;
    // Only whether the call happened is passed on; any value the method returned is dropped.
    return platform::host().callStaticMethod(classPath, method, signature, args).has_value();
}
