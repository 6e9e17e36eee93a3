#pragma once
// Copies an SDL surface of any pixel format into an RGBA image; the surface is left alone.
struct SDL_Surface;

namespace engine {

struct Image;

bool imageFromSurface(SDL_Surface* surface, Image& out);

} // namespace engine
