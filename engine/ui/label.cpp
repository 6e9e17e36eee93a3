/*
 * Renders text into a texture and shows it as a sprite. rebuild() does the work: it finds the
 * font, draws with SDL_ttf, copies the surface into an Image and gives the resulting Texture to
 * both the director's cache and the sprite. create() fills in the fields before calling it,
 * because rebuild() reads all its input from them.
 */
#include "engine/ui/label.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/director/director.h"
#include "engine/texture/sdl_surface.h"

namespace engine {
namespace {

// Each label owns one name in the texture cache; a new text replaces its picture there.
std::string nextTextureName(const std::string& font) {
    // One counter serves all labels, so two labels with the same font still get separate cache
    // entries, starting label#1: and label#2:.
    static unsigned counter = 0;
    return "label#" + std::to_string(++counter) + ":" + font;
}

int ttfAlign(TextAlign a) {
    switch (a) {
    case TextAlign::Left:
        return TTF_WRAPPED_ALIGN_LEFT;
    case TextAlign::Right:
        return TTF_WRAPPED_ALIGN_RIGHT;
    default:
        return TTF_WRAPPED_ALIGN_CENTER;
    }
}

} // namespace

Ref<Label> Label::create(const std::string& text, const std::string& fontFile, float fontSize,
                         TextAlign align) {
    Ref<Label> label = makeRef<Label>();
    if (!label) {
        return nullptr;
    }
    label->text_ = text;
    label->font_ = fontFile;
    label->fontSize_ = fontSize;
    label->align_ = align;
    label->rebuild();
    return label;
}

void Label::setString(const std::string& text) {
    // A label left without a texture, for instance by a missing font, tries again even when the
    // text is the same.
    if (text == text_ && texture()) {
        return;
    }
    text_ = text;
    rebuild();
}

void Label::setTextColor(Color4 c) {
    textColor_ = c;
    rebuild();
}

void Label::rebuild() {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        log("label: cannot start the font renderer (%s)", TTF_GetError());
        return;
    }
    Director& director = Director::instance();
    const std::string path = director.filePaths().locate(font_);
    // The size is rounded to a whole number and kept at 1 or more: 12.5 opens the font at 13, 0.3
    // at 1.
    TTF_Font* font =
        path.empty() ? nullptr : TTF_OpenFont(path.c_str(), std::max(1, int(std::lround(fontSize_))));
    if (!font) {
        // An empty label, reported once per label rather than once per text change.
        if (!fontMissingReported_) {
            log("label: font %s not found", font_.c_str());
        }
        fontMissingReported_ = true;
        setTexture(Ref<Texture>());
        return;
    }
    TTF_SetFontWrappedAlign(font, ttfAlign(align_));
    const SDL_Color color{textColor_.r, textColor_.g, textColor_.b, textColor_.a};
    // A wrap width of 0 breaks lines only at newlines in the text.
    SDL_Surface* surface =
        text_.empty() ? nullptr : TTF_RenderUTF8_Blended_Wrapped(font, text_.c_str(), color, 0);
    // Read before the font closes, as the path without a picture needs it below.
    const int lineHeight = TTF_FontHeight(font);
    TTF_CloseFont(font);

    Image image;
    const bool drawn = surface && imageFromSurface(surface, image);
    if (surface) {
        SDL_FreeSurface(surface);
    }
    if (!drawn) {
        setTexture(Ref<Texture>());
        setContentSize({0, float(lineHeight)}); // an empty text still has a line's height
        return;
    }
    // Named at the first successful render; later ones reuse the name and so replace the same
    // cache entry.
    if (textureName_.empty()) {
        textureName_ = nextTextureName(font_);
    }
    Ref<Texture> texture(new (std::nothrow) Texture(textureName_, std::move(image)));
    if (!texture) {
        return;
    }
    // The cache gets a copy of the reference, so the trim() inside add() cannot free the texture
    // before the sprite takes it.
    director.textureCache().add(textureName_, texture);
    setTexture(texture);
}

} // namespace engine
