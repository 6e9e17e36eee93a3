// Pictures that speak to a child without words: the star a finished job earns on its tile, and
// the exit dialog's two answers, each on a light disc: a house to go home and an arrow curling
// back into the game.
#include <cmath>
#include <numbers>

#include "subjects.h"

namespace assetgen {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
const Color kInk{0.35f, 0.18f, 0.05f, 1};
const Color kWhite{1, 1, 1, 1};

float inkOf(Frac f) {
    return std::max(1.5f, f.m() * 0.05f);
}

// A five-pointed star with rounded points, centred at c.
Sdf roundStar(P c, float r, float inner, float rounding) {
    std::vector<P> v;
    for (int i = 0; i < 10; ++i) {
        const float rr = (i % 2 ? r * inner : r) - rounding;
        const float a = -kPi / 2 + float(i) * kPi / 5;
        v.push_back({c.x + rr * std::cos(a), c.y + rr * std::sin(a)});
    }
    const Sdf star = sdf::polygon(v);
    return [star, rounding](P p) { return star(p) - rounding; };
}

// A smile: the lower part of a ring.
Sdf smile(P c, float r, float thickness) {
    return sdf::subtract(sdf::outline(sdf::circle(c, r), thickness),
                         sdf::box({c.x, c.y - r * 0.6f}, {r * 1.5f, r}));
}

// A plump gold star with a happy face and a glow round it: a job well done.
void goldStar(Canvas& cv, Frac f, Color main) {
    const P c = f(0.5f, 0.53f);
    const float r = f.m() * 0.47f;
    cv.fill(sdf::circle(c, r * 0.75f), withAlpha(shade(main, 1.3f), 0.55f), r * 0.35f);
    const float ink = inkOf(f);
    cv.fill(roundStar(c, r, 0.5f, r * 0.08f), shade(main, 0.5f));
    cv.fill(roundStar(c, r - ink, 0.5f, r * 0.08f), main);
    // Light on the upper half, as on something round and shiny.
    cv.fill(sdf::subtract(roundStar(c, r - ink * 2, 0.5f, r * 0.08f),
                          sdf::box({c.x, c.y + r}, {r * 2, r * 0.9f})),
            withAlpha(kWhite, 0.25f));
    const float eye = r * 0.08f;
    for (float side : {-1.0f, 1.0f}) {
        cv.fill(sdf::ellipse({c.x + side * r * 0.2f, c.y - r * 0.04f}, {eye, eye * 1.35f}), kInk);
        cv.fill(sdf::circle({c.x + side * r * 0.2f - eye * 0.3f, c.y - r * 0.04f - eye * 0.5f}, eye * 0.4f),
                kWhite);
        cv.fill(sdf::circle({c.x + side * r * 0.36f, c.y + r * 0.14f}, r * 0.08f),
                Color{1, 0.45f, 0.45f, 0.55f}, r * 0.04f);
    }
    cv.fill(smile({c.x, c.y + r * 0.06f}, r * 0.17f, r * 0.055f), kInk);
    // A twinkle by the top point.
    std::vector<P> v;
    const P at = f(0.8f, 0.16f);
    const float g = f.m() * 0.11f;
    for (int i = 0; i < 8; ++i) {
        const float rr = i % 2 == 0 ? g : g * 0.25f;
        const float a = -kPi / 2 + float(i) * kPi / 4;
        v.push_back({at.x + rr * std::cos(a), at.y + rr * std::sin(a)});
    }
    cv.fill(sdf::polygon(v), kWhite, 1.2f);
}

// A light disc with a gold rim that a dialog button's picture sits on, so it reads on any
// button colour; returns the box left inside it for the picture.
Frac onDisc(Canvas& cv, Frac f) {
    const P c = f(0.5f, 0.5f);
    const float r = f.m() * 0.5f - 1;
    cv.fill(sdf::circle(c, r), Color{1, 0.84f, 0.31f, 1});
    cv.fill(sdf::circle(c, r * 0.9f), Color{1, 0.98f, 0.94f, 1});
    const float inset = 0.13f;
    cv.into({cv.origin().x + f.w * inset, cv.origin().y + f.h * inset}, 1);
    return Frac{f.w * (1 - 2 * inset), f.h * (1 - 2 * inset)};
}

// Home: a cosy house with a red roof and chimney, a window and the front door open.
void homeDoor(Canvas& cv, Frac whole, Color main) {
    const P saved = cv.origin();
    const Frac f = onDisc(cv, whole);
    const float ink = inkOf(f);
    const Color roof{0.92f, 0.3f, 0.24f, 1};
    const Color wood{0.62f, 0.38f, 0.2f, 1};
    inked(cv, sdf::box(f(0.73f, 0.2f), {f.w * 0.06f, f.h * 0.12f}), roof, ink * 0.8f);
    inked(cv, sdf::box(f(0.5f, 0.66f), {f.w * 0.34f, f.h * 0.28f}, f.m() * 0.03f), main, ink);
    inked(cv, sdf::polygon({f(0.06f, 0.46f), f(0.5f, 0.07f), f(0.94f, 0.46f)}), roof, ink);
    // The doorway, dark inside, and the door swung open towards us.
    cv.fill(sdf::box(f(0.38f, 0.76f), {f.w * 0.11f, f.h * 0.18f}, f.m() * 0.02f), shade(main, 0.45f));
    cv.fill(sdf::box(f(0.38f, 0.78f), {f.w * 0.085f, f.h * 0.16f}), Color{1, 0.85f, 0.45f, 1});
    inked(cv, sdf::polygon({f(0.27f, 0.58f), f(0.17f, 0.63f), f(0.17f, 0.98f), f(0.27f, 0.94f)}), wood,
          ink * 0.6f);
    cv.fill(sdf::circle(f(0.2f, 0.79f), f.m() * 0.022f), Color{1, 0.85f, 0.3f, 1});
    // A window with a cross.
    inked(cv, sdf::box(f(0.68f, 0.66f), {f.w * 0.1f, f.h * 0.09f}, f.m() * 0.02f), Color{0.6f, 0.85f, 1, 1},
          ink * 0.6f);
    cv.fill(sdf::box(f(0.68f, 0.66f), {f.w * 0.012f, f.h * 0.09f}), shade(main, 0.45f));
    cv.fill(sdf::box(f(0.68f, 0.66f), {f.w * 0.1f, f.h * 0.012f}), shade(main, 0.45f));
    cv.into(saved, 1);
}

// Back to the game: a thick arrow curling round, back into a green play sign.
void backToPlay(Canvas& cv, Frac whole, Color main) {
    const P saved = cv.origin();
    const Frac f = onDisc(cv, whole);
    const float ink = inkOf(f);
    const P c = f(0.5f, 0.52f);
    const float r = f.m() * 0.33f;
    const float band = f.m() * 0.14f;
    // Round from the left, under and up the right, to the head at the top pointing left (the
    // way a back arrow turns); open at the top left.
    const float a0 = kPi * 1.5f, a1 = kPi * 1.12f;
    const float far = r * 3;
    const Sdf gap = sdf::polygon({c,
                                  {c.x + far * std::cos(a0), c.y + far * std::sin(a0)},
                                  {c.x + far * std::cos((a0 + a1) / 2), c.y + far * std::sin((a0 + a1) / 2)},
                                  {c.x + far * std::cos(a1), c.y + far * std::sin(a1)}});
    const Sdf arc = sdf::subtract(sdf::outline(sdf::circle(c, r), band), gap);
    // The head at the arc's end at a0, pointing on round the circle (anticlockwise on screen).
    const P end{c.x + r * std::cos(a0), c.y + r * std::sin(a0)};
    const P along{std::sin(a0), -std::cos(a0)}; // the way the arrow travels there
    const P out{std::cos(a0), std::sin(a0)};
    const float hl = band * 1.5f, hw = band * 1.35f;
    const Sdf head = sdf::polygon({{end.x + along.x * hl, end.y + along.y * hl},
                                   {end.x + out.x * hw, end.y + out.y * hw},
                                   {end.x - out.x * hw, end.y - out.y * hw}});
    inked(cv, sdf::unite(arc, head), main, ink);
    const float t = r * 0.5f;
    inked(cv, sdf::polygon({{c.x - t * 0.6f, c.y - t}, {c.x + t, c.y}, {c.x - t * 0.6f, c.y + t}}),
          Color{0.3f, 0.78f, 0.35f, 1}, ink * 0.8f);
    cv.into(saved, 1);
}

} // namespace

const SubjectTable& badgeSubjects() {
    static const SubjectTable table{
        {"goldstar", goldStar},
        {"homedoor", homeDoor},
        {"backtoplay", backToPlay},
    };
    return table;
}

} // namespace assetgen
