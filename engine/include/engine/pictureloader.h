#pragma once
// Pictures decoded ahead of the frame that first draws them. Worker threads (two) read an image file,
// converts it to 32-bit ARGB, smooths it down to the size it is asked at (when smaller than the
// file) and checks whether it is wholly opaque, into an SDL surface. Textures are made from those
// surfaces on the main thread only (the renderer's cache takes them: renderer.h).
//
// Each picture is asked under a key (the renderer's cache key). Taking a key that is still queued
// decodes it on the calling thread at once rather than waiting behind the queue; taking one the
// worker is decoding waits for it.
#include <SDL.h>

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

// One part of a big picture's drawing plan (surfaceRegions): a rectangle of its pixels drawn on its
// own, without blending when opaque.
struct PictureRegion {
    SDL_Rect rect{};
    bool opaque = false;
};

// Where one frame of a sheet went in a texture of packed frames: its texels there (w 0 when nothing
// of it shows), and where they lie within the frame's own texels as the whole part has them (the
// frame is frameW × frameH of those; `at` shows the ones from offX, offY on).
struct PackedFrame {
    SDL_Rect at{};
    int offX = 0, offY = 0;
    int frameW = 0, frameH = 0;
    bool operator==(const PackedFrame&) const = default;
};

// A decoded picture: an ARGB8888 surface (nullptr when the file could not be read or shrunk),
// owned by whoever holds it until handed to SDL_FreeSurface.
struct DecodedPicture {
    SDL_Surface* surface = nullptr;
    bool opaque = false;  // every pixel has alpha 255
    SDL_Rect visible{};   // what surfaceVisibleRect gives for it
    SDL_Rect inside{};    // what surfaceOpaqueRect gives for it
    std::vector<PictureRegion> regions;  // what surfaceRegions gives for it
    // A picture of packed frames (decodePackedFrames): where each frame asked for went, in the order
    // asked. Empty for any other picture.
    std::vector<PackedFrame> packedFrames{};
};

// Reads a file at w × h pixels (its own size when w or h is 0 or not smaller than the file's):
// halved while more than twice too large, then smoothed to the size, so that each pixel of the
// result stands for all the pixels it covers. Safe on any thread.
// With a region (w and h > 0, in the file's pixels), only that part of the file is kept, cut out
// before it is smoothed to w × h: a still drawing of one frame of a big sheet keeps that frame alone.
DecodedPicture decodePicture(const std::filesystem::path& file, int w, int h, SDL_Rect region = {});

// Places for rectangles of the given sizes on shelves no wider than rowWidth (a rectangle wider than
// that gets a row of its own, as wide as it): the tallest first, left to right, a new shelf below
// when the next does not fit; `gutter` texels between rectangles and around them all. A size with
// no area gets no place (x and y -1). The packing's width and height hold every place and gutter.
struct ShelfPacking {
    std::vector<SDL_Point> places;
    int width = 0, height = 0;
};
ShelfPacking packShelves(const std::vector<SDL_Point>& sizes, int rowWidth, int gutter = 1);

// Frames of a picture packed into one: each frame (a rectangle of `part`'s pixels) cut to its visible
// box, grown by a texel on each side that lies in the frame (copied as it is: transparent, since it
// is outside that box), and placed by packShelves with a transparent texel between frames. The
// same rectangle asked twice is packed once. Frames with nothing visible get no texels. Takes the
// part's surface (freed here); nullptr surface in the result when it cannot be made.
DecodedPicture packFrames(SDL_Surface* part, const std::vector<SDL_Rect>& frames);
// A part of a file decoded as decodePicture decodes it at w × h, then its frames (rectangles in
// that w × h picture) packed by packFrames.
DecodedPicture decodePackedFrames(const std::filesystem::path& file, int w, int h, SDL_Rect region,
                                  const std::vector<SDL_Rect>& frames);

// True when every pixel of an ARGB8888 surface has alpha 255 (false for one that must be locked).
bool surfaceIsOpaque(const SDL_Surface* s);

// The smallest rectangle of an ARGB8888 surface holding every pixel whose alpha is not 0 (w 0 when
// there is none). Read from the edges inwards, so it costs what the transparent margins hold.
SDL_Rect surfaceVisibleRect(const SDL_Surface* s);

