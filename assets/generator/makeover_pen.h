#pragma once
// Drawing for the makeover level's car and items. Everything on the car is drawn in the body's
// own picture coordinates (900 x 440, y down, the car facing left), so that each decoration
// lands on the body wherever the level places its sprite; a Pen maps those coordinates onto the
// canvas at hand: 1:1 onto an item's picture, or shrunk into a thumbnail.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "canvas.h"

namespace assetgen::makeover {

constexpr float kPi = std::numbers::pi_v<float>;

struct Pen {
    Canvas& cv;
    P o{0, 0}; // where body point (0, 0) falls on the canvas
    float s = 1;
    Sdf clip; // in canvas coordinates; nothing is drawn outside it (a thumbnail's tile)

    Sdf wrap(Sdf d) const {
        Sdf mapped = [d, o = o, s = s](P p) { return d({(p.x - o.x) / s, (p.y - o.y) / s}) * s; };
        if (!clip)
            return mapped;
        return [mapped, clip = clip](P p) { return std::max(mapped(p), clip(p)); };
    }
    void fill(const Sdf& d, Color c, float soft = 1) const {
        fillCells(
            wrap(d), [c](P) { return c; }, soft);
    }
    void fill(const Sdf& d, const Paint& paint, float soft = 1) const {
        fillCells(
            wrap(d),
            [paint, o = o, s = s](P p) {
                return paint({(p.x - o.x) / s, (p.y - o.y) / s});
            },
            soft);
    }

private:
    // Like Canvas::fill, but skips 8 x 8 cells the shape is far from: the car pictures are large
    // and their shapes small.
    void fillCells(const Sdf& shape, const Paint& paint, float soft) const;
};

// Where the level puts each category's picture, as a centre in body coordinates (the body is
// category 3, drawn at the centre of its 900 x 440 picture).
P itemCentre(int category);

// The car's shapes, in body coordinates.
Sdf bodyShape();
Sdf frontWindow();
Sdf rearWindow();
P wheelCentre(int n); // 0 front, 1 rear

// Small shape helpers.
Sdf intersect(Sdf a, Sdf b);
Sdf inset(Sdf a, float by);
Sdf below(float y); // the half-plane under a line (y grows downwards)
Sdf above(float y);
Sdf starShape(P c, float outer, float inner, int points, float turn = 0);
Sdf heartShape(P c, float size);
Sdf pawShape(P c, float size);
Sdf flowerShape(P c, float petal, int petals);
Sdf boltShape(P c, float w, float h);
Sdf rotatedEllipse(P c, P radii, float angle);
Color rainbow(int i); // red, orange, yellow, green, blue, purple

// The car itself, in a colour (and a second one under the waist for two-tone cars).
void drawBody(const Pen& pen, Color c, Color lower, bool withWheels);
// The decorations, in body coordinates; on the car the driver and the decal are clipped to
// their window and to the body.
void drawStripe(const Pen& pen, int k, Color c, Color c2, float top, float bottom);
void drawRoofItem(const Pen& pen, int k, Color c, Color c2);
void drawDriver(const Pen& pen, int k, Color c, Color c2, bool onCar);
void drawWheel(const Pen& pen, int k, Color c, Color c2); // in its own 150 x 150 square
void drawDecal(const Pen& pen, int k, Color c, Color c2, const Sdf& clip);
void drawSticker(const Pen& pen, int k, Color c, Color c2);
void drawRear(const Pen& pen, int k, Color c, Color c2);

} // namespace assetgen::makeover
