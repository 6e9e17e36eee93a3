// Shapes drawn through points the manifest gives (path=...): pictures whose parts must sit at
// exact places, such as a cable reaching both of its ends or a lamp's socket over its slot.
#include <algorithm>
#include <cmath>
#include <utility>

#include "canvas.h"
#include "subjects.h"

namespace assetgen {

namespace {

// Path points are in the file's pixels; shapes draw in the canvas's own space, which a widened
// picture stretches across the file.
float gAcross = 1;

P toP(Entry::PathPoint p) {
    return {p.x * gAcross, p.y};
}

P along(P from, P to, float by) {
    const float dx = to.x - from.x, dy = to.y - from.y;
    const float len = std::max(1e-3f, std::sqrt(dx * dx + dy * dy));
    return {from.x + dx / len * by, from.y + dy / len * by};
}

// A box of half length `len` and half width `wide` centred at o, its length along the unit
// direction d.
Sdf turnedBox(P o, P d, float len, float wide, float round) {
    return [=](P p) {
        const P q{p.x - o.x, p.y - o.y};
        const float u = q.x * d.x + q.y * d.y, v = -q.x * d.y + q.y * d.x;
        const float qx = std::abs(u) - len + round, qy = std::abs(v) - wide + round;
        return std::sqrt(std::max(qx, 0.0f) * std::max(qx, 0.0f) + std::max(qy, 0.0f) * std::max(qy, 0.0f)) +
               std::min(std::max(qx, qy), 0.0f) - round;
    };
}

// Two strands of one cable, each from a terminal post (its first point) to a connector (its last
// point): the first strand ends in a plug, the second in a socket, both in the cable's colour and
// turned to face each other, so a child sees which ends go together. When the two ends lie
// together the plug sits in the socket and a green light shows on it: the cable is joined.
void cable(Canvas& cv, const Entry& e, Color c, Color pins) {
    // Sizes are the close-up's; the hub's small wires draw everything smaller.
    const float k = std::clamp(std::min(cv.drawWidth(), float(cv.height())) / 200.0f, 0.35f, 1.0f);
    const float thick = 9 * k;
    for (const auto& strand : e.path) {
        std::vector<P> pts;
        for (const auto& q : strand)
            pts.push_back(toP(q));
        for (const auto& [r, colour] :
             {std::pair{thick + 2, shade(c, 0.5f)}, {thick, c}, {thick * 0.3f, shade(c, 1.35f)}})
            for (std::size_t i = 1; i < pts.size(); ++i)
                cv.fill(sdf::capsule(pts[i - 1], pts[i], r), colour);
        // The post the strand is fixed to.
        inked(cv, sdf::box(pts.front(), {22 * k, 22 * k}, 6 * k), Color{0.42f, 0.45f, 0.5f, 1}, 3 * k);
        cv.fill(sdf::circle(pts.front(), 8 * k), Color{0.8f, 0.82f, 0.86f, 1});
    }
    if (e.path.size() < 2)
        return;
    const auto& first = e.path[0];
    const auto& second = e.path[1];
    const P plugAt = toP(first.back()), socketAt = toP(second.back());
    const bool joined = std::hypot(socketAt.x - plugAt.x, socketAt.y - plugAt.y) < 1;
    // The plug faces the socket; a joined plug comes in along its strand's last stretch and sits
    // pushed home, its pins inside the socket.
    const P from = joined ? toP(first[first.size() - 2]) : plugAt;
    const P to = joined ? plugAt : socketAt;
    const P tip = along(from, to, 1);
    const P d{tip.x - from.x, tip.y - from.y};
    const P plug = joined ? P{socketAt.x - d.x * 40 * k, socketAt.y - d.y * 40 * k} : plugAt;
    const P socketFace{-d.x, -d.y};
    // Plug: a body with two pins sticking out towards the socket.
    for (float side : {-8 * k, 8 * k}) {
        const P base{plug.x + d.x * 16 * k - d.y * side, plug.y + d.y * 16 * k + d.x * side};
        inked(cv, sdf::capsule(base, {base.x + d.x * 18 * k, base.y + d.y * 18 * k}, 3.5f * k), pins,
              1.5f * k);
    }
    inked(cv, turnedBox(plug, d, 20 * k, 17 * k, 6 * k), c, 3 * k);
    cv.fill(turnedBox({plug.x - d.x * 8 * k, plug.y - d.y * 8 * k}, d, 3 * k, 14 * k, k),
            Color{1, 1, 1, 0.7f});
    // Socket: a body whose face towards the plug has two dark holes.
    inked(cv, turnedBox(socketAt, socketFace, 22 * k, 20 * k, 6 * k), c, 3 * k);
    for (float side : {-8 * k, 8 * k}) {
        const P hole{socketAt.x - d.x * 14 * k - d.y * side, socketAt.y - d.y * 14 * k + d.x * side};
        cv.fill(sdf::circle(hole, 5 * k), Color{0.1f, 0.1f, 0.12f, 1});
    }
    cv.fill(turnedBox({socketAt.x + d.x * 8 * k, socketAt.y + d.y * 8 * k}, d, 3 * k, 16 * k, k),
            Color{1, 1, 1, 0.7f});
    const P light{socketAt.x + d.x * 10 * k, socketAt.y + d.y * 10 * k};
    if (joined) {
        cv.fill(sdf::circle(light, 14 * k), Color{0.5f, 1.0f, 0.5f, 0.45f}, 6 * k);
        inked(cv, sdf::circle(light, 6 * k), Color{0.3f, 0.9f, 0.35f, 1}, 1.5f * k);
    } else if (k < 1) {
        // On the hub a loose wire sparks between its ends.
        const P mid{(plug.x + socketAt.x) / 2, (plug.y + socketAt.y) / 2};
        for (int i = 0; i < 4; ++i) {
            const float a = 0.4f + 1.57f * float(i);
            cv.fill(sdf::capsule(mid, {mid.x + std::cos(a) * 18 * k, mid.y + std::sin(a) * 18 * k}, 1.2f),
                    Color{1.0f, 0.92f, 0.3f, 1});
        }
        cv.fill(sdf::circle(mid, 3), Color{1, 1, 0.8f, 1}, 2);
    }
}

// A thick metal pipe along each strand, shaded round, with a flange at both of its ends.
void pipe(Canvas& cv, const Entry& e, Color c, Color edge) {
    const float r = float(std::min(cv.width(), cv.height())) * 0.12f;
    for (const auto& strand : e.path) {
        for (const auto& [width, colour] : {std::pair{r + 3, edge}, {r, c}, {r * 0.35f, shade(c, 1.3f)}})
            for (std::size_t i = 1; i < strand.size(); ++i)
                cv.fill(sdf::capsule(toP(strand[i - 1]), toP(strand[i]), width), colour);
        for (const Entry::PathPoint end : {strand.front(), strand.back()})
            cv.fill(sdf::circle(toP(end), r * 1.25f), edge);
    }
}

// The kind of mark a socket or piece shape names: "socket-triangle" is kind 1.
int markKind(const std::string& shape) {
    const std::string kinds[] = {"circle", "triangle", "square", "star"};
    for (int k = 0; k < 4; ++k)
        if (shape.size() > kinds[k].size() && shape.ends_with("-" + kinds[k]))
            return k;
    return 0;
}

constexpr float kMarkRadius = 32;

// An empty socket at each place, cut in its part's shape: a dark hollow with a light rim.
void socket(Canvas& cv, const Entry& e, Color c, int kind) {
    for (const auto& place : e.path) {
        const P o = toP(place.front());
        cv.fill(markShape(kind, o, kMarkRadius + 5), shade(c, 1.5f));
        cv.fill(markShape(kind, o, kMarkRadius + 1), shade(c, 0.3f));
        cv.fill(markShape(kind, {o.x + 3, o.y + 4}, kMarkRadius - 6), shade(c, 0.55f), 4);
    }
}

// A fitted lamp piece at each place, the shape of its socket, bright.
void piece(Canvas& cv, const Entry& e, Color c, Color rim, int kind) {
    for (const auto& place : e.path) {
        const P o = toP(place.front());
        inked(cv, markShape(kind, o, kMarkRadius), c, 4);
        cv.fill(markShape(kind, o, kMarkRadius * 0.45f), shade(rim, 1.2f), 3);
    }
}

// A headlamp in the box of the path's first two points: chrome rim, reflector and glass; lit,
// it shines and holds its fitted pieces at the places that follow (one of each kind in order:
// circle, triangle, square).
void lamp(Canvas& cv, const Entry& e, Color c, Color rim, bool lit) {
    const auto& box = e.path.front();
    if (box.size() < 2)
        return;
    const P a = toP(box[0]), b = toP(box[1]);
    const float w = b.x - a.x, h = b.y - a.y;
    const Sdf body = sdf::box({(a.x + b.x) / 2, (a.y + b.y) / 2}, {w / 2, h / 2}, std::min(w, h) * 0.2f);
    cv.fill(body, shade(rim, 0.6f));
    cv.fill([body](P p) { return body(p) + 4; }, rim);
    cv.fill([body](P p) { return body(p) + 12; },
            [=](P p) {
                const float dx = (p.x - a.x - w * 0.5f) / w, dy = (p.y - a.y - h * 0.45f) / h;
                const float t = std::clamp(std::sqrt(dx * dx + dy * dy) * 2.2f, 0.0f, 1.0f);
                return mix(lit ? Color{1, 1, 0.93f, 1} : shade(c, 1.25f), lit ? c : shade(c, 0.8f), t);
            });
    if (lit)
        for (std::size_t k = 1; k < e.path.size(); ++k) {
            const P o = toP(e.path[k].front());
            inked(cv, markShape(int(k - 1), o, kMarkRadius), Color{1.0f, 0.95f, 0.45f, 1}, 4);
        }
    // A glint across the glass.
    cv.fill(sdf::capsule({a.x + w * 0.1f, a.y + h * 0.45f}, {a.x + w * 0.22f, a.y + h * 0.2f},
                         std::min(w, h) * 0.03f),
            Color{1, 1, 1, 0.6f}, 3);
}

// Dust left on a car at each point: a soft grey-brown smudge with a few specks, small enough
// for the water drop put over it to cover it.
void dust(Canvas& cv, const Entry& e, Color c, Color c2) {
    for (std::size_t i = 0; i < e.path.size(); ++i) {
        const P o = toP(e.path[i].front());
        cv.fill(sdf::ellipse(o, {15, 13}), withAlpha(c, c.a * 0.85f), 5);
        cv.fill(sdf::circle({o.x - 4, o.y - 3}, 6), c2, 3);
        cv.fill(sdf::circle({o.x + 6, o.y + 4}, 3.5f), c2, 2);
    }
}

// A bonnet seen from above over the box of its first two points, two creases along it, and a
// steel plate under the screws round the third point.
void bonnet(Canvas& cv, const Entry& e, Color c, Color edge) {
    const auto& s = e.path.front();
    if (s.size() < 3)
        return;
    const P a = toP(s[0]), b = toP(s[1]), plate = toP(s[2]);
    const P centre{(a.x + b.x) / 2, (a.y + b.y) / 2}, half{(b.x - a.x) / 2, (b.y - a.y) / 2};
    const Sdf hood = sdf::box(centre, half, std::min(half.x, half.y) * 0.25f);
    cv.fill(hood, edge);
    cv.fill([hood](P p) { return hood(p) + 10; },
            [=](P p) {
                return mix(shade(c, 1.15f), shade(c, 0.85f),
                           std::clamp((p.y - a.y) / (b.y - a.y), 0.0f, 1.0f));
            });
    for (float fx : {0.3f, 0.7f})
        cv.fill(sdf::capsule({a.x + (b.x - a.x) * fx, a.y + 30}, {a.x + (b.x - a.x) * fx, b.y - 30}, 4),
                shade(c, 0.75f));
    cv.fill(sdf::capsule({a.x + 50, a.y + 40}, {a.x + (b.x - a.x) * 0.5f, a.y + 40}, 7),
            Color{1, 1, 1, 0.35f}, 4);
    inked(cv, sdf::box(plate, {70, 110}, 20), Color{0.72f, 0.74f, 0.78f, 1}, 5);
}

} // namespace

bool drawPathShape(Canvas& cv, const Entry& e) {
    gAcross = cv.drawWidth() / float(e.width);
    const Color c = toColor(e.color);
    const Color c2 = e.color2 ? toColor(*e.color2) : shade(c, 0.6f);
    if (e.shape == "cable")
        cable(cv, e, c, c2);
    else if (e.shape == "pipe")
        pipe(cv, e, c, c2);
    else if (e.shape.starts_with("socket"))
        socket(cv, e, c, markKind(e.shape));
    else if (e.shape.starts_with("piece"))
        piece(cv, e, c, c2, markKind(e.shape));
    else if (e.shape == "lamp" || e.shape == "lamp-lit")
        lamp(cv, e, c, c2, e.shape == "lamp-lit");
    else if (e.shape == "dust")
        dust(cv, e, c, c2);
    else if (e.shape == "bonnet")
        bonnet(cv, e, c, c2);
    else
        return false;
    return true;
}

} // namespace assetgen
