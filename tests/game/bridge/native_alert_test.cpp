/*
 * Opens native dialogs through the host and checks that each answer reaches the callback it
 * belongs to. Showing a dialog returns an identifier from the host, and the callback waits under
 * it until `alertDidDismiss` arrives with the same identifier. The callback then receives the
 * caller's tag and the host code translated to a `ButtonType`. Tests answer either through the
 * headless host or by calling `alertDidDismiss` directly, which allows stale, unknown and repeated
 * identifiers.
 */
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "app/globals.h"
#include "bridge/native_alert.h"
#include "game/bridge/shell_test_support.h"

namespace {

using headless::HeadlessGame;

// Five strings go in and one comes back, the dialog's identifier. Adding or removing the host
// method needs this exact text, or a different method would be addressed.
const char* const kShowSignature = "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/"
                                   "String;Ljava/lang/String;)Ljava/lang/String;";

// Callbacks capture the fixture, so they may run only while it exists.
class NativeAlertTest : public ::testing::Test {
protected:
    void SetUp() override { game.launch(); }

    // Shows the exit dialog; every answer lands in `answers` as (tag, button).
    void show(int tag = 100) {
        NativeAlert::showWithCallback("Glimmoto", "Are You Sure Do you Want To Exit ?", "No", "Yes", "", tag,
                                      [this](int t, ButtonType b) { answers.emplace_back(t, b); });
    }
    // Needs at least one open dialog, since `back()` on an empty list is undefined.
    std::string newestId() const { return game.openAlerts().back().id; }

    HeadlessGame game;
    std::vector<std::pair<int, ButtonType>> answers;
};

TEST_F(NativeAlertTest, PassesTheTextsAndLogsTheIdentifier) {
    show();
    ASSERT_EQ(game.openAlerts().size(), 1u);
    const auto& alert = game.openAlerts().back();
    EXPECT_EQ(alert.title, "Glimmoto");
    EXPECT_EQ(alert.message, "Are You Sure Do you Want To Exit ?");
    EXPECT_EQ(alert.cancel, "No");
    EXPECT_EQ(alert.returnButton, "Yes");
    EXPECT_EQ(alert.other, "");
    EXPECT_EQ(shelltest::logCount(game, "nativeAlert showing " + alert.id), 1);
    EXPECT_EQ(NativeAlert::pendingCount(), 1u);
}

struct CodeCase {
    int hostCode;
    ButtonType expected;
};

TEST_F(NativeAlertTest, HostCodesBecomeButtonTypes) {
    // Only -1 and -2 have a meaning of their own; every other code tried, including 0 and the
    // largest int, falls back to `ButtonTypeOther`.
    const CodeCase cases[] = {
        {-1, ButtonTypeReturn}, {-2, ButtonTypeCancel}, {-3, ButtonTypeOther},
        {0, ButtonTypeOther},   {1, ButtonTypeOther},   {2147483647, ButtonTypeOther},
    };
    for (const auto& c : cases) {
        answers.clear();
        show(7);
        const std::string id = newestId();
        ASSERT_TRUE(game.answerAlert(c.hostCode, id));
        ASSERT_EQ(answers.size(), 1u) << c.hostCode;
        EXPECT_EQ(answers[0].first, 7);
        EXPECT_EQ(answers[0].second, c.expected) << c.hostCode;
        // The log line ends with the translated `ButtonType` as a number, not with the code the
        // host sent.
        const std::string line =
            "nativeAlert alertDidDismiss 7 (" + id + ") with " + std::to_string(static_cast<int>(c.expected));
        EXPECT_EQ(shelltest::logCount(game, line), 1) << line;
        EXPECT_EQ(NativeAlert::pendingCount(), 0u);
    }
}

TEST_F(NativeAlertTest, TwoOpenDialogsReachTheirOwnCallbacks) {
    show(1);
    const std::string first = newestId();
    show(2);
    const std::string second = newestId();
    ASSERT_NE(first, second);
    EXPECT_EQ(NativeAlert::pendingCount(), 2u);

    // Answering the newer dialog first shows that callbacks are found by identifier and not by the
    // order in which the dialogs opened.
    NativeAlert::alertDidDismiss(second, -2);
    NativeAlert::alertDidDismiss(first, -1);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0], std::make_pair(2, ButtonTypeCancel));
    EXPECT_EQ(answers[1], std::make_pair(1, ButtonTypeReturn));
}

