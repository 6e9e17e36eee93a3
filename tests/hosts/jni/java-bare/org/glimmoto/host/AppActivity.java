package org.glimmoto.host;

/** A host activity without GameClose and callShare: the game's calls to them must be no-ops. */
public final class AppActivity {
    private AppActivity() {}

    public static native void nativeSetDirectories(String writableDir, String assetDir);
    public static native void nativeStartup();
    public static native boolean nativeLaunch(int widthPx, int heightPx);
    public static native void nativePause();
    public static native void nativeResume();
    public static native void nativeRunFrames(int count);
    public static native void nativeKeyBack();
    public static native void nativeTouch(int phase, int id, float x, float y);

    public static native void callSetAppType();
    public static native void callScaleMyView(float ratio);
    public static native void callCheckFullScreenAdStatus();
    public static native void callSetRewardedVideoClosed(boolean closed);
    public static native void callSetRewardedVideoCompleted(boolean completed);
    public static native void callBackOnKeyBack();
}
