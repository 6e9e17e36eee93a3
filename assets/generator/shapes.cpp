// The picture shapes. Each reads as what it stands for at a glance: a child's game needs
// clear silhouettes more than detail.
#include <cmath>
#include <map>
#include <numbers>
#include <random>

#include "canvas.h"
#include "makeover_shapes.h"
#include "subjects.h"

namespace assetgen {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

struct Box {
    float w, h;
    float m() const { return std::min(w, h); }
    P c() const { return {w * 0.5f, h * 0.5f}; }
};

// Uses the top of the raw 32-bit range rather than a standard distribution, whose output may
// differ between library implementations. Expect both ends: 0 gives 0, and the largest engine
// values round up to 2^32 as floats and so give exactly 1.
float unit(std::mt19937& rng) {
    return float(rng()) / 4294967296.0f;
}

// Blends by the picture's height h, not by the height of the shape being filled, so a small shape
// low in the picture shows only the lower end of the blend. The clamp holds the end colours for
// samples above 0 or below h. Everything is captured by value because the Paint is used after this
// call returns.
Paint vertical(Color top, Color bottom, float h) {
    return [=](P p) { return mix(top, bottom, std::clamp(p.y / h, 0.0f, 1.0f)); };
}

// Walks 2 * points corners, even ones on the outer radius and odd ones on the inner, each pi /
// points further round. With 5 points that is 36 degrees a step. Since y grows downwards, the
// start at -pi / 2 puts the first tip straight up; turn, in radians, rotates the whole star from
// there.
std::vector<P> starPoints(P c, float outer, float inner, int points, float turn = 0) {
    std::vector<P> v;
    for (int i = 0; i < points * 2; ++i) {
        const float r = i % 2 == 0 ? outer : inner;
        const float a = -kPi / 2 + turn + float(i) * kPi / float(points);
        v.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return v;
}

void rect(Canvas& cv, Box b, Color c, std::optional<Color> c2) {
    // Filled out to the picture's edges, with nothing past them to smooth into: one colour
    // throughout, edge pixels too.
    cv.fill(sdf::box(b.c(), {b.w / 2 + 1, b.h / 2 + 1}), c);
    // The band is centred on the picture's edge, so half of it falls outside; doubling the width
    // leaves the intended border visible. A 100 by 100 box gets a band 8 wide, of which 4 shows.
    if (c2)
        cv.fill(sdf::outline(sdf::box(b.c(), {b.w / 2, b.h / 2}), std::max(2.0f, b.m() * 0.04f) * 2), *c2);
}

void roundrect(Canvas& cv, Box b, Color c, std::optional<Color> c2) {
    // The inner corner radius is the outer one less the border, which keeps both curves on the
    // same centre and the border equally thick round the corner. A 100 by 100 box has a border of
    // 5, an outer radius of 20 and an inner one of 15.
    const float border = std::max(2.0f, b.m() * 0.05f);
    const Sdf outer = sdf::box(b.c(), {b.w / 2 - 0.5f, b.h / 2 - 0.5f}, b.m() * 0.2f);
    const Sdf inner = sdf::box(b.c(), {b.w / 2 - border, b.h / 2 - border}, b.m() * 0.2f - border);
    cv.fill(inner, vertical(shade(c, 1.15f), c, b.h));
    cv.fill(sdf::subtract(outer, inner), c2.value_or(shade(c, 0.7f)));
}

void ellipse(Canvas& cv, Box b, Color c, std::optional<Color> c2) {
    cv.fill(sdf::ellipse(b.c(), {b.w / 2 - 0.5f, b.h / 2 - 0.5f}), c);
    if (c2)
        cv.fill(sdf::outline(sdf::ellipse(b.c(), {b.w / 2 - 2, b.h / 2 - 2}), std::max(2.0f, b.m() * 0.04f)),
                *c2);
}

// Round things stay round whatever the box: a circle as large as fits, centred.
P roundRadii(Box b, float inset = 0.5f) {
    const float r = b.m() / 2 - inset;
    return {r, r};
}

void circle(Canvas& cv, Box b, Color c, std::optional<Color> c2) {
    cv.fill(sdf::ellipse(b.c(), roundRadii(b)), c);
    if (c2)
        cv.fill(sdf::outline(sdf::ellipse(b.c(), roundRadii(b, 2)), std::max(2.0f, b.m() * 0.08f)), *c2);
}

void ring(Canvas& cv, Box b, Color c, std::optional<Color> c2) {
    // The circle passed to outline is the middle line of the band, so the inset is half the
    // thickness plus half a pixel at the picture's edge. In a 120 box t is 20 and the middle
    // radius 49.5, so the band runs from 39.5 to 59.5.
    const float t = b.m() / 6;
    const Sdf band = sdf::outline(sdf::ellipse(b.c(), roundRadii(b, t / 2 + 0.5f)), t);
    cv.fill(band, c);
    if (c2)
        cv.fill(sdf::outline(sdf::ellipse(b.c(), roundRadii(b, t / 2)), t * 0.25f), *c2);
}

void arrow(Canvas& cv, Box b, Color c, std::optional<Color> c2) {
    const float pad = std::max(1.5f, b.m() * 0.04f);
    // The arrow points down. The shaft ends at 0.6 of the height less pad, below the head's top at
    // 0.48, so the two overlap and unite without a seam; shortening the shaft past that line would
    // split them.
    const Sdf shaft = sdf::box({b.w / 2, b.h * 0.3f}, {b.w * 0.2f, b.h * 0.3f - pad}, b.w * 0.05f);
    const Sdf head = sdf::polygon({{pad, b.h * 0.48f}, {b.w - pad, b.h * 0.48f}, {b.w / 2, b.h - pad}});
    const Sdf whole = sdf::unite(shaft, head);
    cv.fill(whole, c2.value_or(shade(c, 0.6f)));
    // Distances are negative inside a shape, so adding pad moves the zero line inwards and shrinks
    // the shape by that much. The darker fill underneath stays visible as an even rim. The other
    // shapes that wrap a distance in a lambda get their rims the same way, and all need the dark
    // fill first.
    cv.fill([whole, pad](P p) { return whole(p) + pad; }, vertical(shade(c, 1.25f), c, b.h));
}

void star(Canvas& cv, Box b, Color c, std::optional<Color> c2) {
    const float r = b.m() / 2 - 1;
    // The centre sits slightly low because a five-pointed star reaches r above its centre but only
    // r * cos(36 degrees), about 0.81 r, below it. After the shift it spans 0.92 r up and 0.89 r
    // down from the middle of the box.
    const Sdf s = sdf::polygon(starPoints({b.w / 2, b.h / 2 + r * 0.08f}, r, r * 0.45f, 5));
    cv.fill(s, c2.value_or(shade(c, 0.65f)));
    const float edge = std::max(1.5f, r * 0.08f);
    cv.fill([s, edge](P p) { return s(p) + edge; }, vertical(shade(c, 1.3f), c, b.h));
}

// Painted from the outside in: rubber, tread, rim, spokes, hub. Each layer covers the middle of
// the one before, so changing the order would hide the smaller parts.
void tyre(Canvas& cv, Box b, Color c, std::optional<Color> c2) {
    const Color rim = c2.value_or(Color{0.75f, 0.76f, 0.8f, 1});
    const P o = b.c();
    const P r = roundRadii(b);
    cv.fill(sdf::ellipse(o, r), c);
    // Tread blocks round the edge.
    for (int i = 0; i < 24; ++i) {
        // The 24 blocks stand 15 degrees apart and run from 0.84 to 0.97 of the radius, clear of
        // the rim that starts at 0.62.
        const float a = float(i) * 2 * kPi / 24;
        const P dir{std::cos(a), std::sin(a)};
        const P from{o.x + dir.x * r.x * 0.84f, o.y + dir.y * r.y * 0.84f};
        const P to{o.x + dir.x * r.x * 0.97f, o.y + dir.y * r.y * 0.97f};
        cv.fill(sdf::capsule(from, to, b.m() * 0.012f + 0.5f), shade(c, 2.0f));
    }
    cv.fill(sdf::ellipse(o, {r.x * 0.62f, r.y * 0.62f}), shade(rim, 0.75f));
    cv.fill(sdf::ellipse(o, {r.x * 0.56f, r.y * 0.56f}), vertical(shade(rim, 1.3f), shade(rim, 0.85f), b.h));
    // Five spokes 72 degrees apart, the first pointing up. All start at the centre, and the hub
    // discs drawn next hide where they meet. They end at 0.5 of the radius, within the brighter
    // rim disc of 0.56.
    for (int i = 0; i < 5; ++i) {
        const float a = -kPi / 2 + float(i) * 2 * kPi / 5;
        cv.fill(
            sdf::capsule(o, {o.x + std::cos(a) * r.x * 0.5f, o.y + std::sin(a) * r.y * 0.5f}, b.m() * 0.035f),
            shade(rim, 0.7f));
    }
    cv.fill(sdf::ellipse(o, {r.x * 0.18f, r.y * 0.18f}), shade(rim, 0.6f));
    cv.fill(sdf::ellipse(o, {r.x * 0.1f, r.y * 0.1f}), shade(rim, 1.2f));
}

// Sizes along the car follow the width, but arches and wheels take their radius from the height
// alone, so they stay circular in any box. The wheel centres, 0.223 and 0.81 across and 0.8 down,
// appear in the arches, in the wheel loop and again in carMud; move them together.
void car(Canvas& cv, Box b, Color c, std::optional<Color> c2) {
    const Color dark = shade(c, 0.6f);
    const Color glass = c2.value_or(Color{0.62f, 0.85f, 0.98f, 1});
    const float w = b.w, h = b.h;
    // Cabin above, body below; the wheel arches leave room for wheels drawn on top.
    const Sdf cabin = sdf::polygon(
        {{w * 0.24f, h * 0.45f}, {w * 0.33f, h * 0.1f}, {w * 0.66f, h * 0.1f}, {w * 0.8f, h * 0.45f}});
    // The body spans 0.4 to 0.8 of the height and the cabin reaches down to 0.45, an overlap that
    // joins them into one outline. The arch centres lie on the body's lower edge, so each arch
    // cuts about a half circle out of it.
    const Sdf body = sdf::box({w * 0.5f, h * 0.6f}, {w * 0.485f, h * 0.2f}, h * 0.12f);
    Sdf whole = sdf::unite(cabin, body);
    const Sdf archL = sdf::circle({w * 0.223f, h * 0.8f}, h * 0.2f);
    const Sdf archR = sdf::circle({w * 0.81f, h * 0.8f}, h * 0.2f);
    whole = sdf::subtract(whole, sdf::unite(archL, archR));
    cv.fill(whole, dark);
    const float edge = std::max(2.0f, h * 0.015f);
    cv.fill([whole, edge](P p) { return whole(p) + edge; }, vertical(shade(c, 1.25f), c, h));
    cv.fill(sdf::polygon({{w * 0.29f, h * 0.42f},
                          {w * 0.355f, h * 0.16f},
                          {w * 0.49f, h * 0.16f},
                          {w * 0.49f, h * 0.42f}}),
            glass);
    cv.fill(sdf::polygon({{w * 0.52f, h * 0.42f},
                          {w * 0.52f, h * 0.16f},
                          {w * 0.645f, h * 0.16f},
                          {w * 0.745f, h * 0.42f}}),
            glass);
    cv.fill(sdf::box({w * 0.42f, h * 0.52f}, {w * 0.025f, h * 0.008f + 1}), dark); // door handles
    cv.fill(sdf::box({w * 0.62f, h * 0.52f}, {w * 0.025f, h * 0.008f + 1}), dark);
    cv.fill(sdf::box({w * 0.03f, h * 0.55f}, {w * 0.02f, h * 0.04f}, 3), Color{1, 0.85f, 0.3f, 1}); // lights
    cv.fill(sdf::box({w * 0.97f, h * 0.55f}, {w * 0.02f, h * 0.04f}, 3), Color{0.95f, 0.2f, 0.15f, 1});
    // Wheels in the arches; a level may lay its own wheel sprites over them.
    for (float x : {0.223f, 0.81f}) {
        const P o{w * x, h * 0.8f};
        // The wheel radius of 0.19 is just under the arch's 0.2, which leaves a thin gap of 0.01
        // of the height between tyre and body.
        cv.fill(sdf::circle(o, h * 0.19f), Color{0.13f, 0.13f, 0.14f, 1});
        cv.fill(sdf::circle(o, h * 0.11f), Color{0.72f, 0.74f, 0.78f, 1});
        cv.fill(sdf::circle(o, h * 0.04f), Color{0.45f, 0.46f, 0.5f, 1});
    }
}

// How much of a lit button the button inside its ring takes.
constexpr float kLitButtonInner = 0.66f;

void button(Canvas& cv, Box b, Color c, std::optional<Color> c2) {
    const P o = b.c();
    const P r = roundRadii(b);
    cv.fill(sdf::ellipse(o, r), c2.value_or(shade(c, 0.6f)));
    // The gradient disc covers all but the outer 12 percent of the radius, and that remainder is
    // the rim. The highlight after it is translucent, so it must come last to tint the face.
    cv.fill(sdf::ellipse(o, {r.x * 0.88f, r.y * 0.88f}), vertical(shade(c, 1.2f), shade(c, 0.85f), b.h));
    cv.fill(sdf::ellipse({o.x - r.x * 0.2f, o.y - r.y * 0.45f}, {r.x * 0.5f, r.y * 0.25f}),
            Color{1, 1, 1, 0.35f}, 4);
}

// A button inside a gold ring with a soft glow round it: the panel icon of a tool that can be
// used now stands out at full opacity and fades with its icon while the tool is locked.
void litButton(Canvas& cv, Box b, Color c, std::optional<Color> c2) {
    const P o = b.c();
    const P r = roundRadii(b);
    // A bright sun disc round the button, white sparkles on it: on the pale panel they all but
    // vanish once the icon fades.
    cv.fill(sdf::ellipse(o, {r.x * 0.98f, r.y * 0.98f}), Color{0.8f, 0.4f, 0.0f, 1});
    // The darker disc beneath reaches 0.98 of the radius and this one 0.92, so a thin orange rim
    // is left between the gold and the panel.
    cv.fill(sdf::ellipse(o, {r.x * 0.92f, r.y * 0.92f}),
            vertical(Color{1.0f, 0.92f, 0.1f, 1}, Color{1.0f, 0.6f, 0.0f, 1}, b.h));
    for (int i = 0; i < 4; ++i) {
        // In radians, about 45 degrees plus 90 for each step, so the sparkles sit on the
        // diagonals. They are centred at 0.81 of the radius, on the gold between the inner
        // button's edge at 0.66 and the disc's edge at 0.92.
        const float a = 0.785f + 1.571f * float(i);
        const P at{o.x + r.x * 0.81f * std::cos(a), o.y + r.y * 0.81f * std::sin(a)};
        const float s = b.m() * 0.09f;
        cv.fill(sdf::polygon({{at.x, at.y - s},
                              {at.x + s * 0.3f, at.y - s * 0.3f},
                              {at.x + s, at.y},
                              {at.x + s * 0.3f, at.y + s * 0.3f},
                              {at.x, at.y + s},
                              {at.x - s * 0.3f, at.y + s * 0.3f},
                              {at.x - s, at.y},
                              {at.x - s * 0.3f, at.y - s * 0.3f}}),
                Color{1, 1, 1, 1});
    }
    const float k = kLitButtonInner;
    const P saved = cv.origin();
    // Scaling works from the corner, so the origin moves by the part of the half size that is
    // lost, which keeps the centre in place. In a 100 box with k at 0.66 the offset is 17 and the
    // button covers 17 to 83. The saved origin is put back afterwards for whatever is drawn next.
    cv.into({saved.x + o.x * (1 - k), saved.y + o.y * (1 - k)}, k);
    button(cv, b, c, c2);
    cv.into(saved, 1);
}

// The border is drawn as a band, so a transparent fill leaves a see-through frame.
void panel(Canvas& cv, Box b, Color c, std::optional<Color> c2) {
    const float border = std::max(3.0f, b.m() * 0.05f);
    // The corner radius stops growing at 40, so large boards keep modest corners. A 400 box has a
    // border of 20, a radius of 40 and an inner radius of 30.
    const float radius = std::min(b.m() * 0.15f, 40.0f);
    const Sdf outer = sdf::box(b.c(), {b.w / 2 - 0.5f, b.h / 2 - 0.5f}, radius);
    const Sdf inner = sdf::box(b.c(), {b.w / 2 - border, b.h / 2 - border}, radius - border * 0.5f);
    cv.fill(inner, vertical(shade(c, 1.1f), shade(c, 0.92f), b.h));
    cv.fill(sdf::subtract(outer, inner), c2.value_or(shade(c, 0.55f)));
}

void bar(Canvas& cv, Box b, Color c, std::optional<Color> c2) {
    const Color right = c2.value_or(shade(c, 0.5f));
    // The blend runs from left to right: c at x = 0, the second colour at the full width. Corners
    // are capped at a radius of 8 so that a tall bar does not turn into a pill.
    cv.fill(sdf::box(b.c(), {b.w / 2, b.h / 2}, std::min(b.h * 0.3f, 8.0f)),
            [=](P p) { return mix(c, right, std::clamp(p.x / b.w, 0.0f, 1.0f)); });
}

void drop(Canvas& cv, Box b, Color c, std::optional<Color> c2) {
    // The round part is limited by half the width or 0.36 of the height, whichever is smaller,
    // which leaves height for the tip. The extra 1 keeps the circle a pixel away from the sides,
    // and the centre is placed so its bottom also clears the edge by one.
    const float r = std::min(b.w * 0.5f, b.h * 0.36f) - 1;
    const P o{b.w / 2, b.h - r - 1};
    const float tip = 1;
    // Tangent lines from the tip to the circle.
    const float dy = o.y - tip;
    const float s = r / dy;
    // The side line leaves the axis at asin(r / dy), and the radius to the touching point rises
    // from the horizontal by the same angle. In a 100 by 200 box r is 49 and dy 149, so the angle
    // is about 19 degrees and the cone meets the circle near 46 to each side and 16 above its
    // centre. The clamp keeps asin defined when the circle is larger than dy.
    const float a = std::asin(std::clamp(s, 0.0f, 1.0f));
    const float tx = r * std::cos(a), ty = r * std::sin(a);
    const Sdf cone = sdf::polygon({{b.w / 2, tip}, {o.x + tx, o.y - ty}, {o.x - tx, o.y - ty}});
    const Sdf whole = sdf::unite(sdf::circle(o, r), cone);
    cv.fill(whole, c2.value_or(shade(c, 0.7f)));
    cv.fill([whole](P p) { return whole(p) + 1.5f; }, vertical(shade(c, 1.3f), c, b.h));
    cv.fill(sdf::ellipse({o.x - r * 0.35f, o.y - r * 0.3f}, {r * 0.18f, r * 0.3f}), Color{1, 1, 1, 0.6f}, 2);
}

void tool(Canvas& cv, Box b, Color c, std::optional<Color> c2) {
    const Color handle = c2.value_or(Color{0.55f, 0.35f, 0.2f, 1});
    const float w = b.w, h = b.h;
    const float hw = std::max(2.0f, w * 0.11f);
    // The handle starts at 0.42 of the height, the head's lower edge, and its rounded top goes
    // further up under the head, which is painted later and hides it. The lower end stops hw + 1
    // short because the capsule's round cap adds hw beyond its end point.
    cv.fill(sdf::capsule({w * 0.5f, h * 0.42f}, {w * 0.5f, h - hw - 1}, hw), shade(handle, 0.7f));
    cv.fill(sdf::capsule({w * 0.5f, h * 0.42f}, {w * 0.5f, h - hw - 1}, hw * 0.75f), handle);
    const Sdf head = sdf::box({w * 0.5f, h * 0.22f}, {w * 0.46f, h * 0.2f}, std::min(w, h) * 0.08f);
    cv.fill(head, shade(c, 0.65f));
    cv.fill([head](P p) { return head(p) + 2.0f; }, vertical(shade(c, 1.3f), c, h * 0.45f));
}

void background(Canvas& cv, Box b, Color c, std::optional<Color> c2) {
    cv.fill(sdf::box(b.c(), {b.w / 2 + 1, b.h / 2 + 1}), vertical(c, c2.value_or(shade(c, 0.5f)), b.h));
}

// The second colour is ignored. The layers go from a wide faint haze through a thin four-pointed
// star to a white core, which would be tinted by the others if it were painted before them.
void sparkle(Canvas& cv, Box b, Color c, std::optional<Color>) {
    const P o = b.c();
    const float r = b.m() / 2 - 1;
    cv.fill(sdf::circle(o, r * 0.1f), withAlpha(c, 0.5f * c.a), r * 0.8f);
    cv.fill(sdf::polygon(starPoints(o, r, r * 0.16f, 4)), c, 1.5f);
    cv.fill(sdf::circle(o, r * 0.12f), Color{1, 1, 1, 1}, 2);
}

void glow(Canvas& cv, Box b, Color c, std::optional<Color>) {
    const P o = b.c();
    const float r = b.m() / 2;
    cv.fill(sdf::circle(o, r), [=](P p) {
        const float d = std::sqrt((p.x - o.x) * (p.x - o.x) + (p.y - o.y) * (p.y - o.y)) / r;
        // The opacity falls with the square of the distance left to the rim: full at the centre, a
        // quarter at half the radius, nothing at the rim. Because it reaches zero exactly where
        // the circle ends, no edge shows.
        const float t = std::clamp(1.0f - d, 0.0f, 1.0f);
        return withAlpha(c, c.a * t * t);
    });
}

void blob(Canvas& cv, Box b, Color c, std::optional<Color> c2, const std::string& name) {
    // The same name gives the same picture on every run. Each unit call takes the next number in
    // the sequence, so adding, removing or reordering calls changes all the details that follow.
    std::mt19937 rng(nameSeed(name));
    const P o = b.c();
    Sdf s = sdf::ellipse(o, {b.w * 0.33f, b.h * 0.33f});
    for (int i = 0; i < 7; ++i) {
        const float a = unit(rng) * 2 * kPi;
        // Circle centres lie 0.16 to 0.26 of the box from the middle, inside the core ellipse of
        // 0.33, so no lump can come loose. The farthest reach is 0.26 + 0.22 = 0.48, which keeps
        // the lumps within the box's half size of 0.5.
        const float d = 0.16f + unit(rng) * 0.1f;
        const float rr = (0.14f + unit(rng) * 0.08f) * b.m();
        s = sdf::unite(s, sdf::circle({o.x + std::cos(a) * b.w * d, o.y + std::sin(a) * b.h * d}, rr));
    }
    cv.fill(s, c, std::max(1.5f, b.m() * 0.03f));
    if (c2) {
        for (int i = 0; i < 5; ++i) {
            // Braces evaluate their values from left to right, so x takes its random number before
            // y. A call in parentheses would not promise that order, and the picture could then
            // differ between compilers. The spots are drawn after the outline, so giving a second
            // colour does not alter the blob's shape.
            const P spot{b.w * (0.3f + unit(rng) * 0.4f), b.h * (0.3f + unit(rng) * 0.4f)};
            cv.fill(sdf::circle(spot, b.m() * (0.04f + unit(rng) * 0.05f)), *c2, 1.5f);
        }
    }
}

void crack(Canvas& cv, Box b, Color c, std::optional<Color> c2, const std::string& name) {
    std::mt19937 rng(nameSeed(name));
    const float t = std::max(1.5f, b.m() * 0.025f);
    const P o = b.c();
    for (int arm = 0; arm < 5; ++arm) {
        // The arms start 72 degrees apart and each is turned by up to 0.8 radians, about 46
        // degrees, so their base directions keep their order round the circle.
        const float a = float(arm) * 2 * kPi / 5 + unit(rng) * 0.8f;
        P from = o;
        for (int step = 1; step <= 4; ++step) {
            const float d = float(step) / 4 * (b.m() * 0.47f);
            // The wobble, at most 0.3 radians either way, is applied to the arm's base angle and
            // not to the previous step, so the line zigzags without curling away.
            const float wob = (unit(rng) - 0.5f) * 0.6f;
            // Dividing by the shorter side and multiplying by the real one stretches the crack to
            // fill an oblong box: at 200 by 100 an arm reaches up to 94 sideways but 47 up or
            // down. Its thickness falls from t at the first step to 0.4 t at the fourth.
            const P to{o.x + std::cos(a + wob) * d * b.w / b.m(), o.y + std::sin(a + wob) * d * b.h / b.m()};
            cv.fill(sdf::capsule(from, to, t * (1.2f - 0.2f * float(step))), c);
            from = to;
        }
    }
    if (c2)
        cv.fill(sdf::circle(o, b.m() * 0.06f), *c2);
}

// Dirt or foam scattered across the middle band of a picture: the body of a car laid under it.
void spots(Canvas& cv, Box b, Color c, std::optional<Color> c2, const std::string& name) {
    std::mt19937 rng(nameSeed(name));
    // One spot for each 9000 square pixels, within 6 to 40: a 900 by 380 picture gets 38. With a
    // second colour every third spot uses it, starting with the first.
    const int count = std::clamp(int(b.w * b.h / 9000), 6, 40);
    for (int i = 0; i < count; ++i) {
        const P o{b.w * (0.08f + unit(rng) * 0.84f), b.h * (0.38f + unit(rng) * 0.42f)};
        const float r = b.m() * (0.04f + unit(rng) * 0.06f);
        const Color col = (c2 && i % 3 == 0) ? *c2 : c;
        cv.fill(sdf::unite(sdf::circle(o, r), sdf::circle({o.x + r * 0.8f, o.y + r * 0.3f}, r * 0.7f)), col,
                std::max(1.5f, r * 0.3f));
    }
}

// Mud on a car's side (the box is the car's, as the "car" shape draws it): fewer, paler splotches
// than spots, none on the wheels, so the wheels a job mends stay in sight.
void carMud(Canvas& cv, Box b, Color c, std::optional<Color> c2, const std::string& name) {
    std::mt19937 rng(nameSeed(name));
    const P wheels[] = {{b.w * 0.223f, b.h * 0.8f}, {b.w * 0.81f, b.h * 0.8f}};
    const float wheelRadius = b.h * 0.21f;
    const int count = std::clamp(int(b.w * b.h / 16000), 4, 24);
    // i counts tries and drawn counts splotches that landed. The limit of 20 tries for each wanted
    // splotch ends the loop even when the wheels reject nearly every place; fewer are drawn then.
    // A 900 by 380 box asks for 21 and allows 420 tries.
    for (int i = 0, drawn = 0; drawn < count && i < count * 20; ++i) {
        const P o{b.w * (0.08f + unit(rng) * 0.84f), b.h * (0.4f + unit(rng) * 0.38f)};
        const float r = b.m() * (0.035f + unit(rng) * 0.045f);
        bool onWheel = false;
        for (const P& w : wheels)
            onWheel = onWheel || std::hypot(o.x - w.x, o.y - w.y) < wheelRadius + r * 1.8f;
        if (onWheel)
            continue;
        // Counting by drawn rather than i keeps the second colour on every third visible splotch,
        // however many tries were rejected between them.
        const Color col = (c2 && drawn % 3 == 0) ? *c2 : c;
        cv.fill(sdf::unite(sdf::circle(o, r), sdf::circle({o.x + r * 0.8f, o.y + r * 0.3f}, r * 0.7f)), col,
                std::max(1.5f, r * 0.3f));
        ++drawn;
    }
}

// A wash gantry: two posts and a top beam, open in the middle.
void frame(Canvas& cv, Box b, Color c, std::optional<Color> c2) {
    const float post = std::max(8.0f, b.w * 0.07f);
    const float beam = std::max(8.0f, b.h * 0.16f);
    const Sdf left = sdf::box({post / 2, b.h / 2}, {post / 2, b.h / 2}, 4);
    const Sdf right = sdf::box({b.w - post / 2, b.h / 2}, {post / 2, b.h / 2}, 4);
    const Sdf top = sdf::box({b.w / 2, beam / 2}, {b.w / 2, beam / 2}, 6);
    // The beam overlaps the tops of both posts, and uniting them before filling gives one
    // continuous rim with no lines at the joints.
    const Sdf whole = sdf::unite(sdf::unite(left, right), top);
    cv.fill(whole, c2.value_or(shade(c, 0.6f)));
    cv.fill([whole](P p) { return whole(p) + 3; }, vertical(shade(c, 1.2f), c, b.h));
}

// Hanging wash-curtain strips; the seed shifts the strips so animation frames differ.
void strips(Canvas& cv, Box b, Color c, std::optional<Color> c2, const std::string& name) {
    std::mt19937 rng(nameSeed(name));
    const Color other = c2.value_or(shade(c, 0.7f));
    const int count = std::max(3, int(b.w / 18));
    const float step = b.w / float(count);
    // One sway value serves all the strips, so they lean in parallel and keep their gaps: each is
    // 0.72 of a step wide. A picture 180 wide has 10 strips of step 18, swaying at most 7.2 either
    // way.
    const float sway = (unit(rng) - 0.5f) * step * 0.8f;
    cv.fill(sdf::box({b.w / 2, b.h * 0.04f}, {b.w / 2, b.h * 0.04f}, 3), shade(c, 0.5f));
    for (int i = 0; i < count; ++i) {
        const float x = step * (float(i) + 0.5f);
        cv.fill(sdf::capsule({x, b.h * 0.06f}, {x + sway, b.h - step * 0.4f}, step * 0.36f),
                i % 2 ? other : c);
    }
}

// An engine bay seen from above: the block with its cylinders, a radiator grille and hoses.
void engineBay(Canvas& cv, Box b, Color c, std::optional<Color> c2) {
    const float w = b.w, h = b.h;
    const Color edge = c2.value_or(shade(c, 0.5f));
    panel(cv, b, c, edge);
    const Color metal{0.62f, 0.65f, 0.7f, 1};
    // The block covers 0.21 to 0.69 of the width, and its neighbours are placed against those
    // edges: the battery ends at 0.21, and the hoses run from 0.69 to 0.77, just short of the
    // grille's first bar at 0.78. Moving the block means moving them too.
    const Sdf block = sdf::box({w * 0.45f, h * 0.5f}, {w * 0.24f, h * 0.26f}, b.m() * 0.04f);
    cv.fill(block, shade(metal, 0.7f));
    cv.fill([block](P p) { return block(p) + 4; }, vertical(shade(metal, 1.2f), metal, h));
    for (int i = 0; i < 4; ++i) {
        const P o{w * (0.28f + 0.113f * float(i)), h * 0.42f};
        cv.fill(sdf::circle(o, b.m() * 0.055f), shade(metal, 0.55f));
        cv.fill(sdf::circle(o, b.m() * 0.035f), shade(metal, 0.85f));
    }
    cv.fill(sdf::box({w * 0.45f, h * 0.64f}, {w * 0.2f, h * 0.03f}, 4), Color{0.85f, 0.25f, 0.2f, 1});
    for (int i = 0; i < 8; ++i) {
        const float x = w * (0.78f + 0.015f * float(i));
        cv.fill(sdf::capsule({x, h * 0.22f}, {x, h * 0.78f}, std::max(1.5f, w * 0.004f)), shade(metal, 0.6f));
    }
    cv.fill(sdf::capsule({w * 0.69f, h * 0.35f}, {w * 0.77f, h * 0.3f}, b.m() * 0.02f),
            Color{0.1f, 0.1f, 0.12f, 1});
    cv.fill(sdf::capsule({w * 0.69f, h * 0.66f}, {w * 0.77f, h * 0.72f}, b.m() * 0.02f),
            Color{0.1f, 0.1f, 0.12f, 1});
    cv.fill(sdf::circle({w * 0.14f, h * 0.3f}, b.m() * 0.07f), Color{0.2f, 0.2f, 0.22f, 1}); // battery cap
    cv.fill(sdf::box({w * 0.14f, h * 0.68f}, {w * 0.07f, h * 0.1f}, 6),
            Color{0.15f, 0.35f, 0.6f, 1}); // battery
}

} // namespace

// Looks the name up among the fixed shapes first, then among the seeded ones; seedName matters
// only to the latter. For an unknown name it draws nothing and returns false, which lets callers
// try the subjects instead.
bool drawPlainShape(Canvas& cv, const std::string& shape, float w, float h, Color c, std::optional<Color> c2,
                    const std::string& seedName) {
    const Box b{w, h};
    using Draw = void (*)(Canvas&, Box, Color, std::optional<Color>);
    static const std::map<std::string, Draw> simple{
        {"rect", rect},           {"roundrect", roundrect}, {"ellipse", ellipse},
        {"ring", ring},           {"circle", circle},       {"arrow", arrow},
        {"star", star},           {"tyre", tyre},           {"car", car},
        {"button", button},       {"panel", panel},         {"bar", bar},
        {"litbutton", litButton}, {"drop", drop},           {"tool", tool},
        {"bg", background},       {"sparkle", sparkle},     {"glow", glow},
        {"frame", frame},         {"engine", engineBay}};
    // Shapes with random details, seeded from the file name.
    using DrawNamed = void (*)(Canvas&, Box, Color, std::optional<Color>, const std::string&);
    static const std::map<std::string, DrawNamed> named{
        {"blob", blob}, {"crack", crack}, {"spots", spots}, {"strips", strips}, {"carmud", carMud}};
    if (auto it = simple.find(shape); it != simple.end()) {
        it->second(cv, b, c, c2);
        return true;
    }
    if (auto at = named.find(shape); at != named.end()) {
        at->second(cv, b, c, c2, seedName);
        return true;
    }
    return false;
}

// "button+hammer": the first part fills the picture in COLOR (and COLOR2 when it is alone); every
// later part is a subject laid on it, centred in the inner part of a round backdrop, in COLOR2.
void drawShape(Canvas& cv, const Entry& e) {
    if (isMakeoverShape(e.shape))
        return drawMakeoverShape(cv, e);
    if (drawPathShape(cv, e))
        return;
    const float w = cv.drawWidth(), h = float(cv.height());
    const Color c = toColor(e.color);
    std::optional<Color> c2;
    if (e.color2)
        c2 = toColor(*e.color2);
    const std::vector<std::string> parts = shapeParts(e.shape);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i == 0) {
            // The first part is looked up as a plain shape before a subject, while later parts try
            // the subjects first, so a name known to both draws differently by position. The
            // second colour is withheld when parts follow, because it then belongs to them.
            if (!drawPlainShape(cv, parts[0], w, h, c, parts.size() == 1 ? c2 : std::nullopt, e.file))
                drawSubject(cv, parts[0], w, h, c);
            continue;
        }
        // Inside a round badge the largest square that reads well is about 0.62 of it; on a
        // board the subject keeps a margin of an eighth all round.
        const bool round = parts[0] == "button" || parts[0] == "ellipse" || parts[0] == "litbutton";
        const float badge = parts[0] == "litbutton" ? kLitButtonInner : 1.0f;
        // A 200 by 200 button gives its subject a square of 124, and a lit button one of about 82,
        // since its inner button is only 0.66 as large. On other backdrops the subject gets 0.76
        // of each side.
        const float sw = round ? std::min(w, h) * 0.62f * badge : w * 0.76f;
        // A car keeps its side-view shape (900 x 380) in any box.
        const float sh = round ? sw : (parts[i] == "car" ? std::min(h * 0.76f, sw * 0.42f) : h * 0.76f);
        // The origin is set from the picture's corner for each part, and the reset at the end of
        // the pass stops one part's placement from carrying over to the next.
        cv.into({(w - sw) / 2, (h - sh) / 2}, 1);
        const Color on = c2.value_or(Color{1, 1, 1, 1});
        if (!drawSubject(cv, parts[i], sw, sh, on))
            drawPlainShape(cv, parts[i], sw, sh, on, std::nullopt, e.file);
        cv.reset();
    }
}

} // namespace assetgen
