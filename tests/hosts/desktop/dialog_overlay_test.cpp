/*
 * Checks the desktop dialog by calling the overlay directly, with no window system. A test opens a
 * dialog, sends it mouse presses or the Escape and Enter calls, then looks at which (id, code)
 * pairs reached the callback and which dialogs remain open. Click points come from the same static
 * layout function the geometry tests examine, so they follow the layout when it changes. The
 * drawing tests inspect the commands gathered in a DrawList, not pixels.
 */
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "engine/director/director.h"
#include "engine/texture/texture.h"
#include "hosts/desktop/dialog_overlay.h"
#include "hosts/desktop/overlay_painter.h"

namespace desktop {
namespace {

// A question with two buttons, No and Yes. A test that needs a third sets other on its copy.
Dialog exitDialog() {
    return {{}, "Glimmoto", "Are You Sure Do you Want To Exit ?", "No", "Yes", ""};
}

class DialogOverlayTest : public ::testing::Test {
protected:
    // Answers in the order they arrived. Declared before the overlay, whose callback writes here,
    // so it is built first and destroyed last.
    std::vector<std::pair<std::string, int>> dismissed;
    DialogOverlay overlay{[this](const std::string& id, int code) { dismissed.emplace_back(id, code); }};
    engine::Size window{1024, 768};

