// The natives of the host classes: org.glimmoto.host.AppActivity and org.glimmoto.host.AlertHelper.
// Every one is called on the thread that runs the game (the host's GL thread on a device).
//
// A host calls nativeSetDirectories (its files and assets), nativeStartup (the start-up hook),
// nativeLaunch with the window size, then nativeRunFrames once per frame; nativePause and
// nativeResume around the trips to the background; nativeTouch and nativeKeyBack for input.
#include <jni.h>

#include "engine/director/director.h"
#include "game/bridge/native_callbacks.h"
#include "hosts/jni/jni_host.h"

extern "C" {

// --- start-up and the frame loop --------------------------------------------------------------

JNIEXPORT void JNICALL Java_org_glimmoto_host_AppActivity_nativeSetDirectories(JNIEnv* env, jclass,
                                                                               jstring writableDir,
                                                                               jstring assetDir) {
    jnihost::setDirectories(jnihost::toUtf8(env, writableDir), jnihost::toUtf8(env, assetDir));
}

// The native start-up hook: the JNI host's services, then a new GameApp.
JNIEXPORT void JNICALL Java_org_glimmoto_host_AppActivity_nativeStartup(JNIEnv*, jclass) {
    jnihost::installServices();
    native::startup();
}

JNIEXPORT jboolean JNICALL Java_org_glimmoto_host_AppActivity_nativeLaunch(JNIEnv*, jclass, jint widthPx,
                                                                           jint heightPx) {
    if (widthPx > 0 && heightPx > 0)
        engine::Director::instance().setWindowSizeInPixels(
            {static_cast<float>(widthPx), static_cast<float>(heightPx)});
    return native::didFinishLaunching() ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT void JNICALL Java_org_glimmoto_host_AppActivity_nativePause(JNIEnv*, jclass) {
    native::didEnterBackground();
}

JNIEXPORT void JNICALL Java_org_glimmoto_host_AppActivity_nativeResume(JNIEnv*, jclass) {
    native::willEnterForeground();
}

JNIEXPORT void JNICALL Java_org_glimmoto_host_AppActivity_nativeRunFrames(JNIEnv*, jclass, jint count) {
    for (jint i = 0; i < count; ++i)
        engine::Director::instance().mainLoop();
}

JNIEXPORT void JNICALL Java_org_glimmoto_host_AppActivity_nativeKeyBack(JNIEnv*, jclass) {
    auto& director = engine::Director::instance();
    director.queueKey(engine::KeyCode::Back, true);
    director.queueKey(engine::KeyCode::Back, false);
}

// phase: 0 began, 1 moved, 2 ended, 3 cancelled; window pixels, origin lower-left.
JNIEXPORT void JNICALL Java_org_glimmoto_host_AppActivity_nativeTouch(JNIEnv*, jclass, jint phase, jint id,
                                                                      jfloat x, jfloat y) {
    constexpr engine::TouchPhase phases[] = {engine::TouchPhase::Began, engine::TouchPhase::Moved,
                                             engine::TouchPhase::Ended, engine::TouchPhase::Cancelled};
    if (phase < 0 || phase > 3)
        return;
    engine::Director::instance().queueTouch(phases[phase], id, {x, y});
}

// --- the host activity's callbacks ----------------------------------------------------------------

JNIEXPORT void JNICALL Java_org_glimmoto_host_AppActivity_callSetAppType(JNIEnv*, jclass) {
    native::callSetAppType();
}

JNIEXPORT void JNICALL Java_org_glimmoto_host_AppActivity_callScaleMyView(JNIEnv*, jclass, jfloat ratio) {
    native::callScaleMyView(ratio);
}

JNIEXPORT void JNICALL Java_org_glimmoto_host_AppActivity_callCheckFullScreenAdStatus(JNIEnv*, jclass) {
    native::callCheckFullScreenAdStatus();
}

JNIEXPORT void JNICALL Java_org_glimmoto_host_AppActivity_callSetRewardedVideoClosed(JNIEnv*, jclass,
                                                                                     jboolean closed) {
    native::callSetRewardedVideoClosed(closed != JNI_FALSE);
}

JNIEXPORT void JNICALL Java_org_glimmoto_host_AppActivity_callSetRewardedVideoCompleted(JNIEnv*, jclass,
                                                                                        jboolean completed) {
    native::callSetRewardedVideoCompleted(completed != JNI_FALSE);
}

JNIEXPORT void JNICALL Java_org_glimmoto_host_AppActivity_callBackOnKeyBack(JNIEnv*, jclass) {
    native::callBackOnKeyBack();
}

JNIEXPORT void JNICALL Java_org_glimmoto_host_AlertHelper_alertDidDismiss(JNIEnv* env, jclass,
                                                                          jstring alertId, jint button) {
    native::alertDidDismiss(jnihost::toUtf8(env, alertId), button);
}

} // extern "C"
