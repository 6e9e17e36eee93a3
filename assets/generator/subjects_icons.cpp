// Button pictures: what a button does, drawn rather than written.
#include <cmath>

#include "subjects.h"

namespace assetgen {
namespace {

// The outline width follows f.m() but stops shrinking at 1.5, so small pictures keep a visible
// edge: 100 gives 6, while 20 would give 1.2 and is raised to 1.5.
float inkOf(Frac f) {
    return std::max(1.5f, f.m() * 0.06f);
}

void play(Canvas& cv, Frac f, Color main) {
    inked(cv, sdf::polygon({f(0.28f, 0.14f), f(0.88f, 0.5f), f(0.28f, 0.86f)}), main, inkOf(f));
}

void house(Canvas& cv, Frac f, Color main) {
    const float ink = inkOf(f);
    // Later shapes cover earlier ones, so the order matters: the walls start at 0.46, over the
    // roof's lower edge at 0.5, and the door goes last. Only the walls take the caller's colour.
    inked(cv, sdf::polygon({f(0.06f, 0.5f), f(0.5f, 0.08f), f(0.94f, 0.5f)}), Color{0.95f, 0.35f, 0.3f, 1},
          ink);
    inked(cv, sdf::box(f(0.5f, 0.7f), {f.w * 0.32f, f.h * 0.24f}), main, ink);
    inked(cv, sdf::box(f(0.5f, 0.78f), {f.w * 0.09f, f.h * 0.16f}, 2), Color{0.6f, 0.4f, 0.25f, 1},
          ink * 0.6f);
}

void next(Canvas& cv, Frac f, Color main) {
    // Shaft and head are united before inking, so one outline runs round the whole arrow; inked
    // apart, a dark edge would cross the overlap between 0.56 and 0.62.
    inked(cv,
          sdf::unite(sdf::box(f(0.36f, 0.5f), {f.w * 0.26f, f.h * 0.13f}, 2),
                     sdf::polygon({f(0.56f, 0.16f), f(0.94f, 0.5f), f(0.56f, 0.84f)})),
          main, inkOf(f));
}

// Three bars: the menu that leads out of a level.
void menu(Canvas& cv, Frac f, Color main) {
    for (float y : {0.26f, 0.5f, 0.74f})
        inked(cv, sdf::capsule(f(0.18f, y), f(0.82f, y), f.m() * 0.09f), main, inkOf(f) * 0.7f);
}

void speaker(Canvas& cv, Frac f, Color main, bool on) {
    const float ink = inkOf(f);
    inked(cv,
          sdf::polygon({f(0.08f, 0.36f), f(0.28f, 0.36f), f(0.52f, 0.12f), f(0.52f, 0.88f), f(0.28f, 0.64f),
                        f(0.08f, 0.64f)}),
          main, ink);
    if (on) {
        for (int i = 0; i < 2; ++i) {
            const float r = f.m() * (0.18f + 0.16f * float(i));
            // The box spans 0.04 to 0.56 across and the full height, so it cuts away the left of
            // each ring and leaves an arc opening from the cone.
            const Sdf arc = sdf::subtract(sdf::outline(sdf::circle(f(0.52f, 0.5f), r), f.m() * 0.07f),
                                          sdf::box(f(0.3f, 0.5f), {f.w * 0.26f, f.h * 0.5f}));
            inked(cv, arc, main, ink * 0.5f);
        }
    } else {
        // The cross is red whatever the main colour.
        const Color red{0.95f, 0.25f, 0.2f, 1};
        inked(cv, sdf::capsule(f(0.64f, 0.32f), f(0.92f, 0.68f), f.m() * 0.06f), red, ink * 0.5f);
        inked(cv, sdf::capsule(f(0.92f, 0.32f), f(0.64f, 0.68f), f.m() * 0.06f), red, ink * 0.5f);
    }
}

// An arrow leaving a tray: share the picture.
void share(Canvas& cv, Frac f, Color main) {
    const float ink = inkOf(f);
    // The cut-out reaches from 0.38 to 0.78 down and the tray from 0.48 to 0.92, so the top is
    // open and a floor of 0.14 remains.
    inked(cv,
          sdf::subtract(sdf::box(f(0.5f, 0.7f), {f.w * 0.36f, f.h * 0.22f}, f.m() * 0.06f),
                        sdf::box(f(0.5f, 0.58f), {f.w * 0.24f, f.h * 0.2f})),
          main, ink);
    inked(cv,
          sdf::unite(sdf::box(f(0.5f, 0.5f), {f.w * 0.08f, f.h * 0.2f}),
                     sdf::polygon({f(0.26f, 0.36f), f(0.5f, 0.08f), f(0.74f, 0.36f)})),
          main, ink);
}

// Four tiles: more games.
void apps(Canvas& cv, Frac f, Color main) {
    const Color colours[] = {main, {1, 0.8f, 0.2f, 1}, {0.4f, 0.85f, 0.5f, 1}, {1, 0.5f, 0.6f, 1}};
    // The index gives column by i % 2 and row by i / 2: tile 2 sits at (0.3, 0.7).
    for (int i = 0; i < 4; ++i)
        inked(cv,
              sdf::box(f(0.3f + 0.4f * float(i % 2), 0.3f + 0.4f * float(i / 2)), {f.w * 0.16f, f.h * 0.16f},
                       f.m() * 0.05f),
              colours[i], inkOf(f) * 0.6f);
}

// Matching marks for the popups' loose parts and the places they go: a child matches shapes,
// not numbers. A token is the filled shape, a slot its outline.
Sdf markShapeIn(int kind, Frac f) {
    // Token and slot both take their shape from here, so a pair of the same kind matches in form
    // and size.
    return markShape(kind, f(0.5f, 0.5f), f.m() * 0.42f);
}

// The kind is a template argument so that each instance has the plain signature the table stores.
template <int Kind> void token(Canvas& cv, Frac f, Color main) {
    inked(cv, markShapeIn(Kind, f), main, inkOf(f) * 0.7f);
}

template <int Kind> void slot(Canvas& cv, Frac f, Color main) {
    const Sdf s = markShapeIn(Kind, f);
    cv.fill(s, withAlpha(main, 0.3f));
    cv.fill(sdf::outline(s, std::max(2.0f, f.m() * 0.07f)), main);
}

} // namespace

// Any kind other than 0, 1 or 2 gives the star.
Sdf markShape(int kind, P c, float r) {
    switch (kind) {
    case 0:
        return sdf::circle(c, r);
    case 1:
        return sdf::polygon(
            {{c.x, c.y - r}, {c.x + r * 0.95f, c.y + r * 0.75f}, {c.x - r * 0.95f, c.y + r * 0.75f}});
    case 2:
        return sdf::box(c, {r * 0.85f, r * 0.85f}, r * 0.15f);
    default: {
        std::vector<P> v;
        for (int i = 0; i < 10; ++i) {
            const float rr = i % 2 ? r * 0.45f : r;
            // Steps of 36 degrees from straight up, as y grows downwards: point 0 is a tip at
            // (c.x, c.y - r), point 1 a notch at 0.45 r.
            const float a = -1.5708f + float(i) * 0.6283f;
            v.push_back({c.x + rr * std::cos(a), c.y + rr * std::sin(a)});
        }
        return sdf::polygon(v);
    }
    }
}

const SubjectTable& iconSubjects() {
    // Built on the first call and shared afterwards. The template numbers must agree with
    // markShape's cases, or a name would show another shape.
    static const SubjectTable table{
        {"play", play},
        {"house", house},
        {"next", next},
        {"menu", menu},
        {"speaker", [](Canvas& cv, Frac f, Color c) { speaker(cv, f, c, true); }},
        {"speakeroff", [](Canvas& cv, Frac f, Color c) { speaker(cv, f, c, false); }},
        {"share", share},
        {"apps", apps},
        {"circle-token", token<0>},
        {"triangle-token", token<1>},
        {"square-token", token<2>},
        {"star-token", token<3>},
        {"circle-slot", slot<0>},
        {"triangle-slot", slot<1>},
        {"square-slot", slot<2>},
        {"star-slot", slot<3>},
    };
    return table;
}

} // namespace assetgen
