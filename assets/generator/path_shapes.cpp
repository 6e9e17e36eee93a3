// Shapes drawn through points the manifest gives (path=...): pictures whose parts must sit at
// exact places, such as a cable reaching both of its ends or a lamp's socket over its slot.
#include <algorithm>
#include <utility>

#include "canvas.h"

namespace assetgen {

namespace {

// Path points are in the file's pixels; shapes draw in the canvas's own space, which a widened
// picture stretches across the file.
float gAcross = 1;

P toP(Entry::PathPoint p) {
    return {p.x * gAcross, p.y};
}

// A rubber-sheathed cable along each strand, with a bare copper tip at both of its ends.
void cable(Canvas& cv, const Entry& e, Color c, Color tip) {
    const float thick = std::max(5.0f, float(std::min(cv.width(), cv.height())) * 0.05f);
    for (const auto& strand : e.path) {
        for (std::size_t i = 1; i < strand.size(); ++i)
            cv.fill(sdf::capsule(toP(strand[i - 1]), toP(strand[i]), thick + 2), shade(c, 0.55f));
        for (std::size_t i = 1; i < strand.size(); ++i)
            cv.fill(sdf::capsule(toP(strand[i - 1]), toP(strand[i]), thick), c);
        for (std::size_t i = 1; i < strand.size(); ++i)
            cv.fill(sdf::capsule(toP(strand[i - 1]), toP(strand[i]), thick * 0.3f), shade(c, 1.35f));
        for (const Entry::PathPoint end : {strand.front(), strand.back()})
            cv.fill(sdf::circle(toP(end), thick * 1.1f), tip);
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

// An empty socket at each place: a dark ring with a shadowed hollow.
void socket(Canvas& cv, const Entry& e, Color c) {
    const float r = float(std::min(cv.width(), cv.height())) * 0.11f;
    for (const auto& place : e.path) {
        const P o = toP(place.front());
        cv.fill(sdf::circle(o, r), withAlpha(shade(c, 0.35f), 0.55f));
        cv.fill(sdf::outline(sdf::circle(o, r), r * 0.22f), c);
    }
}

// A fitted lamp piece at each place: a bright disc in its rim.
void piece(Canvas& cv, const Entry& e, Color c, Color rim) {
    const float r = float(std::min(cv.width(), cv.height())) * 0.11f;
    for (const auto& place : e.path) {
        const P o = toP(place.front());
        cv.fill(sdf::circle(o, r), rim);
        cv.fill(sdf::circle(o, r * 0.8f), c);
        cv.fill(sdf::circle({o.x - r * 0.3f, o.y - r * 0.3f}, r * 0.25f), shade(c, 1.4f));
    }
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
    else if (e.shape == "socket")
        socket(cv, e, c);
    else if (e.shape == "piece")
        piece(cv, e, c, c2);
    else
        return false;
    return true;
}

} // namespace assetgen