// The largest rectangle of an ARGB8888 surface whose pixels all have alpha 255 (the whole surface
// when it is opaque; w 0 when no pixel is opaque), looked for within `within` (the visible box,
// outside which nothing is opaque). One pass over those rows with a column-height histogram.
SDL_Rect surfaceOpaqueRect(const SDL_Surface* s, SDL_Rect within);

// A big picture (at least kRegionsMinPixels visible) with opaque parts and clear holes, as a few
// disjoint rectangles to draw it by: opaque ones, whose pixels and every pixel within
// kRegionMargin of them have alpha 255, and blended ones; what they leave out has alpha 0, and so
// has every pixel within kRegionMargin of it. Drawn smoothed, any of their edges may move by a
// pixel and still no sample of a piece differs from the whole picture's. At most kRegionsMax of
// them, chosen in tiles of kRegionTile pixels by what they cost to draw (a piece, a blended pixel,
// an opaque pixel); nothing when the picture is small, or when one blended rectangle would do.
// Nor for the biggest (more than kRegionsMaxPixels visible: the whole hero sheets, drawn a frame at
// a time), whose decode it would lengthen by a tenth.
constexpr int kRegionTile = 16;
constexpr int kRegionMargin = 2;
constexpr int kRegionsMax = 40;
constexpr long kRegionsMinPixels = 256L * 256L;
constexpr long kRegionsMaxPixels = 1536L * 1024L;
std::vector<PictureRegion> surfaceRegions(const SDL_Surface* s, SDL_Rect visible);

// Pixel size of an image file from its header (PNG), else by reading it; nothing when the file is
// not a readable image.
std::optional<std::pair<int, int>> pictureFileSize(const std::filesystem::path& file);

class PictureLoader {
public:
    PictureLoader();
    // Stops the worker after the picture it is decoding; frees every picture not taken.
    ~PictureLoader();
    PictureLoader(const PictureLoader&) = delete;
    PictureLoader& operator=(const PictureLoader&) = delete;

    // Queues a file under key, to be decoded at w × h (0 × 0: its own size). Nothing when the key
    // is queued, being decoded or ready already. With frames (rectangles of the w × h picture), they
    // are packed as decodePackedFrames packs them.
    void request(const std::string& key, const std::filesystem::path& file, int w, int h,
                 SDL_Rect region = {}, std::vector<SDL_Rect> frames = {});
    // True when the key is queued, being decoded or ready.
    bool has(const std::string& key) const;
    // True when taking the key now would decode it or wait for it: queued or being decoded.
    bool waiting(const std::string& key) const;
    bool queued(const std::string& key) const;
    // Moves those of keys still queued to the front of the queue, in that order.
    void hurry(const std::vector<std::string>& keys);
    // The picture of a key, which leaves the loader: decoded here when it is still queued, waited
    // for when the worker is on it. Nothing when the key was never asked (or was taken or dropped).
    std::optional<DecodedPicture> take(const std::string& key);
    // A picture ready now, with its key, or nothing (never waits).
    std::optional<std::pair<std::string, DecodedPicture>> takeReady();
    // Forgets a key: a queued one is not decoded, a ready one is freed, one being decoded is freed
    // when done.
    void drop(const std::string& key);
    void dropAll();
    // Pictures queued or being decoded.
    std::size_t pending() const;
    // Bytes of the pictures decoded and not taken yet.
    std::size_t readyBytes() const;

private:
    struct Job {
        std::string key;
        std::filesystem::path file;
        int w = 0, h = 0;
        SDL_Rect region{};
        std::vector<SDL_Rect> frames{};  // packed when there are any
    };
    static DecodedPicture decode(const Job& job);
    void loop();

    mutable std::mutex m_;
    std::condition_variable wake_;  // the workers: a job came, or stop
    std::condition_variable done_;  // takers: a picture a worker was on is ready
    std::deque<Job> queue_;
    std::unordered_map<std::string, bool> busy_;  // the keys being decoded now, and whether dropped
    std::unordered_map<std::string, DecodedPicture> ready_;
    std::vector<std::string> readyOrder_;
    bool stop_ = false;
    // SDL's own threads: SDL frees what it keeps per thread (the error text of a file that could
    // not be read) when they end.
    std::vector<SDL_Thread*> workers_;
};

}  // namespace engine
