package org.glimmoto.host;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.Comparator;
import java.util.List;
import java.util.Objects;
import java.util.stream.Stream;

/**
 * The contract between the game library and its Java host, against a real JVM.
 * "full": the host classes have every method the game calls. "bare": AppActivity lacks GameClose
 * and callShare and AlertHelper's showNativeAlert has another signature, so those calls must be
 * silent no-ops. Last line: "N passed, N failed"; exit code 1 on any failure.
 */
public final class JniContractTest {
    private static final String STRING_TO_STRING = "(Ljava/lang/String;)Ljava/lang/String;";
    private static int passed = 0;
    private static int failed = 0;

    private JniContractTest() {}

    public static void main(String[] argv) throws IOException {
        boolean bare = argv.length > 0 && argv[0].equals("bare");
        Path data = Files.createTempDirectory("glimmoto-jni");
        try {
            System.loadLibrary(System.getProperty("glimmoto.library", "glimmoto"));
            AppActivity.nativeSetDirectories(data.toString(), System.getProperty("glimmoto.assets", ""));
            AppActivity.nativeStartup();
            check("launch returns true", AppActivity.nativeLaunch(1024, 768));
            AppActivity.nativeRunFrames(10);
            check("a scene runs after launch", !Float.isNaN(NativeProbe.sceneScaleY()));

            run("native callbacks", JniContractTest::nativeCallbacks);
            run("background freezes the game", JniContractTest::backgroundAndForeground);
            if (bare) {
                run("missing host methods are silent", JniContractTest::missingMethods);
            } else {
                run("game calls into the host", JniContractTest::gameCalls);
                run("exit dialog answers", JniContractTest::dialogAnswers);
                run("dialog identifiers that are not valid UTF-16", JniContractTest::brokenIdentifiers);
                run("method lookup", JniContractTest::lookup);
                run("the title screen's exit dialog", JniContractTest::titleScreenExit);
            }
        } catch (Throwable t) {
            fail("setup: " + t);
        } finally {
            deleteTree(data);
        }
        System.out.println(passed + " passed, " + failed + " failed");
        System.exit(failed == 0 ? 0 : 1);
    }

    // --- cases ------------------------------------------------------------------------------

    private static void nativeCallbacks() {
        AppActivity.callSetAppType();
        AppActivity.callBackOnKeyBack();

        AppActivity.callScaleMyView(0.8f);
        equal("isAdLoaded stored", "true", NativeProbe.storeValue("isAdLoaded", "bool"));
        equal("AdScaleRatio stored", "0.8", NativeProbe.storeValue("AdScaleRatio", "float"));
        AppActivity.nativeRunFrames(40); // the scale takes 0.5 s
        near("scene scaled to the ratio", 0.8f, NativeProbe.sceneScaleY());

        AppActivity.callCheckFullScreenAdStatus();
        equal("FullScreenAdStatus stored", "true", NativeProbe.storeValue("FullScreenAdStatus", "bool"));

        AppActivity.callSetRewardedVideoClosed(false);
        equal("closed(false) stores nothing", "", NativeProbe.storeValue("isVideoClosed", "bool"));
        AppActivity.callSetRewardedVideoClosed(true);
        equal("closed(true) stored", "true", NativeProbe.storeValue("isVideoClosed", "bool"));

        AppActivity.callSetRewardedVideoCompleted(false);
        equal("completed(false) stores nothing", "", NativeProbe.storeValue("isVideoCompleted", "bool"));
        AppActivity.callSetRewardedVideoCompleted(true);
        equal("completed(true) stored", "true", NativeProbe.storeValue("isVideoCompleted", "bool"));
        equal("the reward key is another key", "", NativeProbe.storeValue("IsVideoComplated", "bool"));
    }

    private static void backgroundAndForeground() {
        AppActivity.nativePause();
        AppActivity.callScaleMyView(0.5f);
        AppActivity.nativeRunFrames(40);
        near("no scaling while in the background", 0.8f, NativeProbe.sceneScaleY());
        AppActivity.nativeResume();
        AppActivity.nativeRunFrames(40);
        near("scaling resumes in the foreground", 0.5f, NativeProbe.sceneScaleY());
    }

    private static void gameCalls() {
        HostLog.clear();
        NativeProbe.gameCall("exitGame");
        NativeProbe.gameCall("share");
        equal("GameClose and callShare with their arguments", List.of("GameClose", "callShare|/HomeScreen.png"),
              HostLog.calls());
        // -Xcheck:jni warns (and the test fails) if these leave local references behind.
        HostLog.clear();
        NativeProbe.gameCall("shareRepeatedly");
        equal("a thousand calls in one native frame", 1000, HostLog.calls().size());
    }

    private static void dialogAnswers() {
        int[][] cases = {{-1, 1}, {-2, -1}, {0, 0}, {-3, 0}, {1, 0}};
        for (int[] c : cases) {
            HostLog.clear();
            NativeProbe.gameCall("exitDialog");
            equal("the dialog's texts", List.of("showNativeAlert|Glimmoto|Are You Sure Do you Want To Exit ?|No|Yes|"),
                  HostLog.calls());
            equal("one dialog pending", "1", NativeProbe.gameCall("pendingDialogs"));
            String id = HostLog.lastAlertId;
            AlertHelper.alertDidDismiss("no such dialog", c[0]);
            equal("an unknown identifier is ignored", "1", NativeProbe.gameCall("pendingDialogs"));
            AlertHelper.alertDidDismiss(id, c[0]);
            equal("code " + c[0] + " reaches the callback", "100 " + c[1], NativeProbe.gameCall("lastAnswer"));
            equal("the entry is gone", "0", NativeProbe.gameCall("pendingDialogs"));
        }
    }

