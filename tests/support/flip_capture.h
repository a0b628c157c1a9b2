// What the player sees: a copy of the screen at every SDL_Flip the game
// makes. A test executable linked with -Wl,--wrap=SDL_Flip (see
// swerve_capture_flips in tests/CMakeLists.txt) gets every flip recorded
// here before it reaches SDL.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <vector>

// One flipped frame: the screen's pixel values, in the screen's own format
// (compare them with SDL_MapRGB on the screen's format, which rounds a
// colour the same way on every SDL).
class FlippedFrame {
public:
    FlippedFrame(int width, int height)
        : width_(width), height_(height), pixels_(static_cast<std::size_t>(width * height))
    {
    }

    int width() const { return width_; }
    int height() const { return height_; }
    Uint32 at(int x, int y) const { return pixels_[static_cast<std::size_t>(y * width_ + x)]; }
    void set(int x, int y, Uint32 value) { pixels_[static_cast<std::size_t>(y * width_ + x)] = value; }

    // How many pixels of the rectangle have this value.
    int count(Uint32 value, int x, int y, int w, int h) const;

private:
    int width_, height_;
    std::vector<Uint32> pixels_;
};

namespace flips {
// Every flip since the last clear(), oldest first.
const std::vector<FlippedFrame> &all();
const FlippedFrame &last(); // fails the test if nothing was flipped
std::size_t count();
void clear();
} // namespace flips
