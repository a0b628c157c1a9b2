/* F12 on the desktop: a PNG of the game's screen at the window's size,
 * each game pixel an NxN block at the window's whole-number scale N, in
 * swerve/ under the player's pictures folder (players_pictures_folder.h),
 * named for the date and time: swerve-2027-01-05-14-03-22.png, then -2,
 * -3 within the same second. It is written under a name of its own in the
 * same folder, synced to the disk and only then renamed, so that a picture
 * by the final name is always whole. One line on standard error says where
 * it went or why it could not be saved; the game plays on either way. */
#include "shell/platform.h"

#include "platform/desktop/players_pictures_folder.h"
#include "platform/desktop/file_writing.h"

#include <png.h>

#include <errno.h>
#include <fcntl.h>
#include <setjmp.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace {

enum {
    /* SDL12COMPAT_WINDOW_SCALING that a picture follows; a larger one, or
     * one that is not a whole number, saves the game's own pixels. */
    LargestScale = 32,
    /* The widest screen a picture is made of: the game's. */
    WidestScreen = 320,
    /* Pictures by one name and its -2 ... -99 in the same second. */
    NamesPerSecond = 99
};

void tellSaved(const char *path) { fprintf(stderr, "swerve: picture saved in %s\n", path); }

void tellNotSaved(const char *folder, const char *why)
{
    fprintf(stderr, "swerve: cannot save a picture%s%s: %s\n", *folder ? " in " : "", folder, why);
}

/* ---- The window's scale ---- */

/* sdl12-compat reports itself as 1.2.50 or later; classic SDL stops at
 * 1.2.15 and its window is always the game's own size. */
bool runsOnSdl12Compat()
{
    const SDL_version *linked = SDL_Linked_Version();
    return linked->major == 1 && linked->minor == 2 && linked->patch >= 50;
}

/* The window's scale as sdl12-compat took it from SDL12COMPAT_WINDOW_SCALING
 * (fitWindowToDesktop sets it, or the player did); 1 where it is not a whole
 * number the pixels can be enlarged by exactly. */
int windowScale()
{
    const char *text = getenv("SDL12COMPAT_WINDOW_SCALING");
    if (!runsOnSdl12Compat() || !text || !*text)
        return 1;
    int scale = 0;
    for (const char *c = text; *c; ++c) {
        if (*c < '0' || *c > '9')
            return 1;
        scale = scale * 10 + (*c - '0');
        if (scale > LargestScale)
            return 1;
    }
    return scale > 0 ? scale : 1;
}

/* ---- The PNG ---- */

/* Where libpng's bytes go, and what stopped it. */
struct PngSink {
    int fd;
    int error;           /* errno of a failed write, or 0 */
    char pngFailure[96]; /* libpng's own reason, or "" */
};

void writeToFile(png_structp png, png_bytep bytes, png_size_t length)
{
    PngSink *sink = static_cast<PngSink *>(png_get_io_ptr(png));
    if (!writeAll(sink->fd, bytes, length)) {
        sink->error = errno;
        png_error(png, "write failed");
    }
}

void flushNothing(png_structp) {} /* write(2) keeps no buffer of its own */

/* libpng's errors end the picture, quietly: the game's one line tells. */
void stopOnPngError(png_structp png, png_const_charp message)
{
    PngSink *sink = static_cast<PngSink *>(png_get_error_ptr(png));
    if (sink->error == 0 && !sink->pngFailure[0]) {
        strncpy(sink->pngFailure, message, sizeof sink->pngFailure - 1);
        sink->pngFailure[sizeof sink->pngFailure - 1] = '\0';
    }
    png_longjmp(png, 1);
}

void ignorePngWarning(png_structp, png_const_charp) {}

/* The pixel at (x, y), in the screen's own format. */
Uint32 pixelAt(const SDL_Surface *screen, int x, int y)
{
    const Uint8 *p = static_cast<const Uint8 *>(screen->pixels) + y * screen->pitch + x * screen->format->BytesPerPixel;
    switch (screen->format->BytesPerPixel) {
    case 1:
        return *p;
    case 2:
        return *reinterpret_cast<const Uint16 *>(p);
    case 3:
        return SDL_BYTEORDER == SDL_BIG_ENDIAN ? (p[0] << 16 | p[1] << 8 | p[2]) : (p[0] | p[1] << 8 | p[2] << 16);
    default:
        return *reinterpret_cast<const Uint32 *>(p);
    }
}

/* One row of the screen as 8-bit RGB, each pixel scale times over, as
 * SDL itself expands the screen's format. */
void expandRow(const SDL_Surface *screen, int y, int scale, png_byte *row)
{
    for (int x = 0; x < screen->w; ++x) {
        Uint8 rgb[3];
        SDL_GetRGB(pixelAt(screen, x, y), screen->format, &rgb[0], &rgb[1], &rgb[2]);
        for (int copy = 0; copy < scale; ++copy) {
            memcpy(row, rgb, 3);
            row += 3;
        }
    }
}

/* The screen, locked, as a PNG at the scale, through the sink. libpng's
 * errors come back here by longjmp: nothing that is changed after the
 * setjmp is read after it. Returns whether the whole picture was written. */