    private static void brokenIdentifiers() {
        AlertHelper.alertDidDismiss("\uD800", -1);
        AlertHelper.alertDidDismiss(null, -1);
        HostLog.nextAlertId = "x\uDC00y\uD83D";
        try {
            NativeProbe.gameCall("exitDialog");
            equal("dialog with a broken identifier pending", "1", NativeProbe.gameCall("pendingDialogs"));
            AlertHelper.alertDidDismiss("x\uDC00y\uD83D", -2);
            equal("dismissal under the same broken identifier", "100 -1", NativeProbe.gameCall("lastAnswer"));
            equal("nothing left pending", "0", NativeProbe.gameCall("pendingDialogs"));
        } finally {
            HostLog.nextAlertId = null;
        }
    }

    private static void lookup() {
        String other = "org/glimmoto/host/OtherHost";
        equal("UTF-8 both ways", "h\u00e9llo \uD83D\uDE00",
              NativeProbe.callHost(other, "echo", STRING_TO_STRING, new String[] {"h\u00e9llo \uD83D\uDE00"}));
        equal("unpaired surrogates become U+FFFD", "a\uFFFDb\uFFFD",
              NativeProbe.callHost(other, "echo", STRING_TO_STRING, new String[] {"a\uDC00b\uD800"}));
        equal("a null String result reads as empty", "",
              NativeProbe.callHost(other, "nothing", "()Ljava/lang/String;", new String[0]));
        Object[][] skipped = {
            {"missing class", "org/glimmoto/host/NoSuchHost", "echo", STRING_TO_STRING, 1},
            {"missing method", other, "callShare", "(Ljava/lang/String;)V", 1},
            {"other signature", other, "echo", "(Ljava/lang/String;)V", 1},
            {"wrong argument count", other, "echo", STRING_TO_STRING, 2},
            {"broken signature", other, "echo", "(Ljava/lang/String;", 1},
            {"dotted class path", "org.glimmoto.host.OtherHost", "echo", STRING_TO_STRING, 1},
            {"method that throws", other, "boom", "()V", 0},
        };
        for (Object[] c : skipped) {
            String[] args = new String[(Integer) c[4]];
            java.util.Arrays.fill(args, "x");
            equal(c[0] + " is skipped", null, NativeProbe.callHost((String) c[1], (String) c[2], (String) c[3], args));
        }
        // Reaching this line proves no exception was left pending by the skipped calls.
        equal("lookup still works afterwards", "ok", NativeProbe.callHost(other, "echo", STRING_TO_STRING,
                                                                           new String[] {"ok"}));
    }

    private static void titleScreenExit() {
        AppActivity.nativeRunFrames(130); // the title screen listens after 2 s
        String dialog = "showNativeAlert|Glimmoto|Are You Sure Do you Want To Exit ?|No|Yes|";
        int[] answers = {-2, -1};
        for (int answer : answers) {
            HostLog.clear();
            AppActivity.nativeKeyBack();
            AppActivity.nativeRunFrames(2);
            equal("back key opens the exit dialog", List.of(dialog), HostLog.calls());
            AlertHelper.alertDidDismiss(HostLog.lastAlertId, answer);
            AppActivity.nativeRunFrames(2);
            List<String> expected = answer == -1 ? List.of(dialog, "GameClose") : List.of(dialog);
            equal("answer " + answer, expected, HostLog.calls());
        }
    }

    private static void missingMethods() {
        HostLog.clear();
        NativeProbe.gameCall("exitGame");
        NativeProbe.gameCall("share");
        NativeProbe.gameCall("exitDialog");
        equal("no host method ran", List.of(), HostLog.calls());
        equal("no dialog is pending", "0", NativeProbe.gameCall("pendingDialogs"));
        AlertHelper.alertDidDismiss("1", -1);
        equal("no callback ran", "none", NativeProbe.gameCall("lastAnswer"));
    }

    // --- plumbing ---------------------------------------------------------------------------

    private interface Case {
        void run() throws Exception;
    }

    private static void run(String name, Case c) {
        try {
            c.run();
        } catch (Throwable t) {
            fail(name + ": threw " + t);
        }
    }

    private static void check(String what, boolean ok) {
        if (ok) {
            passed++;
        } else {
            fail(what);
        }
    }

    private static void equal(String what, Object expected, Object actual) {
        if (Objects.equals(expected, actual)) {
            passed++;
        } else {
            fail(what + ": expected <" + expected + "> but was <" + actual + ">");
        }
    }

    private static void near(String what, float expected, float actual) {
        if (Math.abs(expected - actual) < 1e-4f) {
            passed++;
        } else {
            fail(what + ": expected " + expected + " but was " + actual);
        }
    }

    private static void fail(String what) {
        failed++;
        System.out.println("FAIL " + what);
    }

    private static void deleteTree(Path root) throws IOException {
        try (Stream<Path> paths = Files.walk(root)) {
            paths.sorted(Comparator.reverseOrder()).forEach(p -> p.toFile().delete());
        }
    }
}
