#pragma once
// Image sheets (one PNG cut into frames by a frame table) and animated sprites.
//
// A frame table is the JSON file beside the PNG (same path, ".json"):
//   {"sheetContentWidth":W,"sheetContentHeight":H,
//    "frames":[{"x":..,"y":..,"width":..,"height":..}, ...],   (frame-number order, 1-based)
//    "frameIndex":{"<frame name>": <1-based number>, ...}}
// Frame rectangles are in the sheet's content space W × H. The PNG may be larger or smaller
// (a reduced-resolution sheet): rectangles are scaled by its pixel size / the content size.
//
// Sprites show one frame of a sheet at the frame's size (width()/height() are the frame's,
// unscaled). Sequences are runs of consecutive frames with the time of one whole pass and a loop
// count (0 = forever). Timing follows the engine's frame clock: a sequence of n frames over t ms
// shows frame floor(elapsed·n / t) + 1, elapsed being the game time it has played. Every sprite
// that plays advances by the same time in a frame, and pause/play keeps the phase within the
// frame, so sprites started together stay on matching frames.
//
// Selecting a sequence (also the one already selected) puts it on its first frame, not playing.
// A sequence with a loop count stops on its last frame when its passes are done and calls the
// ended callback once; play() after that starts it again from its first frame.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/display.h"
#include "engine/renderer.h"

namespace engine {

struct FrameRect {
    int x = 0, y = 0, width = 0, height = 0;
};

struct FrameTable {
    std::vector<FrameRect> frames;  // frame n is frames[n - 1]
    int sheetContentWidth = 0, sheetContentHeight = 0;
    std::unordered_map<std::string, int> frameIndex;

    // The 1-based frame number of a name, or nothing for a name the table does not hold.
    std::optional<int> getFrameIndex(const std::string& name) const;

    // Reads a table from JSON text; nothing (and a reason in *error) when it is malformed.
    static std::optional<FrameTable> parse(const std::string& json, std::string* error = nullptr);
    static std::optional<FrameTable> load(const std::filesystem::path& file, std::string* error = nullptr);
};

class ImageSheet {
public:
    ImageSheet(std::string imagePath, FrameTable table);

    const std::string& path() const { return path_; }
    const FrameTable& table() const { return table_; }
    int frameCount() const { return static_cast<int>(table_.frames.size()); }
    // Frame n (1-based; out of range gives an empty rectangle).
    FrameRect frame(int n) const;
    std::optional<int> getFrameIndex(const std::string& name) const { return table_.getFrameIndex(name); }
    int sheetContentWidth() const { return table_.sheetContentWidth; }
    int sheetContentHeight() const { return table_.sheetContentHeight; }

    // The texture (loaded on first use) and frame n's rectangle in its pixels.
    TextureRef texture(Renderer& r) const;
    SDL_Rect sourceRect(int n, const Texture& tex) const;
    // Draws frame n into a box (local units under toScreen).
    void drawFrame(Renderer& r, int n, double x, double y, double w, double h, const Affine& toScreen,
                   Color tint, float alpha) const;

    // True: the texture is made only as large as the drawings need (never larger than the file),
    // chosen at the first drawing and made again, larger, when a later drawing needs more. For
    // big sheets shown small, such as the heroes' previews. Needs the table's content size.
    void setTextureFitsDrawing(bool on) { fitsDrawing_ = on; }

private:
    std::string path_;
    FrameTable table_;
    mutable TextureRef texture_;
    bool fitsDrawing_ = false;
    mutable double texturePixelsPerUnit_ = 0;  // of a fitted texture, in drawn pixels per unit
};

using SheetRef = std::shared_ptr<ImageSheet>;

// The sheet of an image, with the frame table read from the PNG's path with ".json". Cached by
// path while anything holds it. Nothing (logged) when the table is missing or malformed; a
// missing PNG draws the placeholder checker in each frame's box.
SheetRef newImageSheet(const std::string& imagePath);
// A sheet from a table given in code (not cached).
SheetRef newImageSheet(const std::string& imagePath, FrameTable table);

// One named run of frames.
struct SequenceData {
    std::string name;
    std::variant<int, std::string> start = 1;  // 1-based frame number, or a frame name
    int count = 1;
    int timeMs = 0;     // one whole pass; 0: one frame per engine frame
    int loopCount = 0;  // passes to play; 0 = forever, 1 = once
};

class Sprite : public DisplayObject {
public:
    // Sequences whose start is unknown to the sheet are left out (logged); counts that run past
    // the sheet's last frame are cut there.
    Sprite(SheetRef sheet, const std::vector<SequenceData>& sequences);

    // Selects a sequence: its first frame, not playing. False (nothing changes) for a name the
    // sprite does not have.
    bool setSequence(const std::string& name);
    void play();
    void pause();
    // Shows frame n (1-based, clamped) of the current sequence; playing goes on from there.
    void setFrame(int n);
    // The current frame within the sequence (1-based).
    int frame() const { return frame0_ + 1; }
    // The sheet frame shown (1-based).
    int sheetFrame() const;
    bool isPlaying() const { return playing_; }
    const std::string& sequence() const;
    bool hasSequence(const std::string& name) const;
    int frameCountInSequence() const;
    const SheetRef& sheet() const { return sheet_; }

    // Called once when a sequence with a loop count has played all its passes.
    std::function<void(Sprite&)> onEnded;

    double width() const override;
    double height() const override;
    void draw(Renderer& r, const Affine& toScreen, float alpha) const override;

    // Brings the animation to game time nowMs (the animator calls it every frame).
    void advance(int64_t nowMs);

private:
    struct Seq {
        std::string name;
        int start = 1, count = 1;
        int64_t timeMs = 0;
        int loopCount = 0;
    };
    const Seq* current() const;
    static int64_t nowMs();
    void recompute();

    SheetRef sheet_;
    std::vector<Seq> seqs_;
    int seq_ = -1;
    int frame0_ = 0;       // 0-based frame within the sequence
    int64_t elapsed_ = 0;  // game ms played in this sequence
    int64_t lastTime_ = 0;
    bool playing_ = false;
    bool ended_ = false;
};

using SpriteRef = std::shared_ptr<Sprite>;

// A sprite of `sheet` in `parent` (nullptr: the engine's default parent), showing the first
// sequence's first frame, not playing; the engine's animator advances it.
SpriteRef newSprite(Group* parent, SheetRef sheet, const std::vector<SequenceData>& sequences);

class SpriteAnimator {
public:
    // Advances every playing sprite to this frame's time; removed sprites drop out.
    void update(int64_t timeMs);
    void add(const SpriteRef& sprite);
    std::size_t size() const { return sprites_.size(); }

private:
    std::vector<std::weak_ptr<Sprite>> sprites_;
};

}  // namespace engine