    // Looks up a button of the newest dialog by its label, in the coordinates the mouse calls
    // take. A dialog must be open, as there is no last element to lay out otherwise. An unknown
    // label marks the test failed but does not stop it.
    engine::Vec2 centreOf(const std::string& title) {
        for (const auto& b : DialogOverlay::buttons(overlay.dialogs().back(), window))
            if (b.title == title)
                return {b.box.midX(), b.box.midY()};
        ADD_FAILURE() << "no button " << title;
        return {};
    }
    void click(engine::Vec2 p) {
        overlay.mouseDown(p, window);
        overlay.mouseUp(p, window);
    }
};

TEST_F(DialogOverlayTest, EachButtonAnswersWithItsPlatformCode) {
    for (auto [title, code] : {std::pair{"Yes", kReturnButton}, std::pair{"No", kCancelButton},
                               std::pair{"Later", kOtherButton}}) {
        Dialog d = exitDialog();
        d.other = "Later";
        std::string id = overlay.open(d);
        click(centreOf(title));
        ASSERT_FALSE(dismissed.empty()) << title;
        // The list grows over the three rounds, so only its last entry belongs to this dialog.
        EXPECT_EQ(dismissed.back(), std::pair(id, code)) << title;
        EXPECT_FALSE(overlay.isOpen());
    }
}

TEST_F(DialogOverlayTest, EscapeClosesWithTheOtherCodeAndEnterConfirms) {
    std::string first = overlay.open(exitDialog());
    // Escape reports the third button's code even though this dialog offers only No and Yes; it
    // does not count as No.
    overlay.escape();
    std::string second = overlay.open(exitDialog());
    overlay.enter();
    ASSERT_EQ(dismissed.size(), 2u);
    EXPECT_EQ(dismissed[0], std::pair(first, kOtherButton));
    EXPECT_EQ(dismissed[1], std::pair(second, kReturnButton));
    EXPECT_NE(first, second);
}

TEST_F(DialogOverlayTest, ReleasingOffTheButtonOrOutsideDoesNothing) {
    overlay.open(exitDialog());
    // Press and release must land on the same button: pressing Yes and letting go over No answers
    // neither.
    overlay.mouseDown(centreOf("Yes"), window);
    overlay.mouseUp(centreOf("No"), window);
    click({5, 5}); // the dimmed backdrop
    EXPECT_TRUE(dismissed.empty());
    EXPECT_TRUE(overlay.isOpen());
}

TEST_F(DialogOverlayTest, AnAnswerThatOpensTheNextDialogKeepsIt) {
    // The callback opens a dialog while the overlay is still dismissing one. If the overlay
    // dropped its newest dialog only after calling back, it would lose the new one and keep the
    // answered one, which the id comparison below catches. Capturing chained in its own
    // initializer works because the callback first runs after construction.
    DialogOverlay chained{[&](const std::string& id, int code) {
        dismissed.emplace_back(id, code);
        if (dismissed.size() == 1)
            chained.open(exitDialog());
    }};
    chained.open(exitDialog());
    chained.escape();
    ASSERT_EQ(chained.dialogs().size(), 1u);
    EXPECT_NE(chained.dialogs().back().id, dismissed[0].first);
}

TEST_F(DialogOverlayTest, ButtonsStayInsideThePanelForAnyWindow) {
    const Dialog d = exitDialog();
    for (engine::Size w :
         {engine::Size{1024, 768}, engine::Size{768, 1024}, engine::Size{1, 1}, engine::Size{3000, 200}}) {
        const engine::Rect panel = DialogOverlay::panelRect(w);
        EXPECT_LE(panel.size.width, w.width);
        EXPECT_LE(panel.size.height, w.height);
        auto buttons = DialogOverlay::buttons(d, w);
        ASSERT_EQ(buttons.size(), 2u);
        EXPECT_EQ(buttons[0].title, "No"); // negative on the left
        for (const auto& b : buttons) {
            EXPECT_GE(b.box.minX(), panel.minX() - 0.01f);
            EXPECT_LE(b.box.maxX(), panel.maxX() + 0.01f);
            EXPECT_GE(b.box.minY(), panel.minY() - 0.01f);
            EXPECT_LE(b.box.maxY(), panel.maxY() + 0.01f);
        }
        // Neighbours may touch but must not overlap, or one press could fit both answers.
        EXPECT_LE(buttons[0].box.maxX(), buttons[1].box.minX());
    }
}

// A child who cannot read answers by the pictures: a house to leave, an arrow back into the game,
// each above its word on a button a fingertip covers easily, drawn from the asset pack.
TEST_F(DialogOverlayTest, YesShowsAHouseAndNoAnArrowBackOnButtonsForAChildsFinger) {
    // The director is a single shared instance, so it is reset before use and again at the end.
    // The asset root has to be set before draw(), which needs the pictures.
    auto& director = engine::Director::instance();
    director.reset();
    director.filePaths().setAssetRoots({GLIMMOTO_TEST_ASSETS});
    Dialog d = exitDialog();
    d.other = "Later";
    overlay.open(d);
    const auto buttons = DialogOverlay::buttons(d, window);
    ASSERT_EQ(buttons.size(), 3u);
    OverlayPainter painter;
    engine::DrawList list;
    overlay.draw(painter, list, window);
    const std::pair<const char*, const char*> pictured[] = {{"Yes", DialogOverlay::kReturnPicture},
                                                            {"No", DialogOverlay::kCancelPicture}};
    for (const auto& [title, file] : pictured) {
        SCOPED_TRACE(title);
        const DialogOverlay::Button* b = nullptr;
        for (const auto& candidate : buttons)
            if (candidate.title == title)
                b = &candidate;
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->picture, file);
        // The two-button exit question gets wider buttons than these three; even so they are
        // far beyond a fingertip (about 1.5 cm, some 90 pixels of a 1024 x 768 tablet).
        EXPECT_GE(b->box.size.width, 150);
        EXPECT_GE(b->box.size.height, 180);
        EXPECT_GE(b->pictureBox.size.width, 100);
        EXPECT_GE(b->pictureBox.minX(), b->box.minX());
        EXPECT_LE(b->pictureBox.maxX(), b->box.maxX());
        EXPECT_LE(b->pictureBox.maxY(), b->box.maxY());
        EXPECT_GT(b->pictureBox.minY(), b->titleAt.y) << "the picture above the word";
        // Drawn from the pack, over its box.
        bool drawn = false;
        // Textures are matched by file name within their path. Each vertex must lie on a left or
        // right edge and also on a top or bottom edge, which leaves only the four corners, so a
        // shrunken or shifted picture fails.
        for (const auto& cmd : list.commands()) {
            if (!cmd.texture || cmd.texture->file().find(file) == std::string::npos)
                continue;
            for (const auto& v : cmd.vertices) {
                EXPECT_TRUE(v.position.x == b->pictureBox.minX() || v.position.x == b->pictureBox.maxX());
                EXPECT_TRUE(v.position.y == b->pictureBox.minY() || v.position.y == b->pictureBox.maxY());
            }
            drawn = true;
        }
        EXPECT_TRUE(drawn) << file << " is not in the pack or not drawn";
    }
    // A third answer has no picture to guess at: its words alone, in the middle.
    EXPECT_TRUE(buttons[1].picture.empty());
    EXPECT_FLOAT_EQ(buttons[1].titleAt.y, buttons[1].box.midY());
    director.reset();
}

TEST_F(DialogOverlayTest, DrawsOnlyWhileOpenAndNeverFailsOnATinyWindow) {
    OverlayPainter painter;
    engine::DrawList list;
    overlay.draw(painter, list, window);
    EXPECT_TRUE(list.commands().empty());
    overlay.open(exitDialog());
    overlay.draw(painter, list, window);
    EXPECT_FALSE(list.commands().empty());
    engine::DrawList tiny;
    // Nothing is asserted about this list: getting through the call at one pixel is the check.
    overlay.draw(painter, tiny, {1, 1});
}

TEST_F(DialogOverlayTest, NothingToDismissIsHarmless) {
    // With no dialog open, dismissNewest() returns false and the input calls never reach the
    // callback.
    EXPECT_FALSE(overlay.dismissNewest(kReturnButton));
    overlay.escape();
    overlay.enter();
    click({500, 500});
    EXPECT_TRUE(dismissed.empty());
}

} // namespace
} // namespace desktop
