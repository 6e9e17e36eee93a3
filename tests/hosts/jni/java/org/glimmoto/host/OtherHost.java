package org.glimmoto.host;

/** A second host class for the lookup cases: results by type, and a method that throws. */
public final class OtherHost {
    private OtherHost() {}

    public static String echo(String text) {
        HostLog.record("echo", text);
        return text;
    }

    public static String nothing() {
        return null;
    }

    public static void boom() {
        throw new IllegalStateException("host failure");
    }
}