bool writePng(PngSink *sink, const SDL_Surface *screen, int scale)
{
    static png_byte row[WidestScreen * LargestScale * 3];
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, sink, stopOnPngError, ignorePngWarning);
    png_infop info = png ? png_create_info_struct(png) : 0;
    if (!info) {
        png_destroy_write_struct(&png, 0);
        sink->error = ENOMEM;
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, sink, writeToFile, flushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(screen->w * scale), static_cast<png_uint_32>(screen->h * scale), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    /* Each row but a block's first is the one above it again, all zeros
     * under the Up filter; choosing a filter for each row took twice as
     * long at 3x, for a file hardly smaller. */
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    png_write_info(png, info);
    for (int y = 0; y < screen->h; ++y) {
        expandRow(screen, y, scale, row);
        for (int copy = 0; copy < scale; ++copy)
            png_write_row(png, row);
    }
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

/* ---- The file ---- */

/* The n-th name of the second's pictures: swerve-<stamp>.png, then
 * swerve-<stamp>-<n>.png. */
void nameInFolder(char path[PicturesPathSize], const char *folder, const char *stamp, int n)
{
    if (n == 1)
        snprintf(path, PicturesPathSize, "%s/swerve-%s.png", folder, stamp);
    else
        snprintf(path, PicturesPathSize, "%s/swerve-%s-%d.png", folder, stamp, n);
}

/* Moves the finished file to the first of the second's names that is
 * free, never over a picture: RENAME_NOREPLACE refuses a name taken since
 * it was looked at. A file system without it gets the look alone and a
 * plain rename. Returns 0 with the name in path, or an errno. */
int renameToFreeName(const char *temporary, const char *folder, const char *stamp, char path[PicturesPathSize])
{
    for (int n = 1; n <= NamesPerSecond; ++n) {
        nameInFolder(path, folder, stamp, n);
        struct stat taken;
        if (lstat(path, &taken) == 0)
            continue;
        if (errno != ENOENT)
            return errno;
        if (renameat2(AT_FDCWD, temporary, AT_FDCWD, path, RENAME_NOREPLACE) == 0)
            return 0;
        if (errno == EEXIST)
            continue;
        if (errno != EINVAL)
            return errno;
        return rename(temporary, path) == 0 ? 0 : errno;
    }
    return EEXIST;
}

} // namespace

/* The picture taken now, of the screen as it is: the shell calls this
 * after a flip or while a picture stays on the screen. */
void savePicture(SDL_Surface *screen)
{
    char folder[PicturesPathSize];
    if (const char *nowhere = findPlayersPicturesFolder(folder)) {
        tellNotSaved("", nowhere);
        return;
    }
    static const char under[] = "/swerve";
    /* The longest name a picture gets; the temporary one is shorter. */
    static const char longestName[] = "/swerve-2027-01-05-14-03-22-99.png";
    if (strlen(folder) + sizeof under + sizeof longestName > PicturesPathSize) {
        tellNotSaved(folder, "the path of the folder is too long");
        return;
    }
    strcat(folder, under);
    if (screen->w > WidestScreen) {
        tellNotSaved(folder, "the screen is wider than the game's");
        return;
    }
    const time_t now = time(0);
    struct tm local;
    char stamp[32];
    if (!localtime_r(&now, &local) || strftime(stamp, sizeof stamp, "%Y-%m-%d-%H-%M-%S", &local) == 0) {
        tellNotSaved(folder, "the clock cannot be read");
        return;
    }
    /* New folders as the player's umask lets any folder be. */
    if (!makeFolders(folder, 0777)) {
        tellNotSaved(folder, strerror(errno));
        return;
    }
    char temporary[PicturesPathSize];
    /* The game's own while it is written, hidden from a file manager. */
    snprintf(temporary, sizeof temporary, "%s/.swerve-%ld.png.part", folder, static_cast<long>(getpid()));
    PngSink sink;
    sink.fd = open(temporary, O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    sink.error = 0;
    sink.pngFailure[0] = '\0';
    if (sink.fd < 0) {
        tellNotSaved(folder, strerror(errno));
        return;
    }
    if (SDL_MUSTLOCK(screen) && SDL_LockSurface(screen) != 0) {
        close(sink.fd);
        unlink(temporary);
        tellNotSaved(folder, SDL_GetError());
        return;
    }
    const bool written = writePng(&sink, screen, windowScale());
    if (SDL_MUSTLOCK(screen))
        SDL_UnlockSurface(screen);
    int error = sink.error;
    if (written && fsync(sink.fd) != 0)
        error = errno;
    /* Some file systems tell of a failed write only at the close. */
    if (close(sink.fd) != 0 && written && error == 0)
        error = errno;
    char path[PicturesPathSize];
    if (written && error == 0)
        error = renameToFreeName(temporary, folder, stamp, path);
    if (!written || error != 0) {
        unlink(temporary);
        tellNotSaved(folder, error != 0 ? strerror(error) : sink.pngFailure);
        return;
    }
    /* Makes the rename itself last. Some file systems cannot sync a
     * folder; the picture is in place either way. */
    const int folderFd = open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        fsync(folderFd);
        close(folderFd);
    }
    tellSaved(path);
}
