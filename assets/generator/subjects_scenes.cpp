// Wheels sound and punctured, the tread of the close-up, and the job pictures of the level tiles.
#include <cmath>
#include <numbers>

#include "subjects.h"

namespace assetgen {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
const Color kRubber{0.13f, 0.13f, 0.15f, 1};
const Color kRim{0.82f, 0.84f, 0.88f, 1};

// Thinner than on the buttons: 4% of the shorter side, with the 1.5 minimum applying below 37.5.
float inkOf(Frac f) {
    return std::max(1.5f, f.m() * 0.04f);
}

// Eight points 45 degrees apart, alternating between r and 0.22 r, make a four-pointed sparkle
// with one tip straight up.
void glint(Canvas& cv, P at, float r) {
    std::vector<P> v;
    for (int i = 0; i < 8; ++i) {
        const float rr = i % 2 == 0 ? r : r * 0.22f;
        const float a = -kPi / 2 + float(i) * kPi / 4;
        v.push_back({at.x + rr * std::cos(a), at.y + rr * std::sin(a)});
    }
    cv.fill(sdf::polygon(v), Color{1, 1, 1, 0.95f}, 1.2f);
}

// Rim with five spokes, centred at o.
void rim(Canvas& cv, P o, float r, Color c) {
    cv.fill(sdf::circle(o, r), shade(c, 0.7f));
    cv.fill(sdf::circle(o, r * 0.9f), c);
    for (int i = 0; i < 5; ++i) {
        const float a = -kPi / 2 + float(i) * 2 * kPi / 5;
        cv.fill(sdf::capsule(o, {o.x + std::cos(a) * r * 0.8f, o.y + std::sin(a) * r * 0.8f}, r * 0.1f),
                shade(c, 0.75f));
    }
    cv.fill(sdf::circle(o, r * 0.28f), shade(c, 0.6f));
    cv.fill(sdf::circle(o, r * 0.14f), shade(c, 1.2f));
}

// Twenty short radial bars, one every 18 degrees, in a lighter shade than c so they show against a
// tyre of the same colour.
void treadBlocks(Canvas& cv, P o, float r, Color c) {
    for (int i = 0; i < 20; ++i) {
        const float a = float(i) * 2 * kPi / 20;
        const P dir{std::cos(a), std::sin(a)};
        cv.fill(sdf::capsule({o.x + dir.x * r * 0.86f, o.y + dir.y * r * 0.86f},
                             {o.x + dir.x * r * 0.97f, o.y + dir.y * r * 0.97f}, r * 0.035f),
                shade(c, 1.5f));
    }
}

// A sound wheel: round, full, its rim shining.
void wheel(Canvas& cv, Frac f, Color main) {
    const P o = f(0.5f, 0.5f);
    const float r = f.m() * 0.5f - 1;
    // The order matters: the tyre lies under the tread blocks and rim, and the pale ring at 0.74 r
    // falls on the sidewall between the rim's edge at 0.58 r and the blocks at 0.86 r.
    cv.fill(sdf::circle(o, r), kRubber);
    treadBlocks(cv, o, r, kRubber);
    rim(cv, o, r * 0.58f, main);
    cv.fill(sdf::outline(sdf::circle(o, r * 0.74f), r * 0.05f), Color{1, 1, 1, 0.18f});
    glint(cv, {o.x - r * 0.45f, o.y - r * 0.5f}, r * 0.3f);
}

// A punctured wheel: sagging flat at the bottom, a screw in the tread, air hissing out.
void flatWheel(Canvas& cv, Frac f, Color main) {
    const P o = f(0.5f, 0.47f);
    const float r = f.m() * 0.46f;
    const Sdf round = sdf::circle(o, r);
    // A low box 98% of the width, from 0.76 to 0.96 of the height. United with the circle it
    // spreads the tyre at the bottom, so it looks slumped.
    const Sdf bulge = sdf::box(f(0.5f, 0.86f), {f.w * 0.49f, f.h * 0.1f}, f.m() * 0.1f);
    const Sdf floor = sdf::box(f(0.5f, 1.2f), {f.w, f.h * 0.24f});
    cv.fill(sdf::subtract(sdf::unite(round, bulge), floor), shade(kRubber, 1.1f));
    rim(cv, f(0.5f, 0.5f), r * 0.6f, shade(main, 0.8f));
    // The screw that made the hole, head out, and the air leaving by it.
    const P screw = f(0.8f, 0.22f);
    cv.fill(sdf::capsule(screw, f(0.72f, 0.3f), f.m() * 0.03f), Color{0.6f, 0.62f, 0.66f, 1});
    cv.fill(sdf::circle(screw, f.m() * 0.07f), Color{0.75f, 0.77f, 0.8f, 1});
    cv.fill(
        sdf::capsule({screw.x - f.m() * 0.05f, screw.y}, {screw.x + f.m() * 0.05f, screw.y}, f.m() * 0.012f),
        Color{0.35f, 0.35f, 0.4f, 1});
    // Three rings of one size step up and to the right from the screw, with alpha 0.7, 0.52 and
    // 0.34, so the air seems to thin out as it leaves.
    for (int i = 0; i < 3; ++i) {
        const float d = f.m() * (0.1f + 0.06f * float(i));
        cv.fill(sdf::outline(sdf::circle({screw.x + d * 0.4f, screw.y - d * 0.4f}, f.m() * 0.06f),
                             f.m() * 0.015f),
                Color{1, 1, 1, 0.7f - 0.18f * float(i)});
    }
}

// The tread seen face on, for the close-up: chevron grooves, darker shoulders.
void tread(Canvas& cv, Frac f, Color main) {
    cv.fill(sdf::box(f(0.5f, 0.5f), {f.w * 0.5f, f.h * 0.5f}, f.w * 0.06f), [=](P p) {
        // x is 0 on the centre line and 1 at either side, so the shade falls from 1 to 0.55 along
        // a curve and the flat box looks rounded.
        const float x = std::abs(p.x / f.w - 0.5f) * 2;
        return shade(main, 1.0f - 0.45f * x * x);
    });
    // Spacing comes from the width, so the chevrons keep their slant however tall the box is.
    const float step = f.w * 0.34f;
    const float groove = std::max(2.0f, f.w * 0.035f);
    // Starting one step above the box and running one past it keeps the pattern unbroken at both
    // ends.
    for (float y = -step; y < f.h + step; y += step) {
        cv.fill(sdf::capsule({f.w * 0.12f, y}, {f.w * 0.5f, y + step * 0.45f}, groove), shade(main, 0.45f));
        cv.fill(sdf::capsule({f.w * 0.88f, y}, {f.w * 0.5f, y + step * 0.45f}, groove), shade(main, 0.45f));
    }
    // The straight grooves and then the shoulders go over the chevrons, which gives those clean
    // outer ends.
    for (float x : {0.27f, 0.73f})
        cv.fill(sdf::box(f(x, 0.5f), {groove * 0.8f, f.h * 0.5f}), shade(main, 0.4f));
    cv.fill(sdf::box(f(0.04f, 0.5f), {f.w * 0.04f, f.h * 0.5f}), shade(main, 0.55f));
    cv.fill(sdf::box(f(0.96f, 0.5f), {f.w * 0.04f, f.h * 0.5f}), shade(main, 0.55f));
}

// A garage wall with a workbench: the backdrop of the close-up.
void workshop(Canvas& cv, Frac f, Color main) {
    // The half sizes are one unit larger than needed, so no gap shows at the border. Points there
    // can fall outside 0..1 of the height, hence the clamp on the gradient.
    cv.fill(sdf::box(f(0.5f, 0.5f), {f.w * 0.5f + 1, f.h * 0.5f + 1}),
            [=](P p) { return mix(shade(main, 1.1f), main, std::clamp(p.y / f.h, 0.0f, 1.0f)); });
    // Lines at 0.12 to 0.72 of the height; the next would be at 0.84, where the grey strip below
    // begins.
    for (float y = 0.12f; y < 0.8f; y += 0.12f)
        cv.fill(sdf::box(f(0.5f, y), {f.w * 0.5f, std::max(1.0f, f.h * 0.003f)}), shade(main, 0.85f));
    cv.fill(sdf::box(f(0.5f, 0.92f), {f.w * 0.5f + 1, f.h * 0.08f + 1}), Color{0.42f, 0.42f, 0.46f, 1});
    // The tool board on the left, where the tools wait.
    cv.fill(sdf::box(f(0.2f, 0.5f), {f.w * 0.13f, f.h * 0.34f}, f.m() * 0.04f),
            Color{0.55f, 0.38f, 0.22f, 1});
    // A lighter board slightly smaller than the one beneath leaves a dark frame round it.
    cv.fill(sdf::box(f(0.2f, 0.5f), {f.w * 0.12f, f.h * 0.32f}, f.m() * 0.035f),
            Color{0.78f, 0.6f, 0.38f, 1});
}

// Level tiles: what the job is, in one picture.
void jobTyre(Canvas& cv, Frac f, Color main) {
    drawPart(cv, "wheel", f, 0.12f, 0.1f, 0.62f, 0.9f, main);
    // A plaster over the mended hole.
    cv.fill(sdf::box(f(0.28f, 0.3f), {f.w * 0.06f, f.h * 0.05f}, 3), Color{1.0f, 0.82f, 0.6f, 1});
    drawPart(cv, "spanner", f, 0.55f, 0.25f, 0.95f, 0.85f, Color{0.75f, 0.78f, 0.85f, 1});
}

void jobBody(Canvas& cv, Frac f, Color main) {
    drawPart(cv, "car", f, 0.04f, 0.3f, 0.8f, 0.9f, main);
    // The glint follows the car so that it shines on the bodywork; the hammer comes last and
    // overlaps the car's right side.
    glint(cv, f(0.4f, 0.56f), f.m() * 0.1f);
    drawPart(cv, "hammer", f, 0.58f, 0.05f, 0.98f, 0.6f, Color{0.7f, 0.72f, 0.78f, 1});
}

void jobEngine(Canvas& cv, Frac f, Color main) {
    const float ink = inkOf(f);
    inked(cv, sdf::box(f(0.4f, 0.6f), {f.w * 0.28f, f.h * 0.26f}, f.m() * 0.05f), main, ink);
    // Three cylinders at 0.24, 0.40 and 0.56 across. They reach down to 0.38 and the block starts
    // at 0.34, so they overlap it and leave no gap.
    for (int i = 0; i < 3; ++i)
        inked(cv, sdf::box(f(0.24f + 0.16f * float(i), 0.28f), {f.w * 0.06f, f.h * 0.1f}, 3),
              shade(main, 1.2f), ink * 0.7f);
    cv.fill(sdf::capsule(f(0.14f, 0.62f), f(0.66f, 0.62f), f.m() * 0.025f), Color{0.9f, 0.3f, 0.2f, 1});
    drawPart(cv, "spanner", f, 0.6f, 0.3f, 0.98f, 0.9f, Color{0.75f, 0.78f, 0.85f, 1});
}

void jobWash(Canvas& cv, Frac f, Color main) {
    drawPart(cv, "car", f, 0.04f, 0.36f, 0.96f, 0.94f, main);
    // Six bubbles in a row, alternately at 0.44 and 0.38 of the height, drawn over the car's upper
    // part and under the shower head.
    for (int i = 0; i < 6; ++i)
        cv.fill(sdf::outline(
                    sdf::circle(f(0.16f + 0.14f * float(i), 0.44f - 0.06f * float(i % 2)), f.m() * 0.06f),
                    f.m() * 0.015f),
                Color{1, 1, 1, 0.95f});
    drawPart(cv, "shower", f, 0.5f, 0.0f, 0.9f, 0.4f, Color{0.35f, 0.7f, 1.0f, 1});
}

void jobMakeover(Canvas& cv, Frac f, Color main) {
    drawPart(cv, "car", f, 0.04f, 0.36f, 0.96f, 0.94f, main);
    const Color colours[] = {{1, 0.85f, 0.2f, 1}, {1, 0.4f, 0.6f, 1}, {0.4f, 0.8f, 1, 1}};
    for (int i = 0; i < 3; ++i) {
        std::vector<P> v;
        const P c = f(0.2f + 0.3f * float(i), 0.2f + 0.06f * float(i % 2));
        // Five-pointed stars: even points at a tenth of the box's shorter side, odd ones at 0.4 of
        // that. The middle star sits 0.06 lower than its neighbours.
        for (int k = 0; k < 10; ++k) {
            const float r = (k % 2 ? 0.4f : 1.0f) * f.m() * 0.1f;
            const float a = -kPi / 2 + float(k) * kPi / 5;
            v.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
        }
        inked(cv, sdf::polygon(v), colours[i], inkOf(f) * 0.6f);
    }
}

} // namespace

// Made on the first call, so other tables and subjectNames can ask for it at any time without
// depending on start-up order. The keys are also what drawPart looks up, as "wheel" is for the
// tyre job.
const SubjectTable& sceneSubjects() {
    static const SubjectTable table{
        {"wheel", wheel},          {"flatwheel", flatWheel}, {"tread", tread},
        {"workshop", workshop},    {"job-tyre", jobTyre},    {"job-body", jobBody},
        {"job-engine", jobEngine}, {"job-wash", jobWash},    {"job-makeover", jobMakeover},
    };
    return table;
}

} // namespace assetgen
