/*
 * Renders text with a real system font and checks the label's size, its texture, the cache entry
 * behind it and what it draws. A label turns its string into a picture kept in the texture cache
 * under a name of its own, and new text swaps the picture under that same name. Empty text and a
 * missing font must still yield a usable label.
 */
#include <gtest/gtest.h>

#include "engine/engine_fixture.h"
#include "engine/render/draw_list.h"
#include "engine/render/test_assets.h"
#include "engine/ui/label.h"

namespace engine::fixtures {
namespace {

constexpr const char* kFontDir = "/usr/share/fonts/truetype/dejavu";
constexpr const char* kFont = "DejaVuSans.ttf";

// Makes the system font folder the sole asset root, so the font names in these tests are looked up
// there and nowhere else.
class LabelTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        director().filePaths().setAssetRoots({kFontDir});
    }
};

TEST_F(LabelTest, ContentSizeIsTheMeasuredText) {
    Ref<Label> one = Label::create("7", kFont, 60);
    Ref<Label> two = Label::create("15", kFont, 60);
    Ref<Label> big = Label::create("15", kFont, 120);
    ASSERT_TRUE(one && two && big);
    EXPECT_GT(one->contentSize().width, 10);
    // The factor is 1.6 and not 2 because glyph spacing keeps two digits from being exactly twice
    // as wide as one.
    EXPECT_GT(two->contentSize().width, one->contentSize().width * 1.6f);
    EXPECT_NEAR(one->contentSize().height, 60 * 1.17, 10); // a line of a 60-point font
    EXPECT_NEAR(big->contentSize().width, two->contentSize().width * 2, 6);
    ASSERT_TRUE(two->texture());
    EXPECT_EQ(two->texture()->size(), two->contentSize());
    EXPECT_EQ(two->string(), "15");
    EXPECT_EQ(two->fontFile(), kFont);
}

TEST_F(LabelTest, NewTextReplacesThePictureInTheCache) {
    Ref<Label> label = Label::create("7", kFont, 40);
    ASSERT_TRUE(label->texture());
    // Held as a copy, because setString puts another picture in place of the texture this name was
    // read from.
    const std::string name = label->texture()->file();
    EXPECT_EQ(director().textureCache().get(name).get(), label->texture());
    const float narrow = label->contentSize().width;
    label->setString("12345");
    EXPECT_GT(label->contentSize().width, narrow * 3);
    EXPECT_EQ(label->texture()->file(), name);
    EXPECT_EQ(director().textureCache().get(name).get(), label->texture());

    // Two labels never share a cache name.
    Ref<Label> other = Label::create("12345", kFont, 40);
    EXPECT_NE(other->texture()->file(), name);
}

TEST_F(LabelTest, GlyphsAreDrawnInTheTextColour) {
    Ref<Label> label = Label::create("88", kFont, 40);
    label->setTextColor({0, 0, 0, 255});
    const Image& img = label->texture()->image();
    int inked = 0;
    // Walks whole RGBA pixels and passes over those with alpha below 200, the background and the
    // soft glyph edges, so only solid ink is held to the text colour. The count checked afterwards
    // keeps a blank picture from passing.
    for (std::size_t i = 0; i < img.rgba.size(); i += 4) {
        if (img.rgba[i + 3] < 200)
            continue;
        ++inked;
        EXPECT_LT(img.rgba[i], 40);
    }
    EXPECT_GT(inked, 50);

    label->setPosition({100, 100});
    scene->addChild(label);
    DrawList list;
    director().collectDrawList(scene, list);
    ASSERT_EQ(list.commands().size(), 1u);
    EXPECT_EQ(list.commands()[0].texture, label->texture());
}

TEST_F(LabelTest, EmptyTextHasALineButNoPicture) {
    Ref<Label> label = Label::create("", kFont, 30);
    ASSERT_TRUE(label);
    EXPECT_FALSE(label->texture());
    EXPECT_EQ(label->contentSize().width, 0);
    EXPECT_GT(label->contentSize().height, 20);
}

TEST_F(LabelTest, MissingFontGivesAnEmptyLabelAndOneLogLine) {
    LogCapture log;
    Ref<Label> label = Label::create("10", "Marker Felt.ttf", 60);
    ASSERT_TRUE(label);
    label->setString("11");
    EXPECT_EQ(label->contentSize(), (Size{0, 0}));
    EXPECT_EQ(label->string(), "11");
    // The text was set twice, by create and by setString, and the missing font is still reported
    // once.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("Marker Felt.ttf"), std::string::npos);
}

} // namespace
} // namespace engine::fixtures
