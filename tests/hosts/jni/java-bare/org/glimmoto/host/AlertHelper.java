package org.glimmoto.host;

/** showNativeAlert with a signature the game does not ask for: the dialog must not open. */
public final class AlertHelper {
    private AlertHelper() {}

    public static String showNativeAlert(String title, String message, String cancelTitle, String returnTitle) {
        HostLog.record("showNativeAlert", title, message, cancelTitle, returnTitle);
        return HostLog.newAlertId();
    }

    public static native void alertDidDismiss(String alertId, int button);
}
