#pragma once
// Pictures of things: the tools a child drags, the wheels and cars they mend, the jobs on the
// level tiles. Each is drawn in its box (w x h, from the canvas's current origin) with thick
// outlines and flat colours, so it reads at a glance at the size the game shows it.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "canvas.h"

namespace assetgen {

// The names a manifest row can use as a shape, alone or after a backdrop ("button+hammer").
const std::vector<std::string>& subjectNames();

// Draws the named subject; main is its own colour (a subject has its own palette besides).
// False for a name that is no subject.
bool drawSubject(Canvas& canvas, const std::string& name, float w, float h, Color main);

// Where a tool subject's working end (tip, nozzle, head, cloth) is drawn, as fractions of its
// box; none for a subject without one.
std::optional<P> workingEnd(const std::string& name);
// Draws the named tool as large as it fits in its w x h box with its working end at `end`
// (drawing coordinates), keeping its proportions. False, with why, when the subject has no
// working end or the point is too near an edge for it to fit at a readable size.
bool drawSubjectEndAt(Canvas& canvas, const std::string& name, float w, float h, Color main, P end,
                      std::string& why);

// Shared by the subject files: an outlined shape, dark ink round a flat fill with a top light.
void inked(Canvas& cv, const Sdf& shape, Color fill, float ink);
// A box-fraction point (0..1 across and down the box).
struct Frac {
    float w, h;
    P operator()(float fx, float fy) const { return {w * fx, h * fy}; }
    float m() const { return std::min(w, h); }
};
// The subjects of one file, by name.
using SubjectTable = std::map<std::string, void (*)(Canvas&, Frac, Color)>;
const SubjectTable& toolSubjects();                // subjects_tools.cpp
const SubjectTable& sceneSubjects();               // subjects_scenes.cpp
const SubjectTable& iconSubjects();                // subjects_icons.cpp
const SubjectTable& heldSubjects();                // subjects_held.cpp
const SubjectTable& badgeSubjects();               // subjects_badges.cpp
const SubjectTable& bodySubjects();                // subjects_body.cpp
const SubjectTable& tyreSubjects();                // subjects_tyre.cpp
const std::map<std::string, P>& toolWorkingEnds(); // subjects_tools.cpp

// The popups' matching marks, by kind (0 circle, 1 triangle, 2 square, 3 star), r from the centre.
Sdf markShape(int kind, P centre, float r);

// Draws another subject in a part of the box (fractions of it), keeping its own proportions.
void drawPart(Canvas& cv, const std::string& name, Frac f, float x0, float y0, float x1, float y1,
              Color main);

} // namespace assetgen
