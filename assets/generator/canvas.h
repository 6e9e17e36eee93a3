#pragma once
// A float RGBA canvas that shapes are painted on through signed distances, so edges come out
// anti-aliased and everything outside a shape stays fully transparent.
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "manifest.h"

namespace assetgen {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
};

Color toColor(Rgba8 c);
Color mix(Color a, Color b, float t);
Color shade(Color c, float factor); // factor < 1 darkens, > 1 lightens towards white
Color withAlpha(Color c, float a);

struct P {
    float x = 0, y = 0;
};

// Signed distance in pixels: negative inside. Image coordinates, y grows downwards.
using Sdf = std::function<float(P)>;
using Paint = std::function<Color(P)>;

namespace sdf {
Sdf box(P centre, P half, float radius = 0);
Sdf ellipse(P centre, P radii);
Sdf circle(P centre, float radius);
Sdf capsule(P a, P b, float radius);
Sdf polygon(std::vector<P> points);
Sdf unite(Sdf a, Sdf b);
Sdf subtract(Sdf a, Sdf cut);
Sdf outline(Sdf s, float thickness); // a band of the given width centred on the edge
} // namespace sdf

class Canvas {
public:
    // widen > 1 draws everything that much wider than it is drawn (x scaled by widen), for
    // pictures the layout shrinks across: width() is then the width to draw in.
    Canvas(int width, int height, float widen = 1.0f);
    int width() const { return int(std::lround(float(w_) / widen_)); }
    int height() const { return h_; }
    float drawWidth() const { return float(w_) / widen_; }

    // Draws what follows into the square box from origin, `scale` times its own size (a subject
    // laid on a badge); reset() returns to the whole picture.
    void into(P origin, float scale) {
        origin_ = origin;
        scale_ = scale;
    }
    void reset() { into({0, 0}, 1); }
    P origin() const { return origin_; }

    // Paints over what is there; softness widens the edge (glows).
    void fill(const Sdf& shape, const Paint& paint, float softness = 1.0f);
    void fill(const Sdf& shape, Color color, float softness = 1.0f);
    // Makes the inside of the shape see-through again.
    void erase(const Sdf& shape);
    // Straight (not premultiplied) RGBA bytes, rows from the top.
    std::vector<std::uint8_t> rgba() const;

private:
    int w_, h_;
    float widen_ = 1;
    P origin_{0, 0};
    float scale_ = 1;
    std::vector<Color> px_; // premultiplied
};

void drawShape(Canvas& canvas, const Entry& entry);
// The shapes drawn through the entry's path points; false for any other shape.
bool drawPathShape(Canvas& canvas, const Entry& entry);

} // namespace assetgen
