package org.glimmoto.host;

/** Shows the game's native dialogs; the test answers them by calling alertDidDismiss. */
public final class AlertHelper {
    private AlertHelper() {}

    public static String showNativeAlert(String title, String message, String cancelTitle, String returnTitle,
                                         String otherTitle) {
        String id = HostLog.newAlertId();
        HostLog.record("showNativeAlert", title, message, cancelTitle, returnTitle, otherTitle);
        return id;
    }

    public static native void alertDidDismiss(String alertId, int button);
}
