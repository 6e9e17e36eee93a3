#pragma once
// Draws the host's own overlays (dialogs, simulated ads) in window pixels, origin lower-left:
// flat colour rectangles, pictures from the asset pack and text through the engine's labels.
#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "engine/base/ref.h"
#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/render/draw_list.h"

namespace engine {
class Label;
}

namespace desktop {

class OverlayPainter {
public:
    OverlayPainter();
    ~OverlayPainter();
    OverlayPainter(const OverlayPainter&) = delete;
    OverlayPainter& operator=(const OverlayPainter&) = delete;

    void rect(engine::DrawList& out, const engine::Rect& r, engine::Color4 colour) const;
    // Text centred on a point, at most maxWidth wide (shrunk to fit).
    void text(engine::DrawList& out, const std::string& s, float pixelSize, engine::Vec2 centre,
              engine::Color4 colour, float maxWidth = 0);
    // A picture of the asset pack stretched over the box, tinted by colour (white: as drawn).
    // Nothing is drawn for a picture the pack does not have.
    void picture(engine::DrawList& out, const std::string& file, const engine::Rect& r,
                 engine::Color4 tint = {255, 255, 255, 255}) const;
    // Drops the cached text pictures (a new renderer, or to free memory).
    void clear();

    // Overlays are laid out for a 1024 × 768 window and scaled with its smaller axis.
    static float unit(engine::Size window) {
        return std::min(window.width / 1024.0f, window.height / 768.0f);
    }

    // The overlays' font, from the asset folders.
    static constexpr const char* kFont = "Marker Felt.ttf";

private:
    engine::Label* label(const std::string& s, int size, engine::Color4 colour);
    // Text, size and colour (packed): each label renders its picture once.
    std::map<std::tuple<std::string, int, std::uint32_t>, engine::Ref<engine::Label>> labels_;
};

} // namespace desktop
