// A throw-away working folder for running the game: an img/ folder with
// solid pictures of known colours (or none at all), entered for the life of
// the object. The pictures are BMP data under the game's file names;
// IMG_Load goes by the content, not the name.
#pragma once

#include <SDL.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

struct Rgb {
    Uint8 r, g, b;
};

// Colours that survive RGB565 unchanged, so a test can compare screen pixels
// with SDL_MapRGB of the same values.
namespace colours {
const Rgb white = {255, 255, 255};
const Rgb grey = {140, 140, 140};
const Rgb background = {0, 128, 0};
const Rgb gameOver = {248, 0, 248};
const Rgb player = {0, 0, 248};
const Rgb enemy = {248, 0, 0};
inline Rgb digit(int value) { return Rgb{static_cast<Uint8>(value * 24), 200, 64}; }
} // namespace colours

class GameFolder {
public:
    enum Pictures { WithPictures, WithoutPictures };

    explicit GameFolder(Pictures pictures)
    {
        char pattern[] = "/tmp/swerve-game-XXXXXX";
        if (!mkdtemp(pattern))
            throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
        std::filesystem::create_directory(path_ / "img");
        if (pictures == WithPictures) {
            writePicture("boles.png", 8, 8, colours::enemy);
            writePicture("bola.png", 10, 10, colours::player);
            writePicture("fons.jpg", 320, 240, colours::background);
            writePicture("gameover.jpg", 320, 240, colours::gameOver);
            for (int digit = 0; digit < 10; ++digit)
                writePicture(std::to_string(digit) + ".png", 15, 30, colours::digit(digit));
        }
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
    }

    ~GameFolder()
    {
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    GameFolder(const GameFolder &) = delete;
    GameFolder &operator=(const GameFolder &) = delete;

    const std::filesystem::path &path() const { return path_; }

private:
    void writePicture(const std::string &name, int width, int height, Rgb colour)
    {
        SDL_Surface *surface =
            SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 24, 0xFF0000, 0x00FF00, 0x0000FF, 0);
        if (!surface)
            throw std::runtime_error(SDL_GetError());
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, colour.r, colour.g, colour.b));
        const std::string file = (path_ / "img" / name).string();
        const int failed = SDL_SaveBMP(surface, file.c_str());
        SDL_FreeSurface(surface);
        if (failed)
            throw std::runtime_error("could not write " + file);
    }

    std::filesystem::path path_;
    std::filesystem::path previous_;
};

// The SDL drivers that need neither a display nor a sound device.
inline void useHeadlessSdl()
{
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}
