// The makeover items that are not the car's own lines: wheels, door decals, the door sticker,
// the exhaust, and the catalogue thumbnails that show each item as it will look.
#include <algorithm>
#include <cstdio>

#include "makeover_pen.h"
#include "makeover_shapes.h"

namespace assetgen::makeover {
namespace {

// Paints the makeover items and their thumbnails by layering signed-distance shapes from back to
// front, so the order of the fills decides what shows. drawMakeoverShape is the way in: it takes
// category and item number from the file name, settles two colours and calls drawItem or
// drawThumb. Both build a Pen that maps body coordinates to the canvas and then share the same
// drawing functions, so a change to an item shows in its thumbnail too. Categories count from 0
// once parsed and items from 1; an item number without a case of its own gets the default design.
const Color kInk{0.12f, 0.1f, 0.12f, 1};
const Color kWhite{1, 1, 1, 1};
const Color kCarWhite{0.96f, 0.96f, 0.97f, 1};
const Color kChrome{0.74f, 0.76f, 0.8f, 1};

// Blends from top to bottom between y0 and y1 and holds the end colours beyond them; the two must
// differ. With 29 and 121, a point at y 75 is an even mix.
Paint vertical(Color top, Color bottom, float y0, float y1) {
    return [=](P p) { return mix(top, bottom, std::clamp((p.y - y0) / (y1 - y0), 0.0f, 1.0f)); };
}

// Angles are in radians. As y grows downwards, 0 points right, -kPi / 2 points up and growing
// angles turn clockwise.
P around(P c, float r, float a) {
    return {c.x + std::cos(a) * r, c.y + std::sin(a) * r};
}

} // namespace

// Works in its own 150 x 150 square, so the tyre's radius of 74 leaves one pixel free around it.
// The layers are tyre, rim, the design chosen by k, then the hub.
void drawWheel(const Pen& pen, int k, Color c, Color c2) {
    const P o{75, 75};
    const Color rubber{0.13f, 0.13f, 0.14f, 1};
    pen.fill(sdf::circle(o, 74), rubber);
    // Twenty treads, 18 degrees apart. They end at radius 71 with round caps of 3, which brings
    // them exactly to the tyre's edge at 74.
    for (int i = 0; i < 20; ++i) {
        const float a = float(i) * 2 * kPi / 20;
        pen.fill(sdf::capsule(around(o, 64, a), around(o, 71, a), 3), shade(rubber, 1.25f));
    }
    pen.fill(sdf::circle(o, 50), shade(c, 0.55f));
    // The gradient runs over the face's own height, 75 - 46 to 75 + 46. The darker disc of radius
    // 50 beneath it stays visible as a ring 4 pixels wide.
    pen.fill(sdf::circle(o, 46), vertical(shade(c, 1.35f), shade(c, 0.85f), 29, 121));
    switch (k) {
    case 1: // five spokes
        // The first spoke points straight up and the others follow every 72 degrees. With the
        // round cap a spoke reaches 42 + 7 = 49, just inside the rim's 50.
        for (int i = 0; i < 5; ++i)
            pen.fill(sdf::capsule(o, around(o, 42, -kPi / 2 + float(i) * 2 * kPi / 5), 7), c2);
        break;
    case 2:
        pen.fill(starShape(o, 44, 19, 5), c2);
        break;
    case 3:
        pen.fill(flowerShape(o, 24, 6), c2);
        break;
    case 4: // ten thin spokes
        for (int i = 0; i < 10; ++i)
            pen.fill(sdf::capsule(o, around(o, 44, float(i) * kPi / 5), 2.5f), c2);
        break;
    case 5: // a solid disc with holes
        // The holes are discs painted in the second colour, not openings: the rubber and rim stay
        // beneath them.
        for (int i = 0; i < 6; ++i)
            pen.fill(sdf::circle(around(o, 28, float(i) * kPi / 3), 8), c2);
        break;
    case 6: // turbine blades
        // Each blade is turned 0.9 radians, about 52 degrees, away from the spoke it sits on,
        // which gives the swirl.
        for (int i = 0; i < 6; ++i) {
            const float a = float(i) * kPi / 3;
            pen.fill(rotatedEllipse(around(o, 26, a), {20, 7}, a + 0.9f), c2);
        }
        break;
    case 7:
        pen.fill(heartShape({75, 73}, 62), c2);
        break;
    case 8: // rainbow
        // The thick spokes would reach 46 + 11 = 57, out over the tyre, so they are cut at radius
        // 45, inside the face.
        for (int i = 0; i < 12; ++i)
            pen.fill(intersect(sdf::capsule(o, around(o, 46, float(i) * kPi / 6), 11), sdf::circle(o, 45)),
                     rainbow(i));
        break;
    default: // wire spokes
        // The outer end lies 0.4 radians further round than the inner one, so the wires lean. They
        // start at radius 10, under the hub of 12 painted later.
        for (int i = 0; i < 16; ++i)
            pen.fill(sdf::capsule(around(o, 10, float(i) * kPi / 8), around(o, 45, float(i) * kPi / 8 + 0.4f),
                                  1.5f),
                     c2);
        break;
    }
    // Painted after the design so that it covers the place where spokes and blades meet.
    pen.fill(sdf::circle(o, 12), shade(c, 0.6f));
    pen.fill(sdf::circle(o, 8), shade(c, 1.4f));
}

void drawDecal(const Pen& pen, int k, Color c, Color c2, const Sdf& clip) {
    // Every decal shape goes through here and is cut to `clip`, so the designs may run past the
    // edge: drawItem passes the inset body, drawThumb a door panel.
    const auto on = [&](const Sdf& s, Color col) { pen.fill(intersect(s, clip), col); };
    const float y = 288; // the middle of the doors, under the shoulder stripe
    switch (k) {
    case 1: // flames
        // The five tongues lie 15 pixels apart. (i * 2) % 5 gives 0, 2, 4, 1, 3, so their lengths
        // are 150, 290, 430, 220 and 360, uneven but the same in every run. The second colour
        // fills the inner 60 percent of each length.
        for (int i = 0; i < 5; ++i) {
            const float fy = 256 + 15 * float(i);
            const float len = 150 + 70 * float((i * 2) % 5);
            on(sdf::polygon({{236, fy - 12}, {236 + len, fy}, {236, fy + 12}}), c);
            on(sdf::polygon({{236, fy - 5}, {236 + len * 0.6f, fy}, {236, fy + 5}}), c2);
        }
        break;
    case 2: // one long bolt
        on(sdf::polygon({{240, y - 10},
                         {420, y - 34},
                         {440, y - 8},
                         {680, y - 30},
                         {470, y + 30},
                         {450, y + 6},
                         {240, y + 14}}),
           c);
        on(sdf::polygon({{270, y - 2},
                         {420, y - 22},
                         {436, y + 2},
                         {620, y - 16},
                         {470, y + 16},
                         {450, y - 4},
                         {270, y + 6}}),
           c2);
        break;
    case 3: // a wing sweeping back
        // The feathers shrink from 200 to 80 pixels in steps of 30. Adding half the length to 330
        // lines up their left ends before the slight tilt.
        for (int i = 0; i < 5; ++i) {
            const float len = 200 - 30 * float(i);
            on(rotatedEllipse({330 + len * 0.5f, y - 20 + 12 * float(i)}, {len * 0.5f, 11}, 0.12f),
               i % 2 ? c2 : c);
        }
        break;
    case 4:
        // Six hearts from x 270 to 640, large and small in turn; the odd ones are smaller and take
        // the second colour.
        for (int i = 0; i < 6; ++i)
            on(heartShape({270 + 74 * float(i), y}, i % 2 ? 44 : 58), i % 2 ? c2 : c);
        break;
    case 5:
        for (int i = 0; i < 6; ++i)
            on(starShape({270 + 74 * float(i), y + 2}, i % 2 ? 22 : 30, i % 2 ? 9 : 12, 5), i % 2 ? c2 : c);
        break;
    case 6: // waves
        // Each piece starts where the last one ended, so the short capsules join into one line. A
        // full wave is 2 * pi * 34, about 214 pixels, and the lower line runs about a quarter wave
        // ahead.
        for (float x = 236; x < 684; x += 4) {
            const auto wave = [](float at, float phase) { return std::sin(at / 34 + phase) * 12; };
            on(sdf::capsule({x, y - 14 + wave(x, 0)}, {x + 4, y - 14 + wave(x + 4, 0)}, 7), c);
            on(sdf::capsule({x, y + 16 + wave(x, 1.6f)}, {x + 4, y + 16 + wave(x + 4, 1.6f)}, 5), c2);
        }
        break;
    case 7: // paw prints walking along
        // Odd prints sit 12 above the middle line and even ones 14 below it, like left and right
        // feet.
        for (int i = 0; i < 6; ++i)
            on(pawShape({275 + 78 * float(i), y + (i % 2 ? -12 : 14)}, 40), i % 2 ? c2 : c);
        break;
    default: { // bubbles
        // Each row is centre x, centre y and radius.
        static constexpr float kBubbles[][3] = {
            {260, 280, 18}, {300, 304, 11}, {342, 270, 14}, {390, 300, 20}, {440, 266, 10},
            {480, 296, 16}, {530, 272, 13}, {570, 306, 12}, {612, 282, 18}, {656, 300, 10}};
        int i = 0;
        for (const auto& b : kBubbles) {
            on(sdf::outline(sdf::circle({b[0], b[1]}, b[2]), 4), i++ % 2 ? c2 : c);
            // The glint sits up and to the left by 35 percent of the radius. The first bubble,
            // radius 18 at (260, 280), gets one of radius 3.6 at (253.7, 273.7).
            on(sdf::circle({b[0] - b[2] * 0.35f, b[1] - b[2] * 0.35f}, b[2] * 0.2f), withAlpha(kWhite, 0.8f));
        }
        break;
    }
    }
}

// The whole sticker hangs on itemCentre(6), the same point drawItem puts in the middle of the
// picture. The motif belongs on the white disc of radius 38, inside two coloured rings.
void drawSticker(const Pen& pen, int k, Color c, Color c2) {
    const P o = itemCentre(6);
    pen.fill(sdf::circle(o, 52), shade(c, 0.6f));
    pen.fill(sdf::circle(o, 48), c);
    pen.fill(sdf::circle(o, 38), kWhite);
    switch (k) {
    case 1: // smiling sun
        // The rays start at radius 22 with caps of 3, so they touch the face of 19, and end at 36,
        // within the white disc.
        for (int i = 0; i < 10; ++i)
            pen.fill(sdf::capsule(around(o, 22, float(i) * kPi / 5), around(o, 33, float(i) * kPi / 5), 3),
                     c2);
        pen.fill(sdf::circle(o, 19), c2);
        for (float s : {-1.0f, 1.0f})
            pen.fill(sdf::circle({o.x + s * 7, o.y - 4}, 2.8f), kInk);
        // A full ring around the mouth, of which the cut keeps the part under o.y + 4: the smile.
        pen.fill(intersect(sdf::outline(sdf::circle({o.x, o.y + 1}, 9), 2.5f), below(o.y + 4)), kInk);
        break;
    case 2:
        pen.fill(heartShape({o.x, o.y + 1}, 50), c2);
        break;
    case 3:
        pen.fill(starShape(o, 32, 14, 5), c2);
        break;
    case 4:
        pen.fill(flowerShape(o, 16, 5), c2);
        pen.fill(sdf::circle(o, 9), Color{1, 0.85f, 0.25f, 1});
        break;
    case 5: // moon and a little star
        // Taking away a smaller circle moved 12 right and 6 up leaves a crescent that opens to the
        // upper right, where the star's place begins.
        pen.fill(sdf::subtract(sdf::circle({o.x - 4, o.y}, 26), sdf::circle({o.x + 8, o.y - 6}, 22)), c2);
        pen.fill(starShape({o.x + 14, o.y + 8}, 10, 4, 5), c2);
        break;
    case 6:
        pen.fill(pawShape({o.x, o.y + 2}, 56), c2);
        break;
    case 7:
        pen.fill(boltShape(o, 44, 64), c2);
        break;
    default: // rainbow
        for (int i = 0; i < 5; ++i)
            pen.fill(
                intersect(sdf::outline(sdf::circle({o.x, o.y + 12}, 30 - 5 * float(i)), 5), below(o.y + 12)),
                rainbow(i));
        break;
    }
}

// The thumbnail frames x 840 to 986 and y 290 to 426 and clips to its tile, so a new design that
// reaches well beyond that area would be cut there.
void drawRear(const Pen& pen, int k, Color c, Color c2) {
    // One exhaust pipe out from under the car's own rear bumper, and what comes out of it.
    pen.fill(sdf::capsule({850, 370}, {904, 370}, 7), shade(kChrome, 0.7f));
    // One pixel higher and thinner than the dark pipe: it covers y 364 to 374 of 363 to 377,
    // leaving a shadow mostly on the underside.
    pen.fill(sdf::capsule({850, 369}, {904, 369}, 5), kChrome);
    pen.fill(sdf::capsule({890, 370}, {896, 370}, 8), c); // a trim in the item's colour
    pen.fill(sdf::ellipse({904, 370}, {3, 6}), kInk);
    switch (k) {
    case 1: // a soft cloud
        // A softness of 3 blurs the edges, and as the puffs are slightly see-through they look
        // denser where they overlap.
        for (P at : {P{918, 362}, P{938, 344}, P{956, 326}, P{948, 356}})
            pen.fill(sdf::circle(at, 16), withAlpha(c2, 0.85f), 3);
        break;
    case 2:
        // The hearts drift away as they grow: size 20 at (916, 360), 26 at (936, 336) and 32 at
        // (956, 312).
        for (int i = 0; i < 3; ++i)
            pen.fill(heartShape({916 + 20 * float(i), 360 - 24 * float(i)}, 20 + 6 * float(i)), c2);
        break;
    case 3:
        for (int i = 0; i < 3; ++i)
            pen.fill(
                starShape({918 + 20 * float(i), 360 - 24 * float(i)}, 10 + 3 * float(i), 4.5f + float(i), 5),
                c2);
        break;
    case 4:
        for (int i = 0; i < 4; ++i)
            pen.fill(
                sdf::outline(sdf::circle({916 + 16 * float(i), 362 - 20 * float(i)}, 7 + 3 * float(i)), 3),
                c2);
        break;
    case 5:
        for (int i = 0; i < 5; ++i)
            pen.fill(intersect(sdf::outline(sdf::circle({906, 372}, 50 - 7 * float(i)), 6),
                               intersect(below(372), above(999))),
                     rainbow(i));
        break;
    case 6:
        for (int i = 0; i < 3; ++i) {
            const P at{918 + 20 * float(i), 358 - 22 * float(i)};
            pen.fill(flowerShape(at, 8, 5), c2);
            pen.fill(sdf::circle(at, 4), Color{1, 0.85f, 0.25f, 1});
        }
        break;
    case 7: // a flame
        pen.fill(sdf::polygon({{904, 358}, {972, 368}, {904, 382}}), c2);
        pen.fill(sdf::polygon({{904, 364}, {946, 369}, {904, 376}}), Color{1, 0.92f, 0.4f, 1});
        break;
    case 8:
        for (P at : {P{922, 360}, P{946, 334}, P{960, 360}, P{930, 310}})
            pen.fill(starShape(at, 12, 3, 4), c2);
        break;
    default: // confetti
        // The remainders scatter the pieces without a random source, so each run gives the same
        // picture: piece 1 lands at (937, 337), piece 2 at (960, 374). All centres stay within x
        // 914 to 969 and y 300 to 379.
        for (int i = 0; i < 9; ++i) {
            const P at{914 + float((i * 23) % 56), 300 + float((i * 37) % 80)};
            pen.fill(rotatedEllipse(at, {6, 3}, float(i)), rainbow(i));
        }
        break;
    }
}

namespace {

// A plain car behind the decorations that need one to read.
void plainCar(const Pen& pen, Color body = kCarWhite) {
    // The same colour above and below the waist makes a one-tone car.
    drawBody(pen, body, body, true);
}

// The inside of a thumbnail's tile.
Sdf tileInside(const Canvas& cv) {
    // Lies 4 pixels inside the picture with corners 3 tighter than the frame drawThumb paints, so
    // the two curves stay close to parallel. For 100 x 100 the half size is 46 and the radius 17.
    const float w = float(cv.width()), h = float(cv.height());
    return sdf::box({w / 2, h / 2}, {w / 2 - 4, h / 2 - 4}, std::min(w, h) * 0.2f - 3);
}

// Where a region of body coordinates shows in a thumbnail: fitted into its middle, kept inside
// the tile.
Pen fit(Canvas& cv, float x0, float y0, float x1, float y1) {
    // The tighter of the two directions sets the scale, so the region keeps its proportions. A 150
    // x 150 wheel in a 200 x 200 picture has 172 pixels of room: the scale is about 1.147 and its
    // corner lands at 14, 14. The region must have a width and height above zero.
    const float room = float(std::min(cv.width(), cv.height())) * 0.86f;
    const float s = std::min(room / (x1 - x0), room / (y1 - y0));
    const P o{cv.width() * 0.5f - (x0 + x1) * 0.5f * s, cv.height() * 0.5f - (y0 + y1) * 0.5f * s};
    return Pen{cv, o, s, tileInside(cv)};
}

void drawItem(Canvas& cv, int c, int k, Color col, Color col2) {
    // The picture's corner in body coordinates, from where the level centres the sprite.
    const P centre = itemCentre(c);
    // Drawn at full size with the category's centre in the middle of the picture: if that centre
    // had x 352 on a canvas 160 wide, the offset would be -272. The empty clip means no tile cuts
    // the shapes.
    const Pen pen{cv, {cv.width() * 0.5f - centre.x, cv.height() * 0.5f - centre.y}, 1, {}};
    switch (c) {
    case 0:
        drawStripe(pen, k, col, col2, 222, 246);
        break;
    case 1:
        drawRoofItem(pen, k, col, col2);
        break;
    case 2: // items 6 to 9 are two-tone
        drawBody(pen, col, k >= 6 ? col2 : col, false);
        break;
    case 3:
        drawDriver(pen, k, col, col2, true);
        break;
    case 4:
        drawWheel(pen, k, col, col2);
        break;
    case 5:
        // The inset keeps the decal 6 pixels clear of the body's outline.
        drawDecal(pen, k, col, col2, inset(bodyShape(), 6));
        break;
    case 6:
        drawSticker(pen, k, col, col2);
        break;
    default:
        drawRear(pen, k, col, col2);
        break;
    }
}

// The frame and the tile's inside are painted with an unclipped pen first. The subject then goes
// through fit(), whose pen cuts it at the tile, so parts of the car outside the framed region
// cannot cover the frame.
void drawThumb(Canvas& cv, int c, int k, Color col, Color col2) {
    const float w = float(cv.width()), h = float(cv.height());
    const Pen tile{cv, {0, 0}, 1, {}};
    const float r = std::min(w, h) * 0.2f;
    tile.fill(sdf::box({w / 2, h / 2}, {w / 2 - 0.5f, h / 2 - 0.5f}, r), Color{0.93f, 0.8f, 0.88f, 1});
    tile.fill(tileInside(cv), vertical(kWhite, Color{0.99f, 0.93f, 0.97f, 1}, 0, h));
    switch (c) {
    case 0: {
        const Pen pen = fit(cv, 150, 100, 750, 380);
        plainCar(pen, Color{0.56f, 0.64f, 0.72f, 1}); // grey-blue, so white stripes show
        drawStripe(pen, k, col, col2, 226, 290);      // taller than on the car, to be seen
        break;
    }
    case 1: {
        const Pen pen = fit(cv, 250, 0, 700, 250);
        plainCar(pen);
        drawRoofItem(pen, k, col, col2);
        break;
    }
    case 2:
        drawBody(fit(cv, 0, 90, 900, 430), col, k >= 6 ? col2 : col, true);
        break;
    case 3: {
        const Pen pen = fit(cv, 290, 104, 414, 228);
        // The driver is drawn without the car here, so a sky-blue disc serves as the background.
        pen.fill(sdf::circle({352, 170}, 64), Color{0.68f, 0.88f, 0.99f, 1});
        drawDriver(pen, k, col, col2, false);
        break;
    }
    case 4:
        drawWheel(fit(cv, 0, 0, 150, 150), k, col, col2);
        break;
    case 5: {
        // A door panel carrying the decal's front half, tinted so white decals show.
        const Pen pen = fit(cv, 226, 200, 486, 376);
        // The panel covers x 228 to 484 and y 232 to 344. It is also the decal's clip, and its
        // height sets the ends of the gradient below.
        const Sdf door = sdf::box({356, 288}, {128, 56}, 24);
        // A negative inset grows the shape, so this larger panel shows as an edge 4 pixels wide
        // around the door painted over it.
        pen.fill(inset(door, -4), Color{0.8f, 0.8f, 0.84f, 1});
        pen.fill(door, vertical(Color{0.86f, 0.89f, 0.94f, 1}, Color{0.72f, 0.77f, 0.84f, 1}, 232, 344));
        drawDecal(pen, k, col, col2, door);
        break;
    }
    case 6: {
        // The sticker's radius is 52, so 56 to each side frames it with 4 to spare.
        const P o = itemCentre(6);
        drawSticker(fit(cv, o.x - 56, o.y - 56, o.x + 56, o.y + 56), k, col, col2);
        break;
    }
    default: {
        // The end of the car's rear bumper, the pipe and all that comes out of it, whole in the tile.
        const Pen pen = fit(cv, 840, 290, 986, 426);
        // The bumper goes first so that the pipe, which starts at x 850, is painted over it.
        pen.fill(sdf::capsule({846, 352}, {880, 352}, 10), Color{0.3f, 0.3f, 0.34f, 1});
        drawRear(pen, k, col, col2);
        break;
    }
    }
}

// "CV_UseItem_3_7.png" and "CV_Thumb_3_7.png" give category index 2 and item 7.
bool categoryAndItem(const std::string& file, int& c, int& k) {
    const auto us = file.rfind('_');
    // Finds the second underscore from the end. The test for position 0 matters because us - 1
    // would wrap round to the largest index and search the whole name again.
    const auto before = us == std::string::npos || us == 0 ? std::string::npos : file.rfind('_', us - 1);
    // For CV_Thumb_3_7.png the scan starts at _3_7.png and reads 3 and 7; what follows the second
    // number is ignored. The outputs may have been changed even when the result is false.
    if (before == std::string::npos || std::sscanf(file.c_str() + before, "_%d_%d", &c, &k) != 2)
        return false;
    c -= 1;
    // The item number has no upper limit here; high ones end in the default designs.
    return c >= 0 && c < 8 && k >= 1;
}

} // namespace

} // namespace assetgen::makeover

namespace assetgen {

bool isMakeoverShape(const std::string& shape) {
    return shape == "makeover-item" || shape == "makeover-thumb";
}

// Judges the name alone, by its two trailing numbers; the shape is a separate question for
// isMakeoverShape.
bool isMakeoverName(const std::string& file) {
    int c = 0, k = 0;
    return makeover::categoryAndItem(file, c, k);
}

void drawMakeoverShape(Canvas& canvas, const Entry& e) {
    int c = 0, k = 1;
    if (!makeover::categoryAndItem(e.file, c, k))
        return; // the manifest reader refuses such a name
    const Color col = toColor(e.color);
    // Without a second colour in the entry, a shade at 60 percent of the first one takes its
    // place.
    const Color col2 = e.color2 ? toColor(*e.color2) : shade(col, 0.6f);
    // Any shape other than the thumbnail is drawn as an item, so callers should have asked
    // isMakeoverShape first.
    if (e.shape == "makeover-thumb")
        makeover::drawThumb(canvas, c, k, col, col2);
    else
        makeover::drawItem(canvas, c, k, col, col2);
}

} // namespace assetgen
