/*
 * Finds a subject by name across several tables and draws it in a box, either filling it, as one
 * part of a larger subject, or scaled so that its working end lands on a chosen point. The last
 * two move the canvas origin, draw through the plain lookup and put the origin back. Names missing
 * from the tables can still be plain shapes when drawn as parts.
 */
#include "subjects.h"

#include <algorithm>
#include <span>

namespace assetgen {

bool drawPlainShape(Canvas& cv, const std::string& shape, float w, float h, Color c, std::optional<Color> c2,
                    const std::string& seedName); // shapes.cpp

namespace {

// Every file's table of subjects.
std::span<const SubjectTable* const> allTables() {
    // Lookups stop at the first table holding the name, so this order decides which drawing wins
    // if two tables share one.
    static const SubjectTable* const tables[] = {&toolSubjects(), &sceneSubjects(), &iconSubjects(),
                                                 &heldSubjects(), &badgeSubjects(), &bodySubjects(),
                                                 &tyreSubjects()};
    return tables;
}

} // namespace

const std::vector<std::string>& subjectNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const SubjectTable* t : allTables())
            for (const auto& [name, draw] : *t)
                all.push_back(name);
        std::sort(all.begin(), all.end());
        return all;
    }();
    return names;
}

bool drawSubject(Canvas& cv, const std::string& name, float w, float h, Color main) {
    for (const SubjectTable* t : allTables())
        if (auto it = t->find(name); it != t->end()) {
            it->second(cv, Frac{w, h}, main);
            return true;
        }
    return false;
}

std::optional<P> workingEnd(const std::string& name) {
    const auto& ends = toolWorkingEnds();
    if (auto it = ends.find(name); it != ends.end())
        return it->second;
    return std::nullopt;
}

bool drawSubjectEndAt(Canvas& cv, const std::string& name, float w, float h, Color main, P end,
                      std::string& why) {
    const std::optional<P> natural = workingEnd(name);
    if (!natural) {
        why = "the " + name + " has no working end to place (see toolWorkingEnds)";
        return false;
    }
    // The largest scale (at most its own size) at which the whole box, moved so that its end
    // lands on the point, stays inside the picture.
    float scale = 1;
    // Room is the distance from the point to a picture edge, share the box's extent on that side
    // at full size. With 10 of room and a share of 20 the scale drops to 0.5. A zero share sets no
    // limit, and a point outside the picture gives a negative scale, refused below.
    const auto limit = [&scale](float room, float share) {
        if (share > 0)
            scale = std::min(scale, room / share);
    };
    limit(end.x, natural->x * w);
    limit(w - end.x, (1 - natural->x) * w);
    limit(end.y, natural->y * h);
    limit(h - end.y, (1 - natural->y) * h);
    if (scale < 0.35f) {
        why = "the working end is too near the edge: the " + name + " would be drawn at " +
              std::to_string(int(scale * 100)) + "% of its box";
        return false;
    }
    const P saved = cv.origin();
    // Subtracting the scaled offset of the end puts it exactly on the requested point.
    cv.into({saved.x + end.x - natural->x * w * scale, saved.y + end.y - natural->y * h * scale}, scale);
    drawSubject(cv, name, w, h, main);
    cv.into(saved, 1);
    return true;
}

void drawPart(Canvas& cv, const std::string& name, Frac f, float x0, float y0, float x1, float y1,
              Color main) {
    const P saved = cv.origin();
    cv.into({saved.x + f.w * x0, saved.y + f.h * y0}, 1);
    const float w = f.w * (x1 - x0), h = f.h * (y1 - y0);
    if (!drawSubject(cv, name, w, h, main))
        drawPlainShape(cv, name, w, h, main, std::nullopt, name);
    cv.into(saved, 1);
}

} // namespace assetgen
