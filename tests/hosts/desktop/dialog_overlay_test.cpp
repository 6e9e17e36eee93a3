#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "hosts/desktop/dialog_overlay.h"
#include "hosts/desktop/overlay_painter.h"

namespace desktop {
namespace {

Dialog exitDialog() {
    return {{}, "Glimmoto", "Are You Sure Do you Want To Exit ?", "No", "Yes", ""};
}

class DialogOverlayTest : public ::testing::Test {
protected:
    std::vector<std::pair<std::string, int>> dismissed;
    DialogOverlay overlay{[this](const std::string& id, int code) { dismissed.emplace_back(id, code); }};
    engine::Size window{1024, 768};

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
        EXPECT_EQ(dismissed.back(), std::pair(id, code)) << title;
        EXPECT_FALSE(overlay.isOpen());
    }
}

TEST_F(DialogOverlayTest, EscapeClosesWithTheOtherCodeAndEnterConfirms) {
    std::string first = overlay.open(exitDialog());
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
    overlay.mouseDown(centreOf("Yes"), window);
    overlay.mouseUp(centreOf("No"), window);
    click({5, 5}); // the dimmed backdrop
    EXPECT_TRUE(dismissed.empty());
    EXPECT_TRUE(overlay.isOpen());
}

TEST_F(DialogOverlayTest, AnAnswerThatOpensTheNextDialogKeepsIt) {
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
        }
        EXPECT_LE(buttons[0].box.maxX(), buttons[1].box.minX());
    }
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
    overlay.draw(painter, tiny, {1, 1});
}

TEST_F(DialogOverlayTest, NothingToDismissIsHarmless) {
    EXPECT_FALSE(overlay.dismissNewest(kReturnButton));
    overlay.escape();
    overlay.enter();
    click({500, 500});
    EXPECT_TRUE(dismissed.empty());
}

} // namespace
} // namespace desktop
