// The engine and car wash tools as the hand holds them. Each is drawn round the point where the
// level tests it, at a fixed place in its box (a fraction of it, the same in every picture of the
// tool), so the tip, head, flame, bristles, spout, rose or cloth is where the tool works and the
// finger holds the grip below it. The manifests give the picture sizes these fractions fit.
// The bonnet's screws, which the screwdriver turns, are here too.
#include <cmath>

#include "subjects.h"

namespace assetgen {
namespace {

const Color kSteel{0.78f, 0.80f, 0.84f, 1};
const Color kDarkSteel{0.45f, 0.47f, 0.52f, 1};
const Color kWood{0.72f, 0.48f, 0.26f, 1};
const Color kWhite{0.97f, 0.97f, 0.98f, 1};
const Color kWater{0.45f, 0.75f, 1.0f, 1};
const Color kRubber{0.2f, 0.2f, 0.23f, 1};

float inkOf(Frac f) {
    return std::max(1.5f, f.m() * 0.05f);
}

void drip(Canvas& cv, P at, float r, Color c) {
    const Sdf d = sdf::unite(sdf::circle(at, r), sdf::polygon({{at.x - r * 0.92f, at.y - r * 0.4f},
                                                               {at.x, at.y - r * 2.3f},
                                                               {at.x + r * 0.92f, at.y - r * 0.4f}}));
    inked(cv, d, c, std::max(1.0f, r * 0.3f));
}

// A thick line through points, dark edge round a lighter core (a hose or a handle).
void tube(Canvas& cv, const std::vector<P>& points, float r, Color c) {
    for (std::size_t i = 1; i < points.size(); ++i)
        cv.fill(sdf::capsule(points[i - 1], points[i], r), shade(c, 0.5f));
    for (std::size_t i = 1; i < points.size(); ++i)
        cv.fill(sdf::capsule(points[i - 1], points[i], r * 0.72f), c);
    for (std::size_t i = 1; i < points.size(); ++i)
        cv.fill(sdf::capsule({points[i - 1].x - r * 0.25f, points[i - 1].y},
                             {points[i].x - r * 0.25f, points[i].y}, r * 0.18f),
                shade(c, 1.35f));
}

// Screwdriver, tip up at (0.43, 0.09) where the level turns the screw, handle below it for the
// finger (0.43, 0.86).
void screwdriver(Canvas& cv, Frac f, Color main) {
    const float ink = inkOf(f);
    const float x = 0.43f;
    const float shaft = std::max(2.0f, std::min(f.w * 0.08f, f.h * 0.03f));
    inked(cv, sdf::capsule(f(x, 0.14f), f(x, 0.6f), shaft), kSteel, ink * 0.6f);
    // The flat blade, its edge on the working point.
    inked(cv,
          sdf::polygon({{f.w * x - shaft * 1.5f, f.h * 0.16f},
                        {f.w * x - shaft * 0.9f, f.h * 0.085f},
                        {f.w * x + shaft * 0.9f, f.h * 0.085f},
                        {f.w * x + shaft * 1.5f, f.h * 0.16f}}),
          kSteel, ink * 0.5f);
    const float grip = std::min(f.w * 0.34f, f.h * 0.13f);
    inked(cv, sdf::box(f(x, 0.77f), {grip, f.h * 0.21f}, grip * 0.7f), main, ink);
    inked(cv, sdf::box(f(x, 0.58f), {grip * 0.7f, f.h * 0.025f}, 2), shade(main, 0.7f), ink * 0.5f);
    for (float dx : {-0.45f, 0.0f, 0.45f})
        cv.fill(sdf::capsule({f.w * x + grip * dx, f.h * 0.64f}, {f.w * x + grip * dx, f.h * 0.93f},
                             std::max(1.0f, grip * 0.1f)),
                shade(main, 0.7f));
}

// Hammer: the head's face at the left edge, middle height (0.03, 0.5), where it strikes; the
// handle runs down to the finger (0.5, 0.83).
void hammer(Canvas& cv, Frac f, Color main) {
    const float ink = inkOf(f);
    inked(cv, sdf::capsule(f(0.24f, 0.5f), f(0.62f, 0.97f), f.m() * 0.075f), kWood, ink);
    const Sdf head = sdf::unite(sdf::box(f(0.2f, 0.5f), {f.w * 0.16f, f.h * 0.13f}, f.m() * 0.03f),
                                sdf::box(f(0.045f, 0.5f), {f.w * 0.03f, f.h * 0.16f}, f.m() * 0.02f));
    inked(cv, head, main, ink);
    cv.fill(sdf::capsule(f(0.08f, 0.42f), f(0.32f, 0.42f), f.m() * 0.02f), Color{1, 1, 1, 0.5f});
}

// Welding torch: its nozzle at the top left corner (0.03, 0.23), where the flame (its own
// picture) comes out; the grip runs down to the finger (0.5, 0.88).
void torch(Canvas& cv, Frac f, Color main) {
    const float ink = inkOf(f);
    tube(cv, {f(0.5f, 0.97f), f(0.62f, 1.1f)}, f.m() * 0.07f, kRubber);
    inked(cv, sdf::capsule(f(0.04f, 0.23f), f(0.3f, 0.42f), f.m() * 0.045f), kSteel, ink * 0.7f);
    inked(cv, sdf::polygon({f(0.0f, 0.2f), f(0.07f, 0.14f), f(0.12f, 0.27f), f(0.05f, 0.32f)}), kDarkSteel,
          ink * 0.6f);
    inked(cv, sdf::capsule(f(0.3f, 0.42f), f(0.52f, 0.96f), f.m() * 0.11f), main, ink);
    inked(cv, sdf::circle(f(0.42f, 0.5f), f.m() * 0.075f), Color{0.2f, 0.55f, 0.25f, 1}, ink * 0.5f);
}

// The torch's flame, its own picture hung from the nozzle at (0.93, 0.37): blue at the nozzle,
// white-yellow round the point where it welds (0.75, 0.24), orange out to its tip.
void flame(Canvas& cv, Frac f, Color main) {
    const P a = f(0.927f, 0.371f), work = f(0.7464f, 0.2361f);
    const P tip{a.x + (work.x - a.x) * 2.4f, a.y + (work.y - a.y) * 2.4f};
    const float len = std::hypot(work.x - a.x, work.y - a.y);
    const P mid{(a.x + tip.x) / 2, (a.y + tip.y) / 2};
    cv.fill(sdf::unite(sdf::capsule(a, mid, len * 0.36f), sdf::capsule(mid, tip, len * 0.16f)),
            withAlpha(main, 0.9f), 3);
    cv.fill(sdf::unite(sdf::capsule(a, work, len * 0.2f), sdf::capsule(work, mid, len * 0.14f)),
            Color{1.0f, 0.85f, 0.25f, 1}, 2);
    cv.fill(sdf::circle(work, len * 0.13f), Color{1, 1, 0.85f, 1}, 2);
    cv.fill(sdf::capsule(a, {a.x + (work.x - a.x) * 0.4f, a.y + (work.y - a.y) * 0.4f}, len * 0.1f),
            Color{0.45f, 0.7f, 1.0f, 1}, 2);
}

// Scrubbing brush: the bristles' tips on (0.2, 0.17), its back above them, the handle down to the
// finger (0.5, 0.71).
void brush(Canvas& cv, Frac f, Color main) {
    const float ink = inkOf(f);
    inked(cv, sdf::capsule(f(0.3f, 0.1f), f(0.56f, 0.84f), f.m() * 0.06f), kWood, ink);
    for (int i = 0; i < 7; ++i) {
        const float x = 0.07f + 0.045f * float(i);
        cv.fill(sdf::capsule(f(x, 0.1f), f(x, 0.2f), std::max(1.2f, f.w * 0.014f)), shade(main, 0.6f));
        cv.fill(sdf::capsule(f(x, 0.1f), f(x, 0.195f), std::max(0.8f, f.w * 0.008f)), main);
    }
    inked(cv, sdf::box(f(0.2f, 0.075f), {f.w * 0.17f, f.h * 0.045f}, f.m() * 0.03f), kWood, ink);
}

// Watering can: the rose of its spout at the top left (0.06, 0.05), where it pours; body below
// and to the right, its bottom in the finger's place (0.65, 0.77).
void wateringCan(Canvas& cv, Frac f, Color main) {
    const float ink = inkOf(f);
    inked(cv, sdf::capsule(f(0.5f, 0.52f), f(0.1f, 0.08f), f.m() * 0.05f), shade(main, 0.85f), ink);
    inked(cv, sdf::polygon({f(0.0f, 0.02f), f(0.1f, -0.02f), f(0.16f, 0.1f), f(0.05f, 0.14f)}),
          shade(main, 0.7f), ink * 0.7f);
    cv.fill(sdf::outline(sdf::circle(f(0.72f, 0.44f), f.m() * 0.22f), f.m() * 0.06f), shade(main, 0.6f));
    inked(cv, sdf::box(f(0.68f, 0.7f), {f.w * 0.27f, f.h * 0.25f}, f.m() * 0.08f), main, ink);
    drip(cv, f(0.68f, 0.74f), f.m() * 0.07f, kWater);
}

// Hand shower on its hose. The rose is near the bottom and sprays on the strip the level waters
// (0.02..0.6 across, 0.935..0.99 down); the finger holds the handle at (0.5, 0.72). `frame` moves
// the falling drops on, for the two pictures that alternate while it runs.
void handShower(Canvas& cv, Frac f, Color main, int frame) {
    const float ink = std::max(1.5f, f.w * 0.02f);
    tube(cv, {f(0.52f, 0.66f), f(0.62f, 0.5f), f(0.8f, 0.32f), f(0.84f, 0.14f), f(0.82f, -0.01f)},
         f.w * 0.045f, Color{0.55f, 0.58f, 0.63f, 1});
    inked(cv, sdf::capsule(f(0.4f, 0.87f), f(0.52f, 0.66f), f.w * 0.075f), kSteel, ink);
    const Sdf head = sdf::unite(sdf::ellipse(f(0.31f, 0.905f), {f.w * 0.3f, f.h * 0.024f}),
                                sdf::box(f(0.31f, 0.885f), {f.w * 0.16f, f.h * 0.018f}, f.w * 0.05f));
    inked(cv, head, kSteel, ink);
    cv.fill(sdf::ellipse(f(0.31f, 0.922f), {f.w * 0.26f, f.h * 0.008f}), shade(kSteel, 0.7f));
    // Water falling from the rose onto the strip below it.
    for (int i = 0; i < 7; ++i) {
        const float x = 0.08f + 0.078f * float(i);
        cv.fill(sdf::capsule(f(x, 0.93f), f(x - 0.01f, 0.985f), std::max(1.0f, f.w * 0.008f)),
                withAlpha(shade(main, 1.2f), 0.75f));
    }
    for (int i = 0; i < 9; ++i) {
        const float x = 0.06f + 0.066f * float(i);
        const float y = 0.945f + 0.014f * float((i + frame) % 3);
        drip(cv, f(x, y), f.w * 0.022f, main);
    }
}

// Soap brush: a round scrubber whose soapy head covers the patch it lathers, up and right of its
// centre (0.5..0.92 across, 0.17..0.5 down); the handle goes down to the finger (0.5, 0.83).
void soapBrush(Canvas& cv, Frac f, Color main) {
    const float ink = inkOf(f);
    inked(cv, sdf::capsule(f(0.64f, 0.42f), f(0.46f, 0.96f), f.m() * 0.085f), kWood, ink);
    inked(cv, sdf::box(f(0.71f, 0.335f), {f.w * 0.22f, f.h * 0.17f}, f.m() * 0.12f), main, ink);
    for (int i = 0; i < 6; ++i) {
        const P at = f(0.56f + 0.06f * float(i), 0.2f + 0.05f * float(i % 2));
        inked(cv, sdf::circle(at, f.m() * (0.06f + 0.015f * float(i % 3))), kWhite, ink * 0.35f);
    }
    cv.fill(sdf::box(f(0.71f, 0.44f), {f.w * 0.2f, f.h * 0.03f}), shade(main, 0.7f));
}

// Towel held by one corner: the cloth up and right of the picture's centre wipes (0.5..0.92
// across, 0.08..0.5 down), its twisted corner hangs down to the finger (0.5, 0.92).
void heldTowel(Canvas& cv, Frac f, Color main) {
    const float ink = inkOf(f);
    tube(cv, {f(0.56f, 0.46f), f(0.5f, 0.66f), f(0.53f, 0.8f), f(0.49f, 0.96f)}, f.m() * 0.065f,
         shade(main, 0.9f));
    inked(cv, sdf::box(f(0.71f, 0.29f), {f.w * 0.22f, f.h * 0.22f}, f.m() * 0.05f), main, ink);
    for (float y : {0.2f, 0.38f})
        cv.fill(sdf::box(f(0.71f, y), {f.w * 0.2f, f.h * 0.022f}), kWhite);
    for (int i = 0; i < 8; ++i) {
        const float x = 0.53f + 0.052f * float(i);
        cv.fill(sdf::capsule(f(x, 0.51f), f(x, 0.55f), std::max(1.0f, f.w * 0.01f)), shade(main, 0.6f));
    }
}

// Blower filling its box, so it reaches the car where it is drawn; air slots along its bottom.
void blower(Canvas& cv, Frac f, Color main) {
    const float ink = inkOf(f);
    inked(cv, sdf::box(f(0.5f, 0.52f), {f.w * 0.47f, f.h * 0.36f}, f.m() * 0.16f), main, ink);
    cv.fill(sdf::box(f(0.45f, 0.5f), {f.w * 0.3f, f.h * 0.14f}, f.m() * 0.06f), shade(main, 0.7f));
    for (int i = 0; i < 5; ++i) {
        const float x = 0.24f + 0.105f * float(i);
        cv.fill(sdf::capsule(f(x, 0.42f), f(x, 0.58f), std::max(1.2f, f.w * 0.012f)), shade(main, 0.45f));
    }
    for (int i = 0; i < 6; ++i) {
        const float x = 0.14f + 0.145f * float(i);
        cv.fill(sdf::capsule(f(x, 0.88f), f(x - 0.02f, 0.99f), std::max(1.2f, f.w * 0.012f)),
                Color{0.6f, 0.85f, 1.0f, 1});
    }
}

// The dryer's warning lamp: a glowing bulb in the middle on a stalk that runs down to the right
// corner, where the blower (drawn over it) holds it.
void lamp(Canvas& cv, Frac f, Color main) {
    cv.fill(sdf::circle(f(0.5f, 0.5f), f.m() * 0.48f), withAlpha(main, 0.35f), f.m() * 0.2f);
    tube(cv, {f(0.5f, 0.5f), f(1.0f, 1.0f)}, f.m() * 0.06f, kDarkSteel);
    inked(cv, sdf::circle(f(0.5f, 0.5f), f.m() * 0.18f), main, std::max(1.0f, f.m() * 0.03f));
}

// A bonnet screw seen from above: a steel head with a cross in it; `out` is the screw turned out,
// standing up on its thread with its shadow beside it.
void screwHead(Canvas& cv, Frac f, bool out) {
    const P o = f(0.5f, 0.5f);
    const float r = f.m() * (out ? 0.36f : 0.42f);
    if (out)
        cv.fill(sdf::circle({o.x + r * 0.35f, o.y + r * 0.35f}, r), Color{0, 0, 0, 0.35f}, 3);
    inked(cv, sdf::circle(o, r), out ? shade(kSteel, 1.15f) : kSteel, std::max(1.5f, r * 0.16f));
    for (const auto& [a, b] : {std::pair{P{-1, 0}, P{1, 0}}, {P{0, -1}, P{0, 1}}})
        cv.fill(sdf::capsule({o.x + a.x * r * 0.55f, o.y + a.y * r * 0.55f},
                             {o.x + b.x * r * 0.55f, o.y + b.y * r * 0.55f}, std::max(1.0f, r * 0.12f)),
                shade(kDarkSteel, 0.7f));
}

} // namespace

const SubjectTable& heldSubjects() {
    static const SubjectTable table{
        {"held-screwdriver", screwdriver},
        {"held-hammer", hammer},
        {"held-torch", torch},
        {"held-flame", flame},
        {"held-brush", brush},
        {"held-wateringcan", wateringCan},
        {"held-shower", [](Canvas& cv, Frac f, Color c) { handShower(cv, f, c, 0); }},
        {"held-shower2", [](Canvas& cv, Frac f, Color c) { handShower(cv, f, c, 1); }},
        {"held-soapbrush", soapBrush},
        {"held-towel", heldTowel},
        {"held-blower", blower},
        {"held-lamp", lamp},
        {"screwhead", [](Canvas& cv, Frac f, Color) { screwHead(cv, f, false); }},
        {"screwhead-out", [](Canvas& cv, Frac f, Color) { screwHead(cv, f, true); }},
    };
    return table;
}

} // namespace assetgen
