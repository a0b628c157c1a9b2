// The desktop menu's icons under data/icons: one per size a menu
// asks for, each with an alpha channel, and each larger one the 16x16
// drawing enlarged pixel for pixel, so the ball stays crisp pixel art.
#include <SDL_image.h>

#include <gtest/gtest.h>

#include <string>

namespace {

SDL_Surface *loadIcon(int size)
{
    const std::string path =
        std::string(SWERVE_ICON_DIR) + "/" + std::to_string(size) + "x" + std::to_string(size) + "/swerve.png";
    SDL_Surface *loaded = IMG_Load(path.c_str());
    if (!loaded) {
        ADD_FAILURE() << path << ": " << IMG_GetError();
        return nullptr;
    }
    // One layout for reading pixels, whatever the file's own.
    SDL_Surface *rgba = SDL_CreateRGBSurface(SDL_SWSURFACE, 1, 1, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000);
    SDL_Surface *converted = SDL_ConvertSurface(loaded, rgba->format, SDL_SWSURFACE);
    EXPECT_TRUE(loaded->format->Amask != 0) << path << " has no alpha channel";
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(loaded);
    return converted;
}

Uint32 pixel(SDL_Surface *surface, int x, int y)
{
    return static_cast<Uint32 *>(surface->pixels)[y * surface->pitch / 4 + x];
}

TEST(DesktopIcons, EverySizeIsTheSmallestEnlargedPixelForPixel)
{
    SDL_Surface *smallest = loadIcon(16);
    ASSERT_NE(smallest, nullptr);
    ASSERT_EQ(smallest->w, 16);
    ASSERT_EQ(smallest->h, 16);
    EXPECT_EQ(pixel(smallest, 0, 0) >> 24, 0u) << "the corners are transparent";
    EXPECT_EQ(pixel(smallest, 8, 8) >> 24, 255u) << "the ball is opaque";

    for (int size : {32, 48, 64, 128, 256}) {
        SDL_Surface *icon = loadIcon(size);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(icon->w, size);
        EXPECT_EQ(icon->h, size);
        int wrong = 0;
        for (int y = 0; y < icon->h && y < size; ++y)
            for (int x = 0; x < icon->w && x < size; ++x)
                wrong += pixel(icon, x, y) != pixel(smallest, x * 16 / size, y * 16 / size);
        EXPECT_EQ(wrong, 0) << size << "x" << size << " pixels that are not the 16x16 drawing's";
        SDL_FreeSurface(icon);
    }
    SDL_FreeSurface(smallest);
}

} // namespace
