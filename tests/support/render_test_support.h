// Pictures of known colours and a real 320x240 RGB565 screen for the drawing
// tests. Surfaces made with SDL_CreateRGBSurface need no SDL_Init, so these
// tests never start a video driver.
#pragma once

#include <SDL.h>

#include <memory>
#include <stdexcept>

struct FreeSurface {
    void operator()(SDL_Surface *surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, FreeSurface>;

// The screen's format: 16 bits, RGB565, as the console and the desktop give.
inline Surface makeRgb565(int width, int height)
{
    SDL_Surface *surface = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 16, 0xF800, 0x07E0, 0x001F, 0);
    if (!surface)
        throw std::runtime_error(SDL_GetError());
    return Surface(surface);
}

inline Surface makeSolid(int width, int height, Uint8 r, Uint8 g, Uint8 b)
{
    Surface surface = makeRgb565(width, height);
    SDL_FillRect(surface.get(), nullptr, SDL_MapRGB(surface->format, r, g, b));
    return surface;
}

// A 32-bit picture with an alpha channel, like a PNG that carries one.
inline Surface makeTranslucent(int width, int height, Uint8 r, Uint8 g, Uint8 b, Uint8 alpha)
{
    SDL_Surface *surface = SDL_CreateRGBSurface(SDL_SWSURFACE | SDL_SRCALPHA, width, height, 32, 0x00FF0000,
                                                0x0000FF00, 0x000000FF, 0xFF000000);
    if (!surface)
        throw std::runtime_error(SDL_GetError());
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, r, g, b, alpha));
    return Surface(surface);
}

// Reads one pixel of a 16-bit software surface.
inline Uint32 pixelAt(const SDL_Surface *surface, int x, int y)
{
    const Uint8 *row = static_cast<const Uint8 *>(surface->pixels) + y * surface->pitch;
    return reinterpret_cast<const Uint16 *>(row)[x];
}

inline int countPixels(const SDL_Surface *surface, Uint32 value)
{
    int count = 0;
    for (int y = 0; y < surface->h; ++y)
        for (int x = 0; x < surface->w; ++x)
            count += pixelAt(surface, x, y) == value ? 1 : 0;
    return count;
}
