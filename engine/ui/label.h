/*
 * A sprite whose picture is rendered anew from its text, font, size, alignment and colour.
 */
#pragma once
// Text in a TrueType font; the content size is the measured text.
#include <string>

#include "engine/node/sprite.h"

namespace engine {

enum class TextAlign { Left, Center, Right };

class Label : public Sprite {
public:
    // A font that cannot be found still gives a label, only without a picture.
    static Ref<Label> create(const std::string& text, const std::string& fontFile, float fontSize,
                             TextAlign align = TextAlign::Center);
    bool init() override { return true; }
    const char* kind() const override { return "Label"; }

    void setString(const std::string& text);
    const std::string& string() const { return text_; }
    const std::string& fontFile() const { return font_; }
    void setTextColor(Color4 c);

private:
    void rebuild();
    std::string text_;
    std::string font_;
    float fontSize_ = 12;
    TextAlign align_ = TextAlign::Center;
    Color4 textColor_{255, 255, 255, 255};
    // Empty until a render succeeds, then kept.
    std::string textureName_;
    // Never reset, so a label logs a missing font once.
    bool fontMissingReported_ = false;
};

} // namespace engine
