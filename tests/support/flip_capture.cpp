/*
 * Copies the screen at each SDL_Flip that gets a non-null surface, before the real flip runs, into
 * one list shared by the whole process. The functions in flips read or empty that list, so frames
 * from one test are still there for the next unless clear() runs between them.
 */
#include "flip_capture.h"

#include <gtest/gtest.h>

namespace {

std::vector<FlippedFrame> &recorded()
{
    static std::vector<FlippedFrame> frames;
    return frames;
}

// The screen is 16 bits on the desktop and the console; 32 would do too.
FlippedFrame copyOf(SDL_Surface *screen)
{
    FlippedFrame frame(screen->w, screen->h);
    SDL_LockSurface(screen);
    const int bytes = screen->format->BytesPerPixel;
    for (int y = 0; y < screen->h; ++y) {
        // Rows are stepped by pitch, in bytes, because a row may be padded beyond its visible
        // pixels.
        const Uint8 *row = static_cast<const Uint8 *>(screen->pixels) + y * screen->pitch;
        for (int x = 0; x < screen->w; ++x) {
            Uint32 value = 0;
            if (bytes == 2)
                value = reinterpret_cast<const Uint16 *>(row)[x];
            else if (bytes == 4)
                value = reinterpret_cast<const Uint32 *>(row)[x];
            frame.set(x, y, value);
        }
    }
    SDL_UnlockSurface(screen);
    return frame;
}

} // namespace

int FlippedFrame::count(Uint32 value, int x, int y, int w, int h) const
{
    int found = 0;
    for (int row = y; row < y + h; ++row)
        for (int column = x; column < x + w; ++column)
            found += at(column, row) == value ? 1 : 0;
    return found;
}

namespace flips {

const std::vector<FlippedFrame> &all() { return recorded(); }

const FlippedFrame &last()
{
    if (recorded().empty()) {
        ADD_FAILURE() << "nothing has been flipped to the screen";
        // A reference must be returned even after the failure is noted; the static 1x1 frame
        // outlives the call, and its pixel is 0.
        static const FlippedFrame nothing(1, 1);
        return nothing;
    }
    // This refers into the vector, so a later flip or clear() can leave it dangling.
    return recorded().back();
}

std::size_t count() { return recorded().size(); }

void clear() { recorded().clear(); }

} // namespace flips

extern "C" int __real_SDL_Flip(SDL_Surface *screen);

// The game's every SDL_Flip lands here first.
extern "C" int __wrap_SDL_Flip(SDL_Surface *screen)
{
    if (screen)
        recorded().push_back(copyOf(screen));
    return __real_SDL_Flip(screen);
}
