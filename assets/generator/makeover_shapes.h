#pragma once
// The makeover level's shapes: "makeover-item" draws the car picture of a catalogue item,
// "makeover-thumb" its thumbnail. Both read the category and the item from the file name
// ("CV_UseItem_c_k.png", "CV_Thumb_c_k.png").
#include <string>

#include "canvas.h"

namespace assetgen {

bool isMakeoverShape(const std::string& shape);
// Whether a file name says which category and item it draws.
bool isMakeoverName(const std::string& file);
void drawMakeoverShape(Canvas& canvas, const Entry& entry);

} // namespace assetgen
