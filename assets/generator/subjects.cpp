#include "subjects.h"

#include <algorithm>
#include <span>

namespace assetgen {

bool drawPlainShape(Canvas& cv, const std::string& shape, float w, float h, Color c, std::optional<Color> c2,
                    const std::string& seedName); // shapes.cpp

namespace {

// Every file's table of subjects.
std::span<const SubjectTable* const> allTables() {
    static const SubjectTable* const tables[] = {&toolSubjects(), &sceneSubjects(), &iconSubjects(),
                                                 &heldSubjects(), &badgeSubjects()};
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
