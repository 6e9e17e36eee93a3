package org.glimmoto.host;

import java.util.ArrayList;
import java.util.List;

/** What the host classes were asked to do, one line per call ("method|arg|arg"). */
public final class HostLog {
    private static final List<String> calls = new ArrayList<>();
    /** The identifier the next dialog gets; null counts up from "1". */
    public static String nextAlertId = null;
    /** The identifier handed out most recently. */
    public static String lastAlertId = null;
    private static int alertCounter = 0;

    private HostLog() {}

    public static synchronized void record(String method, String... args) {
        StringBuilder line = new StringBuilder(method);
        for (String arg : args) line.append('|').append(arg);
        calls.add(line.toString());
    }

    public static synchronized List<String> calls() {
        return new ArrayList<>(calls);
    }

    public static synchronized void clear() {
        calls.clear();
    }

    static synchronized String newAlertId() {
        lastAlertId = nextAlertId != null ? nextAlertId : Integer.toString(++alertCounter);
        return lastAlertId;
    }
}
