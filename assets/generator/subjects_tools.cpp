// The tools, as a child knows them from a garage or a bathroom.
#include <cmath>
#include <numbers>

#include "subjects.h"

namespace assetgen {
namespace {

// Paints pictures by stacking signed distance shapes on a canvas. Later shapes cover earlier ones,
// so the order of calls inside a drawing function is its depth order. Positions and sizes are
// mostly fractions of the frame passed in, so a picture scales with it, while a few fixed minimums
// keep thin lines visible at small sizes. Solid parts go through inked, which adds a dark outline
// and a light top edge; flat details, glows and marks go straight to cv.fill. toolSubjects ties a
// name to each drawing function, and the drawings share nothing but the constant colours.
constexpr float kPi = std::numbers::pi_v<float>;
const Color kSteel{0.78f, 0.80f, 0.84f, 1};
const Color kDarkSteel{0.45f, 0.47f, 0.52f, 1};
const Color kWood{0.72f, 0.48f, 0.26f, 1};
const Color kWhite{0.97f, 0.97f, 0.98f, 1};
const Color kWater{0.45f, 0.75f, 1.0f, 1};

// Outline width is 5% of f.m() but at least 1.5: a measure of 100 gives 5, while 20 would give 1
// and is raised to 1.5. The drawing functions scale this down, for example by 0.6, for small parts
// that a full outline would swallow.
float inkOf(Frac f) {
    return std::max(1.5f, f.m() * 0.05f);
}

// Distances are negative inside a shape, so subtracting a positive amount moves the edge outwards
// and a negative amount moves it inwards. With by = -5, a point 3 inside gives -3 + 5 = 2 and is
// now outside. The shape is captured by value, so the result does not depend on the parameter
// staying alive.
Sdf grow(Sdf s, float by) {
    return [s, by](P p) { return s(p) - by; };
}

// The point given is the centre of the round part, not of the whole drop: the tip reaches 2.3 r
// above it and the bottom only r below. The triangle's base corners, at 0.92 r across and 0.4 r
// up, lie almost exactly on the circle, so the sides run into it without a notch.
void drop(Canvas& cv, P at, float r, Color c) {
    const Sdf d = sdf::unite(sdf::circle(at, r), sdf::polygon({{at.x - r * 0.92f, at.y - r * 0.4f},
                                                               {at.x, at.y - r * 2.3f},
                                                               {at.x + r * 0.92f, at.y - r * 0.4f}}));
    inked(cv, d, c, std::max(1.0f, r * 0.25f));
}

// Screw puller: pliers, red grips below, steel jaws above.
void screwPuller(Canvas& cv, Frac f, Color main) {
    const float ink = inkOf(f);
    const P pivot = f(0.5f, 0.46f);
    inked(cv, sdf::capsule(pivot, f(0.3f, 0.94f), f.w * 0.1f), main, ink);
    inked(cv, sdf::capsule(pivot, f(0.7f, 0.94f), f.w * 0.1f), main, ink);
    // Both jaws are united before inking, so they share one outline and no edge is drawn where
    // they overlap. That is why the dark line between them has to be added afterwards as a
    // separate fill.
    inked(cv,
          sdf::unite(sdf::polygon({f(0.38f, 0.5f), f(0.44f, 0.06f), f(0.5f, 0.05f), f(0.54f, 0.5f)}),
                     sdf::polygon({f(0.46f, 0.5f), f(0.5f, 0.05f), f(0.56f, 0.06f), f(0.62f, 0.5f)})),
          kSteel, ink);
    cv.fill(sdf::capsule(f(0.5f, 0.08f), f(0.5f, 0.3f), std::max(1.0f, f.w * 0.012f)), kDarkSteel);
    // The pivot comes last because it hides the place where grips and jaws cross.
    inked(cv, sdf::circle(pivot, f.m() * 0.09f), kDarkSteel, ink * 0.6f);
}

// Water spray bottle: clear blue bottle, white trigger head, drops from the nozzle.
void sprayBottle(Canvas& cv, Frac f, Color main) {
    const float ink = inkOf(f);
    inked(cv, sdf::box(f(0.55f, 0.68f), {f.w * 0.3f, f.h * 0.29f}, f.m() * 0.12f), main, ink);
    cv.fill(sdf::box(f(0.55f, 0.76f), {f.w * 0.24f, f.h * 0.18f}, f.m() * 0.08f), shade(main, 0.8f));
    cv.fill(sdf::box(f(0.42f, 0.66f), {f.w * 0.05f, f.h * 0.2f}, f.m() * 0.04f), Color{1, 1, 1, 0.45f});
    inked(cv, sdf::box(f(0.55f, 0.35f), {f.w * 0.12f, f.h * 0.06f}), kWhite, ink);
    inked(cv, sdf::polygon({f(0.35f, 0.3f), f(0.12f, 0.18f), f(0.12f, 0.26f), f(0.35f, 0.36f)}), kWhite, ink);
    inked(cv, sdf::box(f(0.52f, 0.22f), {f.w * 0.2f, f.h * 0.09f}, f.m() * 0.06f), kWhite, ink);
    inked(cv, sdf::capsule(f(0.4f, 0.3f), f(0.36f, 0.48f), f.w * 0.045f), kWhite, ink * 0.7f);
    // The drops fall away from the nozzle while drifting slightly right: (0.07, 0.33), (0.09,
    // 0.43), (0.11, 0.53).
    for (int i = 0; i < 3; ++i)
        drop(cv, f(0.07f + 0.02f * float(i), 0.33f + 0.1f * float(i)), f.m() * 0.035f, kWater);
}

// Towel: a folded towel, two stripes and a fringe.
void towel(Canvas& cv, Frac f, Color main) {
    const float ink = inkOf(f);
    // The back fold is painted first and darker; the front fold then covers its lower part, which
    // makes the two read as layers.
    inked(cv, sdf::box(f(0.5f, 0.36f), {f.w * 0.4f, f.h * 0.2f}, f.m() * 0.1f), shade(main, 0.85f), ink);
    inked(cv, sdf::box(f(0.5f, 0.6f), {f.w * 0.42f, f.h * 0.24f}, f.m() * 0.1f), main, ink);
    for (float y : {0.5f, 0.7f})
        cv.fill(sdf::box(f(0.5f, y), {f.w * 0.38f, f.h * 0.03f}), kWhite);
    for (int i = 0; i < 9; ++i) {
        // Nine fringe threads run from 0.14 to 0.14 + 0.09 * 8 = 0.86, which is symmetric about
        // the middle. Changing the count means changing the step as well.
        const float x = 0.14f + 0.09f * float(i);
        cv.fill(sdf::capsule(f(x, 0.85f), f(x, 0.94f), std::max(1.0f, f.w * 0.015f)), shade(main, 0.6f));
    }
}

// Cream tube: the nozzle on the left (its cap is a picture of its own), the crimped end on the
// right, a label with a drop on it.
void creamTube(Canvas& cv, Frac f, Color main) {
    const float ink = inkOf(f);
    inked(cv, sdf::polygon({f(0.96f, 0.12f), f(0.26f, 0.26f), f(0.26f, 0.74f), f(0.96f, 0.88f)}), main, ink);
    for (int i = 0; i < 4; ++i)
        cv.fill(sdf::capsule(f(0.88f, 0.2f + 0.2f * float(i)), f(0.94f, 0.2f + 0.2f * float(i)), f.h * 0.02f),
                shade(main, 0.6f));
    cv.fill(sdf::box(f(0.56f, 0.5f), {f.w * 0.16f, f.h * 0.18f}, f.m() * 0.05f), kWhite);
    drop(cv, f(0.56f, 0.58f), f.m() * 0.12f, shade(main, 0.9f));
    inked(cv, sdf::box(f(0.2f, 0.5f), {f.w * 0.06f, f.h * 0.2f}), kSteel, ink);
    inked(cv, sdf::polygon({f(0.15f, 0.36f), f(0.03f, 0.42f), f(0.03f, 0.58f), f(0.15f, 0.64f)}), kSteel,
          ink);
}

// Tyre plug: a round black rubber plug with a light rim.
void plug(Canvas& cv, Frac f, Color main) {
    const float ink = inkOf(f);
    inked(cv, sdf::circle(f(0.5f, 0.5f), f.m() * 0.44f), main, ink);
    cv.fill(sdf::outline(sdf::circle(f(0.5f, 0.5f), f.m() * 0.28f), f.m() * 0.06f), shade(main, 1.6f));
    // The shift from the centre is measured in f.m(), like the radii of the plug and its rim.
    // Plain width and height fractions would move the highlight relative to the rim when the frame
    // is not square.
    cv.fill(sdf::circle({f.w * 0.5f - f.m() * 0.13f, f.h * 0.5f - f.m() * 0.16f}, f.m() * 0.08f),
            Color{1, 1, 1, 0.45f}, 2);
}

// Finishing tool: a buffing machine with a round pad; `turned` draws the pad moved on.
void buffer(Canvas& cv, Frac f, Color main, bool turned) {
    const float ink = inkOf(f);
    inked(cv, sdf::capsule(f(0.5f, 0.55f), f(0.5f, 0.94f), f.w * 0.16f), shade(main, 0.7f), ink);
    inked(cv, sdf::box(f(0.5f, 0.4f), {f.w * 0.3f, f.h * 0.16f}, f.m() * 0.12f), main, ink);
    inked(cv, sdf::ellipse(f(0.5f, 0.16f), {f.w * 0.44f, f.h * 0.1f}), Color{0.2f, 0.2f, 0.22f, 1}, ink);
    // The four spokes repeat every quarter turn, so a turn of 90 degrees would give the same
    // picture again. An eighth of a turn puts them midway between their old places, the largest
    // visible change.
    const float a = turned ? kPi / 4 : 0;
    for (int i = 0; i < 4; ++i) {
        const float t = a + float(i) * kPi / 2;
        cv.fill(sdf::capsule(f(0.5f, 0.16f),
                             {f.w * (0.5f + 0.36f * std::cos(t)), f.h * (0.16f + 0.07f * std::sin(t))},
                             std::max(1.0f, f.w * 0.02f)),
                shade(kSteel, 0.9f));
    }
    cv.fill(sdf::box(f(0.5f, 0.8f), {f.w * 0.06f, f.h * 0.03f}), Color{0.95f, 0.3f, 0.2f, 1});
}

// Hammer: held by the end of its wooden handle at the lower right; the steel head at the upper
// left strikes with its flat face, at the bottom.
void hammer(Canvas& cv, Frac f, Color main) {
    const float ink = inkOf(f);
    inked(cv, sdf::capsule(f(0.42f, 0.28f), f(0.94f, 0.9f), f.m() * 0.09f), kWood, ink);
    inked(cv, sdf::polygon({f(0.28f, 0.03f), f(0.56f, 0.03f), f(0.52f, 0.38f), f(0.32f, 0.38f)}), main, ink);
    inked(cv, sdf::box(f(0.42f, 0.42f), {f.w * 0.15f, f.h * 0.06f}, f.m() * 0.03f), main, ink);
    cv.fill(sdf::capsule(f(0.34f, 0.08f), f(0.35f, 0.32f), f.m() * 0.025f), Color{1, 1, 1, 0.5f});
}

// Floor pump: barrel, T handle, foot, hose with a gauge.
void pump(Canvas& cv, Frac f, Color main) {
    const float ink = inkOf(f);
    inked(cv, sdf::capsule(f(0.45f, 0.05f), f(0.45f, 0.3f), f.m() * 0.03f), kSteel, ink * 0.6f);
    inked(cv, sdf::capsule(f(0.2f, 0.06f), f(0.7f, 0.06f), f.m() * 0.05f), Color{0.15f, 0.15f, 0.17f, 1},
          ink);
    inked(cv, sdf::box(f(0.45f, 0.58f), {f.w * 0.13f, f.h * 0.32f}, f.m() * 0.05f), main, ink);
    inked(cv, sdf::box(f(0.45f, 0.93f), {f.w * 0.32f, f.h * 0.05f}, f.m() * 0.03f),
          Color{0.2f, 0.2f, 0.22f, 1}, ink);
    inked(cv, sdf::circle(f(0.45f, 0.52f), f.m() * 0.09f), kWhite, ink * 0.6f);
    cv.fill(sdf::capsule(f(0.45f, 0.52f), f(0.5f, 0.47f), std::max(1.0f, f.m() * 0.015f)),
            Color{0.9f, 0.2f, 0.15f, 1});
}

// Oil can: a round can with its handle on the right and a long spout up to the left.
void oilCan(Canvas& cv, Frac f, Color main) {
    const float ink = inkOf(f);
    inked(cv, sdf::polygon({f(0.45f, 0.45f), f(0.03f, 0.06f), f(0.06f, 0.02f), f(0.55f, 0.38f)}), kDarkSteel,
          ink);
    inked(cv, sdf::ellipse(f(0.58f, 0.68f), {f.w * 0.34f, f.h * 0.26f}), main, ink);
    inked(cv, sdf::capsule(f(0.86f, 0.5f), f(0.8f, 0.82f), f.m() * 0.05f), shade(main, 0.7f), ink * 0.7f);
    cv.fill(sdf::box(f(0.58f, 0.7f), {f.w * 0.16f, f.h * 0.08f}, 2), Color{0.98f, 0.85f, 0.2f, 1});
}

// Paint gun: body with a cup on top, a trigger below and a puff of paint at the nozzle.
void paintGun(Canvas& cv, Frac f, Color main) {
    const float ink = inkOf(f);
    // The puff is laid down first so that the nozzle covers any overlap. The blobs zigzag between
    // x 0.1 and 0.14 while y steps through 0.32, 0.39, 0.46 and 0.53, around the nozzle's height
    // of 0.46.
    for (int i = 0; i < 4; ++i)
        cv.fill(sdf::circle(f(0.1f + 0.04f * float(i % 2), 0.42f + 0.07f * float(i) - 0.1f), f.m() * 0.05f),
                withAlpha(main, 0.8f), 2);
    inked(cv, sdf::box(f(0.52f, 0.22f), {f.w * 0.14f, f.h * 0.14f}, f.m() * 0.04f), main, ink);
    inked(cv, sdf::box(f(0.5f, 0.46f), {f.w * 0.32f, f.h * 0.09f}, f.m() * 0.05f), kSteel, ink);
    inked(cv, sdf::box(f(0.16f, 0.46f), {f.w * 0.05f, f.h * 0.04f}), kDarkSteel, ink * 0.6f);
    inked(cv, sdf::polygon({f(0.62f, 0.5f), f(0.82f, 0.5f), f(0.86f, 0.95f), f(0.7f, 0.95f)}), kDarkSteel,
          ink);
    inked(cv, sdf::capsule(f(0.55f, 0.55f), f(0.5f, 0.75f), f.m() * 0.035f), Color{0.2f, 0.2f, 0.22f, 1},
          ink * 0.6f);
}

// Welding torch: a handle at the lower right, a steel neck out to a copper nozzle at the upper
// left (the flame is a picture of its own, so that it can flicker).
void torch(Canvas& cv, Frac f, Color main) {
    const float ink = inkOf(f);
    inked(cv, sdf::capsule(f(0.16f, 0.3f), f(0.55f, 0.45f), f.m() * 0.045f), kSteel, ink * 0.7f);
    inked(cv, sdf::polygon({f(0.03f, 0.27f), f(0.18f, 0.25f), f(0.18f, 0.36f), f(0.03f, 0.33f)}),
          Color{0.8f, 0.45f, 0.2f, 1}, ink * 0.7f);
    inked(cv, sdf::capsule(f(0.55f, 0.45f), f(0.85f, 0.9f), f.m() * 0.1f), main, ink);
    inked(cv, sdf::circle(f(0.62f, 0.52f), f.m() * 0.07f), Color{0.2f, 0.55f, 0.25f, 1}, ink * 0.5f);
}

// A torch's flame blowing to the left out of a nozzle at the box's upper right: an outer flame of
// the given colour round a bright blue core.
void torchFlame(Canvas& cv, Frac f, Color main) {
    const P base = f(0.97f, 0.16f), tip = f(0.6f, 0.44f);
    const P mid{(base.x + tip.x) / 2, (base.y + tip.y) / 2};
    cv.fill(sdf::unite(sdf::circle(base, f.m() * 0.1f),
                       sdf::polygon({{base.x, base.y - f.m() * 0.14f},
                                     tip,
                                     {base.x - f.m() * 0.05f, base.y + f.m() * 0.16f}})),
            main, 4);
    cv.fill(sdf::capsule(base, mid, f.m() * 0.06f), shade(main, 1.6f), 3);
    cv.fill(sdf::polygon({{base.x, base.y - f.m() * 0.05f},
                          {mid.x + (base.x - mid.x) * 0.3f, mid.y + (base.y - mid.y) * 0.3f},
                          {base.x, base.y + f.m() * 0.06f}}),
            Color{0.45f, 0.7f, 1.0f, 1}, 2);
}

// Air hose of the floor pump: it leaves the barrel on the left, sags and rises to a brass chuck
// at the upper right.
void hose(Canvas& cv, Frac f, Color main) {
    const float ink = inkOf(f) * 0.6f;
    const P a = f(0.16f, 0.5f), c = f(0.52f, 1.25f), b = f(0.86f, 0.2f);
    const auto at = [&](float t) {
        const float u = 1 - t;
        return P{u * u * a.x + 2 * u * t * c.x + t * t * b.x, u * u * a.y + 2 * u * t * c.y + t * t * b.y};
    };
    Sdf tube = sdf::circle(a, 0);
    for (int i = 0; i < 16; ++i)
        tube = sdf::unite(tube, sdf::capsule(at(float(i) / 16), at(float(i + 1) / 16), f.h * 0.09f));
    inked(cv, tube, main, ink);
    inked(cv, sdf::polygon({f(0.84f, 0.34f), f(0.92f, 0.02f), f(0.99f, 0.1f), f(0.9f, 0.38f)}),
          Color{0.85f, 0.65f, 0.2f, 1}, ink);
}

// Hand shower: a round head on a handle, water falling from its holes.
void shower(Canvas& cv, Frac f, Color main) {
    const float ink = inkOf(f);
    inked(cv, sdf::capsule(f(0.84f, 0.5f), f(0.6f, 0.28f), f.m() * 0.09f), kSteel, ink);
    const Sdf head = sdf::ellipse(f(0.42f, 0.26f), {f.w * 0.3f, f.h * 0.16f});
    inked(cv, head, kSteel, ink);
    cv.fill(sdf::ellipse(f(0.42f, 0.3f), {f.w * 0.22f, f.h * 0.08f}), shade(kSteel, 0.75f));
    for (int i = 0; i < 5; ++i)
        cv.fill(sdf::circle(f(0.28f + 0.07f * float(i), 0.3f), f.m() * 0.018f), Color{0.2f, 0.25f, 0.3f, 1});
    for (int i = 0; i < 10; ++i) {
        // Ten drops form two rows of five, the second moved 0.03 right and 0.22 down. The i % 2
        // term staggers neighbours, and as the second row starts at an odd index, its pattern is
        // the reverse of the first. Drop 0 is at (0.16, 0.56) and drop 5 at (0.19, 0.82).
        const float x = 0.16f + 0.065f * float(i % 5) + (i >= 5 ? 0.03f : 0);
        const float y = 0.56f + (i >= 5 ? 0.22f : 0.0f) + 0.04f * float(i % 2);
        drop(cv, f(x, y), f.m() * 0.04f, main);
    }
}

// Scrubbing brush: wooden back, bristles below.
void brush(Canvas& cv, Frac f, Color main) {
    const float ink = inkOf(f);
    // The bristles are drawn before the wooden back so that it hides their upper ends. They take
    // main; the wood keeps its own colour.
    for (int i = 0; i < 8; ++i) {
        const float x = 0.16f + 0.097f * float(i);
        cv.fill(sdf::capsule(f(x, 0.5f), f(x, 0.86f), std::max(1.0f, f.w * 0.025f)), main);
    }
    inked(cv, sdf::box(f(0.5f, 0.42f), {f.w * 0.44f, f.h * 0.14f}, f.m() * 0.1f), kWood, ink);
    inked(cv, sdf::box(f(0.5f, 0.2f), {f.w * 0.16f, f.h * 0.1f}, f.m() * 0.08f), shade(kWood, 0.8f), ink);
}

// Blower: a round dryer with air lines coming out.
void dryer(Canvas& cv, Frac f, Color main) {
    const float ink = inkOf(f);
    for (int i = 0; i < 3; ++i)
        cv.fill(
            sdf::capsule(f(0.02f, 0.2f + 0.1f * float(i)), f(0.16f, 0.2f + 0.1f * float(i)), f.m() * 0.018f),
            Color{0.6f, 0.85f, 1.0f, 1});
    inked(cv, sdf::capsule(f(0.58f, 0.45f), f(0.66f, 0.92f), f.m() * 0.1f), shade(main, 0.8f), ink);
    inked(cv, sdf::box(f(0.34f, 0.3f), {f.w * 0.16f, f.h * 0.1f}, f.m() * 0.04f), shade(main, 0.9f), ink);
    // The round housing follows the handle and nozzle to cover the ends where they join it.
    inked(cv, sdf::circle(f(0.62f, 0.3f), f.m() * 0.24f), main, ink);
    cv.fill(sdf::circle(f(0.62f, 0.3f), f.m() * 0.12f), shade(main, 0.6f));
    cv.fill(sdf::circle(f(0.62f, 0.3f), f.m() * 0.05f), kSteel);
}

// Screwdriver, handle up and tip down (it hangs from its tip).
void screwdriver(Canvas& cv, Frac f, Color main) {
    const float ink = inkOf(f);
    inked(cv, sdf::capsule(f(0.5f, 0.45f), f(0.5f, 0.95f), f.m() * 0.06f), kSteel, ink);
    inked(cv, sdf::box(f(0.5f, 0.24f), {f.w * 0.16f, f.h * 0.2f}, f.m() * 0.1f), main, ink);
    for (float x : {0.44f, 0.56f})
        cv.fill(sdf::capsule(f(x, 0.1f), f(x, 0.38f), std::max(1.0f, f.w * 0.02f)), shade(main, 0.7f));
}

// Watering can, its spout reaching down to the lower left.
void wateringCan(Canvas& cv, Frac f, Color main) {
    const float ink = inkOf(f);
    inked(cv, sdf::polygon({f(0.5f, 0.5f), f(0.06f, 0.92f), f(0.1f, 0.98f), f(0.56f, 0.64f)}),
          shade(main, 0.85f), ink);
    // The handle is a full ring; the body drawn next hides the part that crosses it, leaving a
    // loop.
    cv.fill(sdf::outline(sdf::circle(f(0.7f, 0.36f), f.m() * 0.26f), f.m() * 0.07f), shade(main, 0.6f));
    inked(cv, sdf::box(f(0.68f, 0.64f), {f.w * 0.26f, f.h * 0.26f}, f.m() * 0.08f), main, ink);
    drop(cv, f(0.68f, 0.7f), f.m() * 0.08f, kWater);
}

// A dent: the body pressed in, dark in the hollow and light on its far rim, with knock marks.
void dent(Canvas& cv, Frac f, Color main) {
    cv.fill(sdf::ellipse(f(0.5f, 0.5f), {f.w * 0.46f, f.h * 0.44f}), withAlpha(shade(main, 0.7f), 0.9f), 3);
    cv.fill(sdf::ellipse(f(0.46f, 0.46f), {f.w * 0.3f, f.h * 0.28f}), shade(main, 0.45f), 3);
    // Cutting a slightly smaller ellipse, moved up and left, out of a larger one leaves a crescent
    // at the lower right. Along the middle row the larger one spans about 0.08 to 0.92 and the cut
    // 0.04 to 0.84, so nothing remains on the left and a thin band on the right.
    cv.fill(sdf::subtract(sdf::ellipse(f(0.5f, 0.5f), {f.w * 0.42f, f.h * 0.4f}),
                          sdf::ellipse(f(0.44f, 0.44f), {f.w * 0.4f, f.h * 0.38f})),
            Color{1, 1, 1, 0.55f}, 2);
    for (int i = 0; i < 4; ++i) {
        // The marks start off the axes at 0.6 radians and step by 1.55, just under a quarter turn,
        // so they point outwards roughly along the diagonals.
        const float a = 0.6f + 1.55f * float(i);
        const P from{f.w * (0.5f + 0.2f * std::cos(a)), f.h * (0.5f + 0.2f * std::sin(a))};
        const P to{f.w * (0.5f + 0.4f * std::cos(a)), f.h * (0.5f + 0.4f * std::sin(a))};
        cv.fill(sdf::capsule(from, to, std::max(0.8f, f.m() * 0.02f)), shade(main, 0.35f));
    }
}

void spanner(Canvas& cv, Frac f, Color main) {
    const float ink = inkOf(f);
    const Sdf bar = sdf::capsule(f(0.3f, 0.3f), f(0.72f, 0.72f), f.m() * 0.08f);
    const Sdf ends =
        sdf::unite(sdf::circle(f(0.25f, 0.25f), f.m() * 0.2f), sdf::circle(f(0.77f, 0.77f), f.m() * 0.15f));
    const Sdf jaw = sdf::box(f(0.16f, 0.16f), {f.m() * 0.1f, f.m() * 0.1f});
    // The cuts are taken from the finished union. Cutting only the ends and then adding the bar
    // would fill part of the ring's hole again, because the bar reaches into it. A single inked
    // call also gives one outline without seams at the joints.
    inked(cv,
          sdf::subtract(sdf::unite(bar, ends), sdf::unite(jaw, sdf::circle(f(0.77f, 0.77f), f.m() * 0.07f))),
          main, ink);
}

void sponge(Canvas& cv, Frac f, Color main) {
    const float ink = inkOf(f);
    inked(cv, sdf::box(f(0.5f, 0.6f), {f.w * 0.42f, f.h * 0.28f}, f.m() * 0.14f), main, ink);
    // The pores alternate between two heights, 0.55 and 0.67, so they do not read as a straight
    // row.
    for (int i = 0; i < 6; ++i)
        cv.fill(sdf::circle(f(0.2f + 0.12f * float(i), 0.55f + 0.12f * float(i % 2)), f.m() * 0.04f),
                shade(main, 0.75f));
    for (int i = 0; i < 3; ++i)
        cv.fill(
            sdf::outline(sdf::circle(f(0.3f + 0.2f * float(i), 0.22f - 0.05f * float(i % 2)), f.m() * 0.08f),
                         f.m() * 0.025f),
            Color{0.85f, 0.93f, 1, 1});
}

// A bottle of soap or polish, with a pump on top and bubbles.
void soap(Canvas& cv, Frac f, Color main) {
    const float ink = inkOf(f);
    // Painted from the back forwards: the neck covers the inner end of the spout, and the bottle
    // then covers the foot of the neck.
    inked(cv, sdf::capsule(f(0.5f, 0.16f), f(0.32f, 0.16f), f.m() * 0.04f), kWhite, ink * 0.6f);
    inked(cv, sdf::box(f(0.5f, 0.26f), {f.w * 0.07f, f.h * 0.1f}), kWhite, ink);
    inked(cv, sdf::box(f(0.5f, 0.64f), {f.w * 0.26f, f.h * 0.3f}, f.m() * 0.12f), main, ink);
    cv.fill(sdf::box(f(0.5f, 0.66f), {f.w * 0.15f, f.h * 0.12f}, f.m() * 0.04f), kWhite);
    cv.fill(sdf::circle(f(0.5f, 0.66f), f.m() * 0.06f), shade(main, 1.2f));
    for (int i = 0; i < 3; ++i)
        cv.fill(sdf::outline(sdf::circle(f(0.8f - 0.06f * float(i), 0.12f + 0.1f * float(i)), f.m() * 0.05f),
                             f.m() * 0.02f),
                Color{0.85f, 0.93f, 1, 1});
}

// A screw: a round head with its slot, the thread below.
void screw(Canvas& cv, Frac f, Color main) {
    const float ink = inkOf(f);
    inked(cv, sdf::box(f(0.5f, 0.6f), {f.w * 0.14f, f.h * 0.36f}), main, ink * 0.6f);
    // Each thread line drops 0.05 from left to right, which suggests a spiral, and runs slightly
    // past the shank on both sides. The starting heights go from 0.32 to 0.82.
    for (int i = 0; i < 6; ++i) {
        const float y = 0.32f + 0.1f * float(i);
        cv.fill(sdf::capsule(f(0.34f, y), f(0.66f, y + 0.05f), std::max(0.8f, f.h * 0.012f)),
                shade(main, 0.55f));
    }
    inked(cv, sdf::box(f(0.5f, 0.14f), {f.w * 0.46f, f.h * 0.12f}, f.m() * 0.2f), shade(main, 1.15f),
          ink * 0.6f);
    cv.fill(sdf::box(f(0.5f, 0.13f), {f.w * 0.24f, f.h * 0.025f}), shade(main, 0.5f));
}

// A headlight bulb.
void bulb(Canvas& cv, Frac f, Color main) {
    const float ink = inkOf(f);
    // The glow is wider than the glass, 0.42 against 0.28, and goes underneath it. It is a plain
    // fill because inked would put a dark rim around the light.
    cv.fill(sdf::circle(f(0.5f, 0.38f), f.m() * 0.42f), withAlpha(main, 0.35f), f.m() * 0.12f);
    inked(cv, sdf::circle(f(0.5f, 0.38f), f.m() * 0.28f), main, ink);
    inked(cv, sdf::box(f(0.5f, 0.74f), {f.w * 0.14f, f.h * 0.12f}, 2), kSteel, ink);
    cv.fill(sdf::ellipse(f(0.42f, 0.3f), {f.w * 0.07f, f.h * 0.1f}), Color{1, 1, 1, 0.7f}, 2);
}

} // namespace

// Lays down the whole shape in a dark shade, then the same shape shrunk by ink in the fill colour,
// so the outline lies inside the given edge and never makes the part larger. A part whose half
// thickness is no more than ink has no inner area left and shows only the dark shade.
void inked(Canvas& cv, const Sdf& shape, Color fill, float ink) {
    cv.fill(shape, shade(fill, 0.45f));
    const Sdf inner = grow(shape, -ink);
    cv.fill(inner, fill);
    // A light along the top edge: reads as round.
    cv.fill(
        [inner, ink](P p) {
            // Lights the points that are inside the inner shape while the point 1.6 ink above them
            // is outside. With ink 5 and the inner top edge at y = 10, y = 14 looks at 6 and is
            // lit, while y = 20 looks at 12 and is not.
            return std::max(inner(p), -inner({p.x, p.y - ink * 1.6f}));
        },
        Color{1, 1, 1, 0.28f});
}

const SubjectTable& toolSubjects() {
    static const SubjectTable table{
        {"screwpuller", screwPuller},
        {"spraybottle", sprayBottle},
        {"towel", towel},
        {"creamtube", creamTube},
        {"plug", plug},
        {"buffer", [](Canvas& cv, Frac f, Color c) { buffer(cv, f, c, false); }},
        {"buffer2", [](Canvas& cv, Frac f, Color c) { buffer(cv, f, c, true); }},
        {"hammer", hammer},
        {"pump", pump},
        {"oilcan", oilCan},
        {"paintgun", paintGun},
        {"torch", torch},
        {"shower", shower},
        {"brush", brush},
        {"dryer", dryer},
        {"screwdriver", screwdriver},
        {"spanner", spanner},
        {"sponge", sponge},
        {"soap", soap},
        {"bulb", bulb},
        {"screw", screw},
        {"wateringcan", wateringCan},
        {"dent", dent},
        {"torchflame", torchFlame},
        {"hose", hose},
    };
    return table;
}

// The working ends, as fractions of the subject's box: where the manifest's work= point puts them.
const std::map<std::string, P>& toolWorkingEnds() {
    static const std::map<std::string, P> ends{
        {"screwpuller", {0.5f, 0.05f}},  // the jaws' tips
        {"spraybottle", {0.13f, 0.22f}}, // the nozzle
        {"towel", {0.5f, 0.5f}},         // the cloth's middle
        {"creamtube", {0.03f, 0.5f}},    // the nozzle
        {"plug", {0.5f, 0.5f}},          // the plug itself
        {"buffer", {0.5f, 0.16f}},       // the pad
        {"buffer2", {0.5f, 0.16f}},      // the pad
        {"hammer", {0.42f, 0.47f}},      // the head's face
        {"oilcan", {0.05f, 0.04f}},      // the spout's mouth
        {"paintgun", {0.12f, 0.46f}},    // the nozzle
        {"torch", {0.04f, 0.3f}},        // the nozzle's mouth
        {"hose", {0.95f, 0.07f}},        // the chuck
        // The engine's and the car wash's tools (subjects_held.cpp), drawn round these points.
        {"held-screwdriver", {0.43f, 0.09f}}, // the tip
        {"held-hammer", {0.0357f, 0.5f}},     // the face
        {"held-flame", {0.7464f, 0.2361f}},   // the flame, between nozzle and tip
        {"held-brush", {0.2f, 0.1667f}},      // the bristles' tips
        {"held-wateringcan", {0.06f, 0.05f}}, // the spout's rose
        {"held-shower", {0.3077f, 0.962f}},   // the water under the rose
        {"held-shower2", {0.3077f, 0.962f}},
        {"held-soapbrush", {0.7083f, 0.3333f}}, // the soapy head
        {"held-towel", {0.7083f, 0.2917f}},     // the cloth
        {"held-blower", {0.5f, 0.5f}},          // the whole blower
    };
    return ends;
}

} // namespace assetgen
