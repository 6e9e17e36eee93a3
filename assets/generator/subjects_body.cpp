// What the body repair level draws on and over the car: the opened bonnet, the oil running from
// the can into the filler, the scratches and the pressure gauge.
#include <cmath>
#include <numbers>

#include "subjects.h"

namespace assetgen {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
const Color kInk{0.16f, 0.1f, 0.1f, 1};
const Color kBay{0.12f, 0.12f, 0.14f, 1};
const Color kMetal{0.62f, 0.64f, 0.68f, 1};

float inkOf(Frac f) {
    return std::max(1.5f, f.m() * 0.03f);
}

// The bonnet lifted on its hinge by the windscreen (lower right of the box, on the car's bonnet
// line), its front edge up at the upper left, a prop holding it, and the engine seen in the bay
// below it. The box lies over the front of the car with the bonnet line at 0.64 down.
void openBonnet(Canvas& cv, Frac f, Color main) {
    const float ink = inkOf(f);
    const float line = 0.64f;
    // The bay: a dark opening along the bonnet line, the engine's top in it.
    cv.fill(sdf::box(f(0.45f, line + 0.06f), {f.w * 0.43f, f.h * 0.07f}, f.m() * 0.04f), kBay);
    inked(cv, sdf::box(f(0.36f, line - 0.01f), {f.w * 0.2f, f.h * 0.07f}, f.m() * 0.03f), kMetal, ink);
    for (int i = 0; i < 3; ++i)
        cv.fill(sdf::circle(f(0.24f + 0.12f * float(i), line - 0.01f), f.m() * 0.025f), shade(kMetal, 0.6f));
    inked(cv, sdf::capsule(f(0.6f, line + 0.02f), f(0.75f, line + 0.05f), f.m() * 0.025f),
          Color{0.15f, 0.15f, 0.16f, 1}, ink * 0.6f);
    // The prop from the bay's front up to the lid.
    cv.fill(sdf::capsule(f(0.2f, line + 0.02f), f(0.26f, 0.2f), std::max(1.0f, f.m() * 0.012f)),
            shade(kMetal, 0.8f));
    // The lid: its painted top, the darker underside towards us, a rubber edge at the front.
    const P hinge = f(0.86f, line), front = f(0.12f, 0.06f);
    const P across{(front.y - hinge.y) * 0.12f, (hinge.x - front.x) * 0.12f};
    const Sdf lid = sdf::polygon({hinge,
                                  front,
                                  {front.x + across.x, front.y + across.y},
                                  {hinge.x + across.x * 0.5f, hinge.y + across.y * 0.5f}});
    inked(cv, lid, shade(main, 0.7f), ink);
    cv.fill(sdf::capsule(hinge, front, f.m() * 0.025f), shade(main, 1.15f));
    cv.fill(sdf::circle(hinge, f.m() * 0.035f), kInk);
}

// Oil pouring from a spout at the upper right in an arc down into a filler below the middle.
void oilPour(Canvas& cv, Frac f, Color main) {
    const P a = f(0.955f, 0.26f), c = f(0.56f, 0.1f), b = f(0.48f, 0.66f);
    const auto at = [&](float t) {
        const float u = 1 - t;
        return P{u * u * a.x + 2 * u * t * c.x + t * t * b.x, u * u * a.y + 2 * u * t * c.y + t * t * b.y};
    };
    Sdf stream = sdf::circle(a, 0);
    for (int i = 0; i < 20; ++i) {
        const float t = float(i) / 20;
        stream = sdf::unite(stream, sdf::capsule(at(t), at(t + 0.05f), f.m() * (0.06f - 0.025f * t)));
    }
    cv.fill(stream, main, 1.5f);
    cv.fill([stream, r = f.m() * 0.025f](P p) { return stream(p) + r; }, shade(main, 1.4f), 1.5f);
    cv.fill(sdf::circle(b, f.m() * 0.05f), shade(main, 0.85f), 2);
}

// Scratches in the paint, drawn in the upper part of their box (a scratch low on the box still
// lies on the car's side above its sill).
void highScratch(Canvas& cv, Frac f, Color main) {
    drawPart(cv, "crack", f, 0.0f, 0.08f, 1.0f, 0.46f, main);
}

// A round pressure gauge, its needle (a picture of its own) turning on the pivot from the red,
// up to the left, to the green at the top; below the pivot a window for the number, and a little
// tyre beside it.
void pressureGauge(Canvas& cv, Frac f, Color main) {
    const float ink = std::max(1.5f, f.m() * 0.05f);
    const P o = f(0.49f, 0.52f);
    const float r = f.m() * 0.46f;
    inked(cv, sdf::circle(o, r), main, ink);
    cv.fill(sdf::circle(o, r * 0.86f), Color{0.98f, 0.98f, 0.98f, 1});
    // From a quarter turn left of the top to a sixth of a turn right of it: red, yellow, green.
    const Color arc[] = {{0.9f, 0.25f, 0.2f, 1}, {1.0f, 0.8f, 0.2f, 1}, {0.3f, 0.75f, 0.3f, 1}};
    for (int i = 0; i < 15; ++i) {
        const float t = float(i) / 14;
        const float a = -kPi / 2 + kPi * (-0.5f + 0.8f * t);
        const P dir{std::cos(a), std::sin(a)};
        cv.fill(sdf::capsule({o.x + dir.x * r * 0.62f, o.y + dir.y * r * 0.62f},
                             {o.x + dir.x * r * 0.8f, o.y + dir.y * r * 0.8f}, std::max(1.0f, r * 0.05f)),
                arc[std::min(2, int(t * 3))]);
    }
    cv.fill(sdf::circle(o, r * 0.1f), shade(main, 0.6f));
    // The number's window, riveted over the bottom of the dial.
    const P plate = f(0.5f, 0.855f);
    inked(cv, sdf::box(plate, {f.w * 0.39f, f.h * 0.13f}, f.m() * 0.05f), shade(main, 1.3f), ink * 0.7f);
    cv.fill(sdf::box(f(0.39f, 0.855f), {f.w * 0.22f, f.h * 0.1f}, f.m() * 0.03f), Color{1, 1, 0.94f, 1});
    const P tyre = f(0.77f, 0.855f);
    cv.fill(sdf::circle(tyre, f.m() * 0.085f), Color{0.15f, 0.15f, 0.17f, 1});
    cv.fill(sdf::circle(tyre, f.m() * 0.045f), Color{0.8f, 0.82f, 0.86f, 1});
}

// The oil can's cap, on its spout: the spout's mouth (the can's centre) is 56 right of and 64
// below the cap picture's own centre, so the cap is drawn at the lower right of its box.
void spoutCap(Canvas& cv, Frac f, Color main) {
    const P at{f.w * 0.5f + 56 * f.w / 140, f.h * 0.5f + 64 * f.h / 160};
    const float r = f.m() * 0.075f;
    inked(cv, sdf::box(at, {r, r * 0.8f}, r * 0.4f), main, std::max(1.2f, r * 0.25f));
}

// An oil filler cap: a yellow screw cap with an oil drop on it (on the engine, and on the can
// before it is opened).
void fillerCap(Canvas& cv, Frac f, Color main) {
    const float ink = std::max(1.5f, f.m() * 0.06f);
    inked(cv, sdf::circle(f(0.5f, 0.5f), f.m() * 0.4f), main, ink);
    for (int i = 0; i < 8; ++i) {
        const float a = float(i) * kPi / 4;
        cv.fill(
            sdf::circle({f.w * 0.5f + std::cos(a) * f.m() * 0.4f, f.h * 0.5f + std::sin(a) * f.m() * 0.4f},
                        f.m() * 0.05f),
            shade(main, 0.7f));
    }
    const P d = f(0.5f, 0.54f);
    const float r = f.m() * 0.13f;
    cv.fill(sdf::unite(sdf::circle(d, r), sdf::polygon({{d.x - r * 0.92f, d.y - r * 0.4f},
                                                        {d.x, d.y - r * 2.2f},
                                                        {d.x + r * 0.92f, d.y - r * 0.4f}})),
            Color{0.35f, 0.22f, 0.05f, 1});
}

} // namespace

const SubjectTable& bodySubjects() {
    static const SubjectTable table{
        {"openbonnet", openBonnet},       {"oilpour", oilPour},   {"highscratch", highScratch},
        {"pressuregauge", pressureGauge}, {"spoutcap", spoutCap}, {"fillercap", fillerCap},
    };
    return table;
}

} // namespace assetgen
