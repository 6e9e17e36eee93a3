package org.glimmoto.host;

/** The host activity as the game sees it: static methods it calls and the natives it exports. */
public final class AppActivity {
    private AppActivity() {}

    // Called by the game.
    public static void GameClose() {
        HostLog.record("GameClose");
    }

    public static void callShare(String file) {
        HostLog.record("callShare", file);
    }

    // Start-up and the frame loop.
    public static native void nativeSetDirectories(String writableDir, String assetDir);
    public static native void nativeStartup();
    public static native boolean nativeLaunch(int widthPx, int heightPx);
    public static native void nativePause();
    public static native void nativeResume();
    public static native void nativeRunFrames(int count);
    public static native void nativeKeyBack();
    public static native void nativeTouch(int phase, int id, float x, float y);

    // The host's callbacks into the game.
    public static native void callSetAppType();
    public static native void callScaleMyView(float ratio);
    public static native void callCheckFullScreenAdStatus();
    public static native void callSetRewardedVideoClosed(boolean closed);
    public static native void callSetRewardedVideoCompleted(boolean completed);
    public static native void callBackOnKeyBack();
}
