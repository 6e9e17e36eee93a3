// What the tyre repair level draws on the tread: the screw stuck in a hole and the water wetting
// it.
#include <cmath>

#include "subjects.h"

namespace assetgen {
namespace {

const Color kWater{0.45f, 0.75f, 1.0f, 1};

// A screw driven at a slant into a hole at the box's upper right (0.8, 0.35), its head out at the
// lower left (its middle near the box's, where the puller is tested); `out` draws it that far drawn out along
// its shaft (the puller's frames).
void stuckScrew(Canvas& cv, Frac f, Color main, float out) {
    const P hole = f(0.8f, 0.35f), headAt = f(0.3f, 0.84f);
    const P along{(hole.x - headAt.x), (hole.y - headAt.y)};
    const float length = std::sqrt(along.x * along.x + along.y * along.y);
    const P dir{along.x / length, along.y / length};
    const P tip{hole.x - dir.x * out * length, hole.y - dir.y * out * length};
    const P head{headAt.x - dir.x * out * length, headAt.y - dir.y * out * length};
    const float ink = std::max(1.2f, f.m() * 0.04f);
    const float r = f.m() * 0.13f;
    inked(cv, sdf::capsule(head, tip, r * 0.55f), main, ink);
    // The thread: short slanted marks across the shaft.
    const P across{-dir.y * r * 0.7f, dir.x * r * 0.7f};
    for (int i = 1; i < 6; ++i) {
        const float t = 0.22f + 0.13f * float(i);
        const P c{head.x + (tip.x - head.x) * t, head.y + (tip.y - head.y) * t};
        cv.fill(sdf::capsule({c.x - across.x, c.y - across.y},
                             {c.x + across.x + dir.x * r * 0.4f, c.y + across.y + dir.y * r * 0.4f},
                             std::max(0.7f, r * 0.12f)),
                shade(main, 0.5f));
    }
    // The head, face on, with its slot.
    inked(cv, sdf::circle(head, r * 1.3f), shade(main, 1.15f), ink);
    cv.fill(sdf::capsule({head.x - across.x * 1.3f, head.y - across.y * 1.3f},
                         {head.x + across.x * 1.3f, head.y + across.y * 1.3f}, std::max(0.8f, r * 0.18f)),
            shade(main, 0.45f));
}

// Water sprayed on the tread: a wet sheen, widest round a hole at 0.73 across, with drops and
// light on it (it is shown from the left as it is sprayed on).
void wetPatch(Canvas& cv, Frac f, Color main) {
    const Color film = withAlpha(main, 0.55f);
    Sdf wet = sdf::ellipse(f(0.72f, 0.5f), {f.w * 0.26f, f.h * 0.44f});
    wet = sdf::unite(wet, sdf::ellipse(f(0.42f, 0.56f), {f.w * 0.2f, f.h * 0.26f}));
    wet = sdf::unite(wet, sdf::ellipse(f(0.16f, 0.5f), {f.w * 0.12f, f.h * 0.16f}));
    cv.fill(wet, film, 3);
    cv.fill(sdf::ellipse(f(0.66f, 0.34f), {f.w * 0.12f, f.h * 0.07f}), Color{1, 1, 1, 0.55f}, 2);
    const P drops[] = {f(0.08f, 0.3f), f(0.3f, 0.78f), f(0.5f, 0.24f), f(0.88f, 0.8f), f(0.94f, 0.28f)};
    for (const P& d : drops) {
        cv.fill(sdf::circle(d, f.m() * 0.1f), withAlpha(shade(kWater, 0.85f), 0.9f), 1.5f);
        cv.fill(sdf::circle({d.x - f.m() * 0.03f, d.y - f.m() * 0.03f}, f.m() * 0.03f), Color{1, 1, 1, 0.8f});
    }
}

} // namespace

const SubjectTable& tyreSubjects() {
    static const SubjectTable table{
        {"stuckscrew", [](Canvas& cv, Frac f, Color c) { stuckScrew(cv, f, c, 0); }},
        {"stuckscrew2", [](Canvas& cv, Frac f, Color c) { stuckScrew(cv, f, c, 0.25f); }},
        {"stuckscrew3", [](Canvas& cv, Frac f, Color c) { stuckScrew(cv, f, c, 0.5f); }},
        {"wetpatch", wetPatch},
    };
    return table;
}

} // namespace assetgen