TEST_F(NativeAlertTest, CallbackThatOpensANewDialogKeepsIt) {
    NativeAlert::showWithCallback("Glimmoto", "first", "No", "Yes", "", 1,
                                  [this](int, ButtonType) { show(2); });
    NativeAlert::alertDidDismiss(newestId(), -1);
    EXPECT_EQ(NativeAlert::pendingCount(), 1u);
    NativeAlert::alertDidDismiss(newestId(), -1);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].first, 2);
}

// A host may hand out the same identifier again once a dialog is closed.
TEST_F(NativeAlertTest, ReusedIdentifierOpenedFromTheCallbackIsKept) {
    // Replaces the host method with one that returns "exit" for each dialog, so the dialog opened
    // from the callback gets the identifier of the one being closed.
    game.host().add(AlertHelperClassName, "showNativeAlert", kShowSignature,
                    [](const std::vector<platform::HostArg>&) { return std::optional<std::string>("exit"); });
    NativeAlert::showWithCallback("Glimmoto", "first", "No", "Yes", "", 1,
                                  [this](int, ButtonType) { show(2); });
    // The old entry has to be removed before its callback runs. Removing "exit" afterwards would
    // delete the entry that the callback has just added, and the second answer would find nothing.
    NativeAlert::alertDidDismiss("exit", -1);
    EXPECT_EQ(NativeAlert::pendingCount(), 1u);
    NativeAlert::alertDidDismiss("exit", -2);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0], std::make_pair(2, ButtonTypeCancel));
}

TEST_F(NativeAlertTest, EachDialogIsAnsweredAtMostOnce) {
    show();
    const std::string id = newestId();
    NativeAlert::alertDidDismiss(id, -1);
    // The first answer used up the entry, so the repeat finds no callback and does nothing.
    NativeAlert::alertDidDismiss(id, -1);
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(NativeAlertTest, UnknownIdentifiersAreIgnored) {
    show();
    // "1 " has a trailing space and "\xFF\xFE" is not valid UTF-8: identifiers are compared as
    // they come, without trimming or parsing, and odd bytes do no harm.
    for (const char* id : {"", "999", "1 ", "\xFF\xFE", "no such dialog"})
        NativeAlert::alertDidDismiss(id, -1);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(NativeAlert::pendingCount(), 1u);
}

TEST_F(NativeAlertTest, DialogWithoutCallbackIsShownButNotKept) {
    // With no callback there is nothing to wait for, so the dialog opens without a pending entry
    // and its later answer is ignored.
    NativeAlert::showWithCallback("Glimmoto", "m", "No", "Yes", "", 100, nullptr);
    EXPECT_EQ(game.openAlerts().size(), 1u);
    EXPECT_EQ(NativeAlert::pendingCount(), 0u);
    NativeAlert::alertDidDismiss(newestId(), -1); // harmless
}

TEST_F(NativeAlertTest, HostWithoutTheDialogMethodShowsNothing) {
    // Without the host method no identifier comes back, so there is nothing to store a callback
    // under and no "showing" line to log.
    game.host().remove(AlertHelperClassName, "showNativeAlert", kShowSignature);
    game.clearTrace();
    show();
    EXPECT_TRUE(game.openAlerts().empty());
    EXPECT_EQ(NativeAlert::pendingCount(), 0u);
    EXPECT_TRUE(game.events("log").empty());
}

} // namespace
