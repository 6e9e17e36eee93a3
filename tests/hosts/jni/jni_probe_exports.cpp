// org.glimmoto.host.NativeProbe: what the JVM contract test reads of the game's state, and the
// game calls it triggers directly. Not used by a real host.
#include <jni.h>
#include <limits>
#include <string>
#include <vector>

#include "app/globals.h"
#include "bridge/ad_network.h"
#include "bridge/native_alert.h"
#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/platform/platform.h"
#include "hosts/jni/jni_host.h"
#include "menus/main_screen.h"

namespace {

std::string lastAnswer = "none";

void showExitDialog() {
    NativeAlert::showWithCallback(
        "Glimmoto", "Are You Sure Do you Want To Exit ?", "No", "Yes", "", 100,
        [](int tag, ButtonType button) { lastAnswer = std::to_string(tag) + " " + std::to_string(button); });
}

MainScreen* runningTitleScreen() {
    engine::Scene* scene = engine::Director::instance().runningScene();
    if (!scene)
        return nullptr;
    for (engine::Node* child : scene->children()) {
        if (auto* title = dynamic_cast<MainScreen*>(child))
            return title;
    }
    return nullptr;
}

std::string gameCall(const std::string& what) {
    if (what == "exitGame") {
        AdNetwork::getInstance()->exitGame();
    } else if (what == "share" || what == "shareRepeatedly") {
        MainScreen* title = runningTitleScreen();
        if (!title)
            return "no title screen";
        // Many host calls inside one native frame: leaked local references would pile up here.
        const int times = what == "share" ? 1 : 1000;
        for (int i = 0; i < times; ++i)
            title->Call_ShareOption();
    } else if (what == "exitDialog") {
        showExitDialog();
    } else if (what == "lastAnswer") {
        return lastAnswer;
    } else if (what == "pendingDialogs") {
        return std::to_string(NativeAlert::pendingCount());
    } else {
        return "unknown";
    }
    return "";
}

} // namespace

extern "C" {

// key and type ("bool" or "float"): the stored value as text, "" when the key is missing.
JNIEXPORT jstring JNICALL Java_org_glimmoto_host_NativeProbe_storeValue(JNIEnv* env, jclass, jstring key,
                                                                        jstring type) {
    auto& store = engine::Director::instance().settings();
    const std::string name = jnihost::toUtf8(env, key);
    const std::string kind = jnihost::toUtf8(env, type);
    std::string text;
    // Two different fallbacks tell a missing key from a stored one.
    if (kind == "bool") {
        if (store.getBool(name, false) == store.getBool(name, true))
            text = store.getBool(name) ? "true" : "false";
    } else if (kind == "float") {
        if (store.getFloat(name, -1.0f) == store.getFloat(name, -2.0f))
            text = engine::formatString("%g", static_cast<double>(store.getFloat(name)));
    }
    return jnihost::toJava(env, text);
}

// The running scene's vertical scale; NaN without a scene.
JNIEXPORT jfloat JNICALL Java_org_glimmoto_host_NativeProbe_sceneScaleY(JNIEnv*, jclass) {
    engine::Scene* scene = engine::Director::instance().runningScene();
    return scene ? scene->scaleY() : std::numeric_limits<float>::quiet_NaN();
}

// "exitGame", "share" (the running title screen's), "exitDialog" run the game's own host calls; "lastAnswer"
// and "pendingDialogs" report the exit dialog's outcome.
JNIEXPORT jstring JNICALL Java_org_glimmoto_host_NativeProbe_gameCall(JNIEnv* env, jclass, jstring what) {
    return jnihost::toJava(env, gameCall(jnihost::toUtf8(env, what)));
}

// Calls a static host method through the game's lookup with string arguments; null when the
// lookup was skipped.
JNIEXPORT jstring JNICALL Java_org_glimmoto_host_NativeProbe_callHost(JNIEnv* env, jclass, jstring classPath,
                                                                      jstring method, jstring signature,
                                                                      jobjectArray args) {
    std::vector<platform::HostArg> values;
    const jsize count = args ? env->GetArrayLength(args) : 0;
    for (jsize i = 0; i < count; ++i) {
        auto arg = static_cast<jstring>(env->GetObjectArrayElement(args, i));
        values.emplace_back(jnihost::toUtf8(env, arg));
        env->DeleteLocalRef(arg);
    }
    const auto result =
        platform::host().callStaticMethod(jnihost::toUtf8(env, classPath), jnihost::toUtf8(env, method),
                                          jnihost::toUtf8(env, signature), values);
    return result ? jnihost::toJava(env, *result) : nullptr;
}

} // extern "C"
