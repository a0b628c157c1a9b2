// The pictures the game ships under img/: each one is of the kind, size and
// pixel layout the drawing code assumes, so a redraw or re-export that breaks
// one fails here rather than on the console. Loaded with IMG_Load as the game
// loads them; no video driver is started.
#include "render_test_support.h"

#include <SDL_image.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace {

const std::string ImgDir = SWERVE_IMG_DIR;

enum class Kind {
    RgbaPng, // PNG with an alpha channel: blended over the playfield
    RgbPng,  // PNG without one: drawn opaque over the background
    Jfif,    // baseline JPEG whose first segment is JFIF
};

struct Picture {
    const char *file;
    Kind kind;
    int width;
    int height;
};

const Picture Pictures[] = {
    {"boles.png", Kind::RgbaPng, 8, 8},
    {"bola.png", Kind::RgbaPng, 10, 10},
    {"0.png", Kind::RgbPng, 15, 30},
    {"1.png", Kind::RgbPng, 15, 30},
    {"2.png", Kind::RgbPng, 15, 30},
    {"3.png", Kind::RgbPng, 15, 30},
    {"4.png", Kind::RgbPng, 15, 30},
    {"5.png", Kind::RgbPng, 15, 30},
    {"6.png", Kind::RgbPng, 15, 30},
    {"7.png", Kind::RgbPng, 15, 30},
    {"8.png", Kind::RgbPng, 15, 30},
    {"9.png", Kind::RgbPng, 15, 30},
    {"fons.jpg", Kind::Jfif, 320, 240},
    {"gameover.jpg", Kind::Jfif, 320, 240},
};

// Names the picture in failure messages instead of dumping its bytes.
void PrintTo(const Picture &picture, std::ostream *out) { *out << picture.file; }

std::string pathOf(const std::string &file) { return ImgDir + "/" + file; }

