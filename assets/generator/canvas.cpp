/*
 * Turns signed distance functions into anti-aliased pixels. The sdf builders return closures that
 * measure how far a point lies from an edge, the combining functions wrap such closures, and
 * Canvas samples the result once at each pixel centre. Painting composites over what is already
 * there, so the order of calls is the order of layers. The box set by into() is shared state read
 * by both painting and erasing, so it has to be set before the calls it should affect. Pixels stay
 * premultiplied until rgba() divides the alpha out.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>

namespace assetgen {
namespace {

float length(P p) {
    return std::sqrt(p.x * p.x + p.y * p.y);
}
float clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

} // namespace

Color toColor(Rgba8 c) {
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color shade(Color c, float factor) {
    if (factor <= 1)
        return {c.r * factor, c.g * factor, c.b * factor, c.a};
    const float t = std::min(factor - 1, 1.0f);
    return {c.r + (1 - c.r) * t, c.g + (1 - c.g) * t, c.b + (1 - c.b) * t, c.a};
}

Color withAlpha(Color c, float a) {
    return {c.r, c.g, c.b, a};
}

namespace sdf {

Sdf box(P centre, P half, float radius) {
    // A corner cannot be rounder than the box's shorter half side.
    radius = std::min({radius, half.x, half.y});
    return [=](P p) {
        // abs() folds the four quadrants into one, so a single corner is measured.
        const float qx = std::abs(p.x - centre.x) - half.x + radius;
        const float qy = std::abs(p.y - centre.y) - half.y + radius;
        const float outside = length({std::max(qx, 0.0f), std::max(qy, 0.0f)});
        // Outside, length() gives the distance; inside, both q are negative, length() is 0 and the
        // larger q gives the negative depth.
        return outside + std::min(std::max(qx, qy), 0.0f) - radius;
    };
}

Sdf ellipse(P centre, P radii) {
    return [=](P p) {
        const P d{(p.x - centre.x), (p.y - centre.y)};
        // k0 is 1 on the edge. Dividing by k1 turns it into an approximate distance, exact for a
        // circle: radii 10 and a point 20 away give 2 * 1 / 0.2 = 10.
        const float k0 = length({d.x / radii.x, d.y / radii.y});
        const float k1 = length({d.x / (radii.x * radii.x), d.y / (radii.y * radii.y)});
        // At the exact centre the formula would be 0 / 0.
        if (k1 == 0)
            return -std::min(radii.x, radii.y);
        return k0 * (k0 - 1.0f) / k1;
    };
}

Sdf circle(P centre, float radius) {
    return [=](P p) { return length({p.x - centre.x, p.y - centre.y}) - radius; };
}

Sdf capsule(P a, P b, float radius) {
    return [=](P p) {
        const P pa{p.x - a.x, p.y - a.y}, ba{b.x - a.x, b.y - a.y};
        const float bb = ba.x * ba.x + ba.y * ba.y;
        // h is the nearest spot along the segment, 0 at a and 1 at b. When both ends coincide the
        // capsule becomes a circle.
        const float h = bb == 0 ? 0 : clamp01((pa.x * ba.x + pa.y * ba.y) / bb);
        return length({pa.x - ba.x * h, pa.y - ba.y * h}) - radius;
    };
}

// Needs at least one point. Winding direction does not matter, because the crossing test below
// handles edges going either way.
Sdf polygon(std::vector<P> v) {
    return [v = std::move(v)](P p) {
        float d = length({p.x - v[0].x, p.y - v[0].y});
        // d stays squared through the loop, so one square root at the end is enough.
        d *= d;
        float s = 1;
        for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
            const P e{v[j].x - v[i].x, v[j].y - v[i].y};
            const P w{p.x - v[i].x, p.y - v[i].y};
            const float ee = e.x * e.x + e.y * e.y;
            const float t = ee == 0 ? 0 : clamp01((w.x * e.x + w.y * e.y) / ee);
            const P b{w.x - e.x * t, w.y - e.y * t};
            d = std::min(d, b.x * b.x + b.y * b.y);
            // The sign flips at each edge crossed level with p. One end is tested with >= and the
            // other with <, so a corner at exactly p.y is not counted twice.
            const bool c1 = p.y >= v[i].y, c2 = p.y<v[j].y, c3 = e.x * w.y> e.y * w.x;
            if ((c1 && c2 && c3) || (!c1 && !c2 && !c3))
                s = -s;
        }
        return s * std::sqrt(d);
    };
}

Sdf unite(Sdf a, Sdf b) {
    return [=](P p) { return std::min(a(p), b(p)); };
}

Sdf subtract(Sdf a, Sdf cut) {
    return [=](P p) { return std::max(a(p), -cut(p)); };
}

Sdf outline(Sdf s, float thickness) {
    return [=](P p) { return std::abs(s(p)) - thickness * 0.5f; };
}

} // namespace sdf

Canvas::Canvas(int width, int height, float widen)
    : w_(width), h_(height), widen_(widen > 0 ? widen : 1.0f), px_(std::size_t(width) * std::size_t(height)) {
    // A default Color has alpha 1, so without this the canvas would start opaque black.
    for (auto& c : px_)
        c = {0, 0, 0, 0};
}

void Canvas::fill(const Sdf& shape, const Paint& paint, float softness) {
    softness = std::max(softness, 0.5f);
    for (int y = 0; y < h_; ++y) {
        for (int x = 0; x < w_; ++x) {
            // Pixel centre to drawing space, then into the current box.
            const P p{((x + 0.5f) / widen_ - origin_.x) / scale_, (y + 0.5f - origin_.y) / scale_};
            // The distance is in drawing units, hence the scale_. At softness 1 an edge through
            // the pixel centre covers 0.5, and half a pixel inside covers 1.
            const float coverage = clamp01(0.5f - shape(p) * scale_ / softness);
            if (coverage <= 0)
                continue;
            const Color c = paint(p);
            const float a = c.a * coverage;
            Color& d = px_[std::size_t(y) * std::size_t(w_) + std::size_t(x)];
            // The paint is premultiplied here as it is blended: white at a = 0.5 on an empty pixel
            // stores 0.5 in all four channels.
            d = {c.r * a + d.r * (1 - a), c.g * a + d.g * (1 - a), c.b * a + d.b * (1 - a),
                 a + d.a * (1 - a)};
        }
    }
}

void Canvas::fill(const Sdf& shape, Color color, float softness) {
    fill(
        shape, [color](P) { return color; }, softness);
}

void Canvas::erase(const Sdf& shape) {
    for (int y = 0; y < h_; ++y) {
        for (int x = 0; x < w_; ++x) {
            const P p{((x + 0.5f) / widen_ - origin_.x) / scale_, (y + 0.5f - origin_.y) / scale_};
            const float keep = 1 - clamp01(0.5f - shape(p) * scale_);
            Color& d = px_[std::size_t(y) * std::size_t(w_) + std::size_t(x)];
            // Colour shrinks along with alpha because it is premultiplied; lowering alpha alone
            // would brighten the pixel in rgba().
            d = {d.r * keep, d.g * keep, d.b * keep, d.a * keep};
        }
    }
}

std::vector<std::uint8_t> Canvas::rgba() const {
    std::vector<std::uint8_t> out(px_.size() * 4);
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(clamp01(v) * 255.0f)); };
    for (std::size_t i = 0; i < px_.size(); ++i) {
        const Color& c = px_[i];
        const float a = clamp01(c.a);
        // Empty pixels get 0 instead of a division by zero. A stored 0.5 in all channels comes out
        // as 255, 255, 255, 128.
        const float inv = a > 0 ? 1.0f / a : 0.0f;
        out[i * 4 + 0] = byte(c.r * inv);
        out[i * 4 + 1] = byte(c.g * inv);
        out[i * 4 + 2] = byte(c.b * inv);
        out[i * 4 + 3] = byte(a);
    }
    return out;
}

} // namespace assetgen
