package org.glimmoto.host;

/** Test-only natives: read the game's state and trigger its host calls. */
public final class NativeProbe {
    private NativeProbe() {}

    /** The stored value as text ("true", "0.8"), "" when the key is missing; type "bool" or "float". */
    public static native String storeValue(String key, String type);
    /** The running scene's vertical scale, NaN without a scene. */
    public static native float sceneScaleY();
    /**
     * "exitGame", "share" (the running title screen's), "shareRepeatedly" (1000 times), "exitDialog"; "lastAnswer" ("tag button"),
     * "pendingDialogs".
     */
    public static native String gameCall(String what);
    /** A static host method called through the game's lookup; null when it was skipped. */
    public static native String callHost(String classPath, String method, String signature, String[] args);
}
