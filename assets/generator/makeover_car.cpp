// The makeover car: its body, the shoulder stripes, what rides on the roof and who drives.
#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "makeover_pen.h"

namespace assetgen::makeover {

// Paints like cv.fill() but evaluates the shape at each pixel only in cells near it. A first pass
// samples the shape once per 8 by 8 cell, and pixels in far cells skip the real distance function.
// This pays off for shapes built from many parts.
void Pen::fillCells(const Sdf& shape, const Paint& paint, float soft) const {
    constexpr int kCell = 8;
    // Rounds up so a partial last cell is covered: a width of 900 gives 113 columns.
    const int cols = (cv.width() + kCell - 1) / kCell;
    const int rows = (cv.height() + kCell - 1) / kCell;
    // Shared, because copying an Sdf copies its captures; the copies then point at one grid.
    auto near = std::make_shared<std::vector<bool>>(std::size_t(cols) * std::size_t(rows));
    // Generous: a few shapes (ellipses) give only approximate distances.
    const float reach = kCell * 1.5f + soft + 4;
    // A cell counts as near when its centre is closer than reach. Its corners are about 5.7 from
    // the centre, while reach is 17 at softness 1, so an edge passing through a cell is not lost.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            (*near)[std::size_t(r) * std::size_t(cols) + std::size_t(c)] =
                shape({(float(c) + 0.5f) * kCell, (float(r) + 0.5f) * kCell}) < reach;
    const Sdf culled = [shape, near, cols](P p) {
        // Maps p to its cell: (20.5, 9.5) is column 2, row 1. The index is not checked, so p must
        // lie within the picture's own coordinates, as it does with no into() box set. The huge
        // distance gives zero coverage.
        const auto cell = std::size_t(int(p.y) / kCell) * std::size_t(cols) + std::size_t(int(p.x) / kCell);
        return (*near)[cell] ? shape(p) : 1e9f;
    };
    cv.fill(culled, paint, soft);
}

P itemCentre(int category) {
    // The sprite positions of the level less the body's picture corner (116.08, 531.39).
    static constexpr std::array<P, 8> kCentres{{{452.26f, 220.33f},
                                                {452.26f, 219.0f},
                                                {450.0f, 220.0f},
                                                {308.03f, 183.09f},
                                                {75, 75},
                                                {459.02f, 277.51f},
                                                {451.13f, 273.53f},
                                                {852.26f, 329.38f}}};
    // Out-of-range categories use the nearest end: -1 reads entry 0 and 12 reads entry 7.
    return kCentres[std::size_t(std::clamp(category, 0, 7))];
}

// 0 is the wheel at the nose, which points left; any other n gives the rear one. The arches, wells
// and wheels all take their centres from here, so they move together.
P wheelCentre(int n) {
    return n == 0 ? P{204.37f, 345.34f} : P{729.44f, 346.67f};
}

// The cabin reaches down to y 224 and the lower box starts at 212, so they overlap without a seam.
// The arches are cut after the two are joined. Stripes are clipped to this same shape.
Sdf bodyShape() {
    const Sdf lower = sdf::box({450, 292}, {428, 80}, 50);
    const Sdf cabin = sdf::polygon({{205, 224}, {302, 102}, {640, 102}, {772, 224}});
    const Sdf arches = sdf::unite(sdf::circle(wheelCentre(0), 86), sdf::circle(wheelCentre(1), 86));
    return sdf::subtract(sdf::unite(lower, cabin), arches);
}

// Also serves as the clip for the driver's head, so a change here changes how much of the driver
// shows.
Sdf frontWindow() {
    return sdf::polygon({{243, 214}, {310, 118}, {446, 118}, {446, 214}});
}

Sdf rearWindow() {
    return sdf::polygon({{468, 214}, {468, 118}, {630, 118}, {735, 214}});
}

// The larger distance is negative only where both shapes are, so just the overlap remains.
Sdf intersect(Sdf a, Sdf b) {
    return [=](P p) { return std::max(a(p), b(p)); };
}

// A positive amount shrinks the shape and a negative one grows it: inset(w, -4) reaches 4 pixels
// further out.
Sdf inset(Sdf a, float by) {
    return [=](P p) { return a(p) + by; };
}

// A half-plane. y grows downwards, so below(300) gives -10 at y 310, which is inside.
Sdf below(float y) {
    return [y](P p) { return y - p.y; };
}

Sdf above(float y) {
    return [y](P p) { return p.y - y; };
}

// Places points * 2 corners at alternating radii. Starting at -kPi / 2 puts the first tip straight
// up, and turn rotates from there in radians. Five points give a corner each 36 degrees.
Sdf starShape(P c, float outer, float inner, int points, float turn) {
    std::vector<P> v;
    for (int i = 0; i < points * 2; ++i) {
        const float r = i % 2 == 0 ? outer : inner;
        const float a = -kPi / 2 + turn + float(i) * kPi / float(points);
        v.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
    }
    return sdf::polygon(v);
}

// Two circles form the lobes and a triangle pointing down forms the tip. At size 10 the radius is
// 3, the lobes sit 2.85 to either side and the tip ends 5.5 below c.
Sdf heartShape(P c, float size) {
    const float r = size * 0.3f;
    const Sdf lobes = sdf::unite(sdf::circle({c.x - r * 0.95f, c.y - r * 0.5f}, r),
                                 sdf::circle({c.x + r * 0.95f, c.y - r * 0.5f}, r));
    const Sdf tip = sdf::polygon(
        {{c.x - r * 1.85f, c.y - r * 0.2f}, {c.x + r * 1.85f, c.y - r * 0.2f}, {c.x, c.y + size * 0.55f}});
    return sdf::unite(lobes, tip);
}

Sdf pawShape(P c, float size) {
    Sdf paw = sdf::ellipse({c.x, c.y + size * 0.15f}, {size * 0.3f, size * 0.25f});
    for (int i = 0; i < 4; ++i) {
        // Spreads four toes evenly around straight up, at -1.5, -0.5, 0.5 and 1.5 steps of 0.55
        // radians.
        const float a = -kPi / 2 + (float(i) - 1.5f) * 0.55f;
        paw =
            sdf::unite(paw, sdf::circle({c.x + std::cos(a) * size * 0.42f, c.y + std::sin(a) * size * 0.38f},
                                        size * 0.12f));
    }
    return paw;
}

// Petals sit on a ring of radius petal and are 0.75 of it in radius, so the flower reaches 1.75 *
// petal from c: 24.5 for a petal of 14. The larger middle circle fills the gap between them.
Sdf flowerShape(P c, float petal, int petals) {
    Sdf f = sdf::circle(c, petal * 0.8f);
    for (int i = 0; i < petals; ++i) {
        const float a = float(i) * 2 * kPi / float(petals);
        f = sdf::unite(f, sdf::circle({c.x + std::cos(a) * petal, c.y + std::sin(a) * petal}, petal * 0.75f));
    }
    return f;
}

// w and h are the full width and height. The last three corners mirror the first three through c,
// so an edit to one needs the same edit to its partner.
Sdf boltShape(P c, float w, float h) {
    return sdf::polygon({{c.x - w * 0.5f, c.y - h * 0.1f},
                         {c.x + w * 0.05f, c.y - h * 0.5f},
                         {c.x - w * 0.02f, c.y - h * 0.05f},
                         {c.x + w * 0.5f, c.y + h * 0.1f},
                         {c.x - w * 0.05f, c.y + h * 0.5f},
                         {c.x + w * 0.02f, c.y + h * 0.05f}});
}

// Turns the sampled point back by the angle and measures it against an upright ellipse at the
// origin. With y growing downwards, a positive angle looks clockwise.
Sdf rotatedEllipse(P c, P radii, float angle) {
    const Sdf e = sdf::ellipse({0, 0}, radii);
    const float cs = std::cos(angle), sn = std::sin(angle);
    return [=](P p) {
        const P d{p.x - c.x, p.y - c.y};
        return e({d.x * cs + d.y * sn, -d.x * sn + d.y * cs});
    };
}

Color rainbow(int i) {
    static constexpr std::array<Color, 6> kColours{{{0.9f, 0.22f, 0.21f, 1},
                                                    {0.98f, 0.55f, 0.0f, 1},
                                                    {0.99f, 0.85f, 0.21f, 1},
                                                    {0.26f, 0.63f, 0.28f, 1},
                                                    {0.12f, 0.53f, 0.9f, 1},
                                                    {0.56f, 0.14f, 0.67f, 1}}};
    // Wraps in both directions; the added 6 is for negative i, where % alone would stay negative:
    // -1 gives entry 5.
    return kColours[std::size_t(((i % 6) + 6) % 6)];
}

namespace {

const Color kInk{0.12f, 0.1f, 0.12f, 1};
const Color kWhite{1, 1, 1, 1};

// Holds the top colour above y0 and the bottom one below y1. Between 100 and 372, y 236 is an even
// mix. y0 and y1 must differ.
Paint vertical(Color top, Color bottom, float y0, float y1) {
    return [=](P p) { return mix(top, bottom, std::clamp((p.y - y0) / (y1 - y0), 0.0f, 1.0f)); };
}

} // namespace

// Paints from back to front, so later parts cover earlier ones. Without wheels, the dark wells
// stay visible in the arches.
void drawBody(const Pen& pen, Color c, Color lower, bool withWheels) {
    // Dark wheel wells first, so no background shows round the wheels.
    for (int n = 0; n < 2; ++n)
        pen.fill(intersect(sdf::circle(wheelCentre(n), 86), sdf::box({450, 292}, {428, 80}, 50)),
                 Color{0.16f, 0.14f, 0.16f, 1});
    const Sdf body = bodyShape();
    // The whole body in a dark shade first; the lighter fill on top is 4 pixels smaller, which
    // leaves a dark rim.
    pen.fill(body, shade(c, 0.55f));
    const Sdf inner = inset(body, 4);
    pen.fill(inner, vertical(shade(c, 1.35f), shade(c, 0.85f), 100, 372));
    // A second colour goes on below y 300 only if it differs from c, so passing the same colour
    // twice gives a one-colour car. Alpha is not compared.
    if (!(lower.r == c.r && lower.g == c.g && lower.b == c.b))
        pen.fill(intersect(inner, below(300)), vertical(shade(lower, 1.15f), shade(lower, 0.8f), 300, 372));
    // Shine along the shoulder, the door line and handles.
    pen.fill(sdf::capsule({70, 236}, {840, 236}, 3), withAlpha(kWhite, 0.35f), 2);
    pen.fill(intersect(sdf::capsule({457, 214}, {457, 340}, 1.5f), inner), shade(c, 0.6f));
    for (float x : {400.0f, 610.0f})
        pen.fill(sdf::box({x, 258}, {16, 4}, 4), shade(c, 0.5f));
    // Windows with a glint.
    const Color glass{0.68f, 0.88f, 0.99f, 1};
    for (const Sdf& w : {frontWindow(), rearWindow()}) {
        // The window grown by 4 pixels lies under the glass and shows as its frame.
        pen.fill(inset(w, -4), shade(c, 0.5f));
        pen.fill(w, vertical(shade(glass, 1.3f), glass, 118, 214));
        // Both glint bars are tried on both windows, but the clip keeps each in one: the bar
        // around x 300 to 420 shows in the front window, the one around 530 to 650 in the rear.
        pen.fill(intersect(w, sdf::capsule({300, 250}, {420, 90}, 10)), withAlpha(kWhite, 0.45f));
        pen.fill(intersect(w, sdf::capsule({530, 250}, {650, 90}, 7)), withAlpha(kWhite, 0.35f));
    }
    // Lights and bumpers.
    pen.fill(sdf::ellipse({38, 262}, {16, 13}), Color{1, 0.9f, 0.4f, 1});
    pen.fill(sdf::circle({34, 258}, 5), kWhite);
    pen.fill(sdf::box({868, 258}, {9, 18}, 5), Color{0.92f, 0.16f, 0.15f, 1});
    pen.fill(sdf::capsule({22, 352}, {110, 352}, 10), Color{0.3f, 0.3f, 0.34f, 1});
    pen.fill(sdf::capsule({800, 352}, {880, 352}, 10), Color{0.3f, 0.3f, 0.34f, 1});
    // Wheels come last, with radius 75 in arches of 86, so an 11 pixel ring of the dark well shows
    // round them.
    if (!withWheels)
        return;
    for (int n = 0; n < 2; ++n) {
        pen.fill(sdf::circle(wheelCentre(n), 75), Color{0.13f, 0.13f, 0.14f, 1});
        pen.fill(sdf::circle(wheelCentre(n), 42), Color{0.75f, 0.77f, 0.8f, 1});
    }
}

// Patterns are sized from the band's height t, so bottom must be greater than top: several loops
// step by a share of t and would not end at zero. Some patterns use only c, and the rainbow uses
// neither colour.
void drawStripe(const Pen& pen, int k, Color c, Color c2, float top, float bottom) {
    // Keeps stripes 5 pixels inside the body, clear of its dark rim. Patterns may therefore run
    // across the arches or past the ends and are cut here.
    const Sdf clip = inset(bodyShape(), 5);
    const float mid = (top + bottom) / 2, t = bottom - top;
    const float x0 = 30, x1 = 870;
    const auto on = [&](const Sdf& s, Color col) { pen.fill(intersect(s, clip), col); };
    switch (k) {
    case 1: // one bold band with a thin line below
        on(sdf::box({450, mid - t * 0.1f}, {420, t * 0.32f}), c);
        on(sdf::box({450, bottom - t * 0.08f}, {420, t * 0.07f}), c2);
        break;
    case 2: // twin pinstripes
        on(sdf::box({450, top + t * 0.22f}, {420, t * 0.14f}), c);
        on(sdf::box({450, bottom - t * 0.22f}, {420, t * 0.14f}), c2);
        break;
    case 3: // zig-zag
        // Each step draws one stroke down and one up, ending where the next begins, so the teeth
        // join.
        for (float x = x0; x < x1; x += t * 1.2f)
            on(sdf::unite(sdf::capsule({x, top + 3}, {x + t * 0.6f, bottom - 3}, t * 0.13f),
                          sdf::capsule({x + t * 0.6f, bottom - 3}, {x + t * 1.2f, top + 3}, t * 0.13f)),
               c);
        break;
    case 4: // waves
        for (float x = x0; x < x1; x += 4) {
            // The height depends on x itself, not on the step, so neighbouring 4 pixel pieces meet
            // at the same point and read as one curve.
            const auto y = [&](float at) { return mid + std::sin(at / t * 2.2f) * t * 0.3f; };
            on(sdf::capsule({x, y(x)}, {x + 4, y(x + 4)}, t * 0.14f), c);
            on(sdf::capsule({x, y(x) + t * 0.35f}, {x + 4, y(x + 4) + t * 0.35f}, t * 0.06f), c2);
        }
        break;
    case 5: // chequered flag
        // Squares are half of t wide, so two rows fill the band: t = 60 gives 28 columns of 30
        // pixels. The parity of column plus row alternates the colours.
        for (int i = 0; float(i) * t * 0.5f < x1 - x0; ++i)
            for (int row = 0; row < 2; ++row)
                on(sdf::box({x0 + (float(i) + 0.5f) * t * 0.5f, top + (float(row) + 0.5f) * t * 0.5f},
                            {t * 0.25f, t * 0.25f}),
                   (i + row) % 2 ? c2 : c);
        break;
    case 6: // a row of dots
        for (float x = x0 + t * 0.5f; x < x1; x += t * 0.9f)
            on(sdf::circle({x, mid}, t * 0.32f), c);
        break;
    case 7: // flames licking back from the nose
        for (int i = 0; i < 5; ++i) {
            const float y = top + t * (0.1f + 0.2f * float(i));
            // i * 3 % 5 runs 0, 3, 1, 4, 2, giving lengths of 7, 16, 10, 19 and 13 times t: uneven
            // tongues that are the same on each run.
            const float len = t * (7 + 3 * float((i * 3) % 5));
            on(sdf::polygon({{x0, y - t * 0.14f}, {x0 + len, y}, {x0, y + t * 0.14f}}), c);
            on(sdf::polygon({{x0, y - t * 0.06f}, {x0 + len * 0.6f, y}, {x0, y + t * 0.06f}}), c2);
        }
        break;
    case 8: // chevrons pointing forward
        // Both arms meet at x, the left end, so the tips point towards the nose.
        for (float x = x0 + t * 0.5f; x < x1; x += t * 1.1f)
            on(sdf::unite(sdf::capsule({x + t * 0.5f, top + 2}, {x, mid}, t * 0.12f),
                          sdf::capsule({x, mid}, {x + t * 0.5f, bottom - 2}, t * 0.12f)),
               c);
        break;
    default: // rainbow
        // The extra 0.3 makes neighbouring bands overlap slightly, so no soft seam shows the body
        // between them.
        for (int i = 0; i < 6; ++i)
            on(sdf::box({450, top + t * (float(i) + 0.5f) / 6}, {420, t / 12 + 0.3f}), rainbow(i));
        break;
    }
}

// Items stand at fixed places on the cabin's flat top at y 102, so they have to move if
// bodyShape() does. A k outside 1 to 8 gives the party hat.
void drawRoofItem(const Pen& pen, int k, Color c, Color c2) {
    const Color rack{0.25f, 0.25f, 0.28f, 1};
    switch (k) {
    case 1: // roof box
        pen.fill(sdf::capsule({340, 100}, {600, 100}, 4), rack);
        // A darker shape a few pixels larger goes under the coloured one and shows as its outline;
        // several items below do the same.
        pen.fill(sdf::box({470, 76}, {124, 24}, 14), shade(c, 0.6f));
        pen.fill(sdf::box({470, 76}, {120, 20}, 12), vertical(shade(c, 1.3f), c, 56, 96));
        pen.fill(sdf::box({470, 76}, {120, 4}), c2);
        break;
    case 2: // surfboard
        pen.fill(sdf::capsule({360, 100}, {580, 100}, 4), rack);
        pen.fill(sdf::ellipse({470, 84}, {240, 15}), shade(c, 0.6f));
        pen.fill(sdf::ellipse({470, 84}, {236, 12}), c);
        pen.fill(sdf::ellipse({470, 84}, {226, 3.5f}), c2);
        break;
    case 3: // siren lights
        pen.fill(sdf::box({470, 94}, {96, 8}, 4), rack);
        // above(90) cuts the ellipse flat, leaving a dome whose base is hidden against the bar.
        pen.fill(intersect(sdf::ellipse({420, 86}, {36, 30}), above(90)), c);
        pen.fill(intersect(sdf::ellipse({520, 86}, {36, 30}), above(90)), c2);
        pen.fill(sdf::ellipse({410, 72}, {9, 6}), withAlpha(kWhite, 0.7f));
        pen.fill(sdf::ellipse({510, 72}, {9, 6}), withAlpha(kWhite, 0.7f));
        break;
    case 4: // bunny ears
        for (float x : {440.0f, 505.0f}) {
            // The tilt follows the distance from x 472: about -0.19 radians for the left ear and
            // 0.2 for the right, so they lean apart.
            pen.fill(rotatedEllipse({x, 56}, {20, 52}, (x - 472) * 0.006f), shade(c, 0.7f));
            pen.fill(rotatedEllipse({x, 56}, {17, 49}, (x - 472) * 0.006f), c);
            pen.fill(rotatedEllipse({x, 62}, {8, 34}, (x - 472) * 0.006f), c2);
        }
        break;
    case 5: { // crown
        const Sdf crown =
            sdf::polygon({{395, 102}, {390, 42}, {430, 74}, {470, 26}, {510, 74}, {550, 42}, {545, 102}});
        pen.fill(inset(crown, -3), shade(c, 0.6f));
        pen.fill(crown, vertical(shade(c, 1.4f), c, 30, 100));
        for (P j : {P{430, 88}, P{470, 86}, P{510, 88}})
            pen.fill(sdf::circle(j, 8), c2);
        // These are three of the crown polygon's own corners, so they must be changed together
        // with it.
        for (P tip : {P{390, 42}, P{470, 26}, P{550, 42}})
            pen.fill(sdf::circle(tip, 7), shade(c, 1.3f));
        break;
    }
    case 6: // flowers in a pot
        pen.fill(sdf::box({470, 94}, {70, 9}, 5), Color{0.6f, 0.38f, 0.22f, 1});
        for (int i = 0; i < 3; ++i) {
            // Gives (420, 46), (470, 58) and (520, 46), the middle flower lower. Each stem is
            // drawn before its bloom, which covers the stem's top.
            const P at{420 + 50 * float(i), 46 + 12 * float(i % 2)};
            pen.fill(sdf::capsule(at, {at.x, 92}, 3), Color{0.3f, 0.65f, 0.3f, 1});
            pen.fill(flowerShape(at, 14, 6), i == 1 ? c2 : c);
            pen.fill(sdf::circle(at, 8), Color{1, 0.85f, 0.25f, 1});
        }
        break;
    case 7: // antenna with a flag
        pen.fill(sdf::capsule({600, 102}, {600, 8}, 2.5f), rack);
        pen.fill(sdf::polygon({{602, 10}, {676, 30}, {602, 50}}), c);
        pen.fill(sdf::polygon({{602, 22}, {640, 30}, {602, 38}}), c2);
        pen.fill(sdf::circle({600, 8}, 6), c2);
        break;
    case 8: // a big star on a stick
        pen.fill(sdf::capsule({470, 102}, {470, 60}, 4), rack);
        // The star goes over the stick's upper end, and the smaller star leaves a dark edge around
        // itself.
        pen.fill(starShape({470, 46}, 46, 20, 5), shade(c, 0.6f));
        pen.fill(starShape({470, 46}, 41, 17, 5), vertical(shade(c, 1.4f), c, 5, 85));
        pen.fill(sdf::circle({470, 46}, 7), c2);
        break;
    default: { // party hat
        const Sdf hat = sdf::polygon({{420, 102}, {520, 102}, {470, 14}});
        pen.fill(hat, c);
        // Slanted bands 22 pixels apart run wider than the hat, and the clip trims them to its
        // sides.
        for (int i = 0; i < 4; ++i)
            pen.fill(intersect(hat, sdf::capsule({400, 40 + 22 * float(i)}, {540, 60 + 22 * float(i)}, 5)),
                     c2);
        pen.fill(sdf::circle({470, 14}, 11), kWhite);
        break;
    }
    }
}

// Draws a head for k, layered from ears to face to features. Parts are placed relative to the
// head's centre, and loops over s = -1 and 1 mirror them left and right.
void drawDriver(const Pen& pen, int k, Color c, Color c2, bool onCar) {
    const P h{352, 170}; // the head, seen through the front window
    const float r = 40;
    const Sdf window = inset(frontWindow(), 2);
    // On the car, parts are cut to the window, 2 pixels in from its edge. The ears of k 3 reach up
    // to y 80 while the window starts at 118, so they show whole only when onCar is false.
    const auto on = [&](const Sdf& s, Color col) { pen.fill(onCar ? intersect(s, window) : s, col); };
    const auto at = [&](float dx, float dy) { return P{h.x + dx, h.y + dy}; };
    const Color pink{1, 0.62f, 0.7f, 1};

    switch (k) { // ears and manes go behind the face
    case 1:
    case 5:
        for (float s : {-1.0f, 1.0f}) {
            on(sdf::circle(at(s * 30, -30), 15), k == 5 ? kInk : c);
            on(sdf::circle(at(s * 30, -30), 7), k == 5 ? kInk : c2);
        }
        break;
    case 2:
    case 6:
    case 7:
        for (float s : {-1.0f, 1.0f}) {
            // Raises the ear tips: they lie 52 above the head's centre for k 2 and 6, but 36 for k
            // 7.
            const float tall = k == 7 ? 22 : 38;
            on(sdf::polygon({at(s * 36, -14), at(s * 28, -14 - tall), at(s * 8, -32)}), c);
            on(sdf::polygon({at(s * 31, -20), at(s * 27, -10 - tall), at(s * 15, -30)}), k == 6 ? kInk : c2);
        }
        break;
    case 3:
        for (float s : {-1.0f, 1.0f}) {
            on(sdf::ellipse(at(s * 16, -58), {12, 32}), c);
            on(sdf::ellipse(at(s * 16, -56), {6, 24}), c2);
        }
        break;
    case 4:
        for (float s : {-1.0f, 1.0f})
            on(sdf::circle(at(s * 22, -30), 16), c);
        break;
    case 8:
        // The ring of petals reaches about 57 from the centre, so it shows all round the face disc
        // of 42.
        on(flowerShape(h, r * 0.82f, 10), c2);
        break;
    default:
        for (float s : {-1.0f, 1.0f}) {
            on(sdf::circle(at(s * 34, -30), 23), c);
            on(sdf::circle(at(s * 34, -30), 14), c2);
        }
        break;
    }
    // The face covers the inner parts of the ears, and this disc, 2 pixels larger, remains as its
    // outline.
    on(sdf::circle(h, r + 2), shade(c, 0.6f));
    on(sdf::circle(h, r), c);

    // Faces: eyes, a muzzle or snout, a smile.
    const float eyeY = k == 4 ? -30 : -6;
    // The tilted dark patches go on before the eyes, which would otherwise be hidden.
    if (k == 5) {
        on(rotatedEllipse(at(-15, -5), {11, 14}, -0.5f), kInk);
        on(rotatedEllipse(at(15, -5), {11, 14}, 0.5f), kInk);
    }
    if (k == 4)
        for (float s : {-1.0f, 1.0f})
            on(sdf::circle(at(s * 22, -30), 10), kWhite);
    // White covers the face from 8 pixels below its centre, 1 pixel inside the edge so the
    // coloured rim stays.
    if (k == 6)
        on(intersect(sdf::circle(h, r - 1), below(h.y + 8)), kWhite);
    for (float s : {-1.0f, 1.0f}) {
        const P e = at(s * (k == 4 ? 22 : 15), eyeY);
        on(sdf::circle(e, 5.5f), kInk);
        on(sdf::circle({e.x + 2, e.y - 2}, 2), kWhite);
    }
    if (k == 1 || k == 8)
        on(sdf::ellipse(at(0, 14), {17, 12}), shade(c, 1.4f));
    if (k == 7) {
        on(sdf::ellipse(at(0, 12), {15, 11}), c2);
        for (float s : {-1.0f, 1.0f})
            on(sdf::ellipse(at(s * 5, 12), {2.5f, 4}), shade(c2, 0.5f));
    } else {
        // The nose for all but k 7, which has a snout with nostrils instead.
        on(sdf::ellipse(at(0, 7), {6, 4.5f}), k == 2 || k == 9 || k == 3 ? pink : kInk);
    }
    // Whiskers fan out: the upper one goes from 6 to 2.4 below the centre, the lower one from 12
    // to 15.6.
    if (k == 2 || k == 9)
        for (float s : {-1.0f, 1.0f})
            for (float dy : {6.0f, 12.0f})
                on(sdf::capsule(at(s * 12, dy), at(s * 36, dy + (dy - 9) * 1.2f), 1), kInk);
    // The smile is a ring 3 pixels wide, kept only where it lies more than 0.3 of its radius below
    // its centre, which leaves the bottom arc. k 4 gets a ring twice as large.
    const float smileR = k == 4 ? 20 : 10;
    const P smile = at(0, k == 4 ? -2 : 12);
    pen.fill(onCar ? intersect(intersect(sdf::outline(sdf::circle(smile, smileR), 3),
                                         below(smile.y + smileR * 0.3f)),
                               window)
                   : intersect(sdf::outline(sdf::circle(smile, smileR), 3), below(smile.y + smileR * 0.3f)),
             kInk);
    // Rosy cheeks.
    for (float s : {-1.0f, 1.0f})
        on(sdf::ellipse(at(s * 26, 12), {7, 4.5f}), withAlpha(pink, 0.7f));
}

} // namespace assetgen::makeover
