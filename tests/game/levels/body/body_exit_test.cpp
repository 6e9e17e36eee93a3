// Leaving the level by the back key and "Yes" while a tool's loop plays silences it.
#include "body_fixture.h"

namespace body_test {
namespace {

struct LoopCase {
    const char* name;
    int tool;
    double after; // seconds after the tool has reached its target (or the sky)
    const char* loop;
};
void PrintTo(const LoopCase& c, std::ostream* os) {
    *os << c.name;
}

class BodyExit : public BodyLevel, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(BodyExit, BackKeyAndYesStopTheLoopOfTheToolAtWork) {
    const LoopCase c = GetParam();
    playUpTo(c.tool);
    if (c.tool == Torch) { // only in the hand, over the sky
        down(home(Torch));
        slideTo(home(Torch), {400, 650});
    } else {
        carry(c.tool, targetsOf(c.tool).front());
    }
    game.advance(c.after);
    ASSERT_TRUE(loopPlaying());
    EXPECT_GE(effectsPlayed(c.loop), 1);

    game.backKey();
    game.frames(1);
    ASSERT_FALSE(game.openAlerts().empty()) << "the exit dialog";
    game.answerAlert(-1); // "Yes"
    game.frames(2);
    EXPECT_FALSE(loopPlaying()) << "the loop went with the level";
    game.advance(4.5);
    EXPECT_EQ(game.findByClass("LevelScreen").size(), 1u);
    EXPECT_FALSE(loopPlaying());
}

INSTANTIATE_TEST_SUITE_P(, BodyExit,
                         ::testing::Values(LoopCase{"torch_in_the_hand", Torch, 0.5, "gas welding.mp3"},
                                           LoopCase{"oil_pour", OilCan, 1.5, "Fuel_Filling.mp3"},
                                           LoopCase{"paint", PaintGun, 1.0, "painting sound.mp3"}),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
} // namespace body_test