std::vector<unsigned char> readBytes(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Surface load(const std::string &file) { return Surface(IMG_Load(pathOf(file).c_str())); }

struct Rgba {
    Uint8 r, g, b, a;
};

// One pixel of a surface of any depth, as its own format describes it.
Rgba colourAt(SDL_Surface *surface, int x, int y)
{
    SDL_LockSurface(surface);
    const int bpp = surface->format->BytesPerPixel;
    const Uint8 *p = static_cast<const Uint8 *>(surface->pixels) + y * surface->pitch + x * bpp;
    Uint32 value = 0;
    if (bpp == 3) {
        value = SDL_BYTEORDER == SDL_LIL_ENDIAN ? p[0] | p[1] << 8 | p[2] << 16 : p[2] | p[1] << 8 | p[0] << 16;
    } else if (bpp == 4) {
        std::memcpy(&value, p, 4);
    } else if (bpp == 2) {
        Uint16 v16;
        std::memcpy(&v16, p, 2);
        value = v16;
    } else {
        value = *p;
    }
    SDL_UnlockSurface(surface);
    Rgba c;
    SDL_GetRGBA(value, surface->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

// The markers of a JPEG's segments, from the one after SOI up to SOS.
std::vector<int> jpegMarkersBeforeScan(const std::vector<unsigned char> &bytes)
{
    std::vector<int> markers;
    std::size_t at = 2;
    while (at + 4 <= bytes.size() && bytes[at] == 0xFF) {
        const int marker = bytes[at + 1];
        markers.push_back(marker);
        if (marker == 0xDA)
            break;
        at += 2 + (bytes[at + 2] << 8 | bytes[at + 3]);
    }
    return markers;
}

class EachPicture : public ::testing::TestWithParam<Picture> {};

TEST_P(EachPicture, FileStartsAsItsKindRequires)
{
    const Picture &picture = GetParam();
    const std::vector<unsigned char> bytes = readBytes(pathOf(picture.file));
    ASSERT_GE(bytes.size(), 11u) << "missing or truncated";
    if (picture.kind == Kind::Jfif) {
        EXPECT_EQ(0xFF, bytes[0]);
        EXPECT_EQ(0xD8, bytes[1]);
        EXPECT_EQ(0xFF, bytes[2]);
        EXPECT_EQ(0xE0, bytes[3]) << "first segment is not APP0";
        EXPECT_EQ(0, std::memcmp(&bytes[6], "JFIF", 5)) << "no JFIF at byte 6";
        // Older console libraries read baseline frames only.
        const std::vector<int> markers = jpegMarkersBeforeScan(bytes);
        ASSERT_FALSE(markers.empty());
        EXPECT_EQ(0xDA, markers.back()) << "no scan found";
        int frames = 0;
        for (int marker : markers) {
            const bool startOfFrame =
                marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            if (startOfFrame) {
                ++frames;
                EXPECT_EQ(0xC0, marker) << "frame is not baseline (SOF0)";
            }
        }
        EXPECT_EQ(1, frames);
    } else {
        const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        EXPECT_EQ(0, std::memcmp(bytes.data(), signature, 8));
    }
}

TEST_P(EachPicture, SdlImageSeesItsKind)
{
    const Picture &picture = GetParam();
    SDL_RWops *rw = SDL_RWFromFile(pathOf(picture.file).c_str(), "rb");
    ASSERT_NE(nullptr, rw);
    const bool png = IMG_isPNG(rw) != 0;
    const bool jpeg = IMG_isJPG(rw) != 0;
    SDL_RWclose(rw);
    EXPECT_EQ(picture.kind != Kind::Jfif, png);
    EXPECT_EQ(picture.kind == Kind::Jfif, jpeg);
}

TEST_P(EachPicture, LoadsAtItsSize)
{
    const Picture &picture = GetParam();
    Surface surface = load(picture.file);
    ASSERT_NE(nullptr, surface) << IMG_GetError();
    EXPECT_EQ(picture.width, surface->w);
    EXPECT_EQ(picture.height, surface->h);
    if (picture.kind != Kind::Jfif) {
        EXPECT_EQ(picture.kind == Kind::RgbaPng, surface->format->Amask != 0) << "alpha channel";
    }
}

std::string fileToTestName(const ::testing::TestParamInfo<Picture> &info)
{
    std::string name = info.param.file;
    for (char &c : name)
        if (c == '.')
            c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(Img, EachPicture, ::testing::ValuesIn(Pictures), fileToTestName);

// The balls are round: their corners show what lies beneath, their middle
// covers it completely.
TEST(Balls, CornersClearAndCentreOpaque)
{
    const struct {
        const char *file;
        int size;
    } balls[] = {{"boles.png", 8}, {"bola.png", 10}};
    for (const auto &ball : balls) {
        SCOPED_TRACE(ball.file);
        Surface surface = load(ball.file);
        ASSERT_NE(nullptr, surface) << IMG_GetError();
        ASSERT_EQ(ball.size, surface->w);
        ASSERT_EQ(ball.size, surface->h);
        const int last = ball.size - 1;
        const int corners[4][2] = {{0, 0}, {last, 0}, {0, last}, {last, last}};
        for (const auto &corner : corners) {
            EXPECT_EQ(0, colourAt(surface.get(), corner[0], corner[1]).a)
                << "corner (" << corner[0] << "," << corner[1] << ")";
        }
        const int mid = ball.size / 2;
        for (int y = mid - 1; y <= mid; ++y) {
            for (int x = mid - 1; x <= mid; ++x) {
                EXPECT_EQ(255, colourAt(surface.get(), x, y).a) << "centre (" << x << "," << y << ")";
            }
        }
    }
}

// The digits are drawn over the background and never erased, so around the
// figure each digit picture must be the panel colour the background has in
// that place, as the 16-bit screen shows both.
TEST(Digits, EdgesMatchThePanelBehindThem)
{
    Surface background = load("fons.jpg");
    ASSERT_NE(nullptr, background) << IMG_GetError();
    Surface screen = makeRgb565(320, 240);
    const struct {
        int x, y;
    } places[] = {{15, 80}, {30, 80}, {45, 80}, {15, 180}, {30, 180}, {45, 180}};
    for (int d = 0; d < 10; ++d) {
        Surface digit = load(std::to_string(d) + ".png");
        ASSERT_NE(nullptr, digit) << IMG_GetError();
        for (const auto &place : places) {
            SCOPED_TRACE("digit " + std::to_string(d) + " at (" + std::to_string(place.x) + "," +
                         std::to_string(place.y) + ")");
            SDL_BlitSurface(background.get(), nullptr, screen.get(), nullptr);
            std::vector<Uint32> under;
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 15; ++x)
                    under.push_back(pixelAt(screen.get(), place.x + x, place.y + y));
            SDL_Rect at = {static_cast<Sint16>(place.x), static_cast<Sint16>(place.y), 15, 30};
            SDL_BlitSurface(digit.get(), nullptr, screen.get(), &at);
            int mismatches = 0;
            for (int y = 0; y < 30; ++y)
                for (int x = 0; x < 15; ++x) {
                    const bool edge = x == 0 || x == 14 || y == 0 || y == 29;
                    if (edge && pixelAt(screen.get(), place.x + x, place.y + y) != under[y * 15 + x])
                        ++mismatches;
                }
            EXPECT_EQ(0, mismatches) << "edge pixels that differ from the background";
        }
    }
}

} // namespace
