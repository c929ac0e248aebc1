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
//
// The animator visits in each frame only the sprites that may end there (playing a sequence with
// a loop count), in the order they were made. A sprite playing a sequence that loops forever is
// brought to the animator's time when it is read or drawn: it shows the frame it would have had
// if it had been advanced in every frame, so a long level's sprites far off screen cost nothing.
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

// The frames an image sheet's texture keeps (ImageSheet::setTextureFitsDrawing).
struct SheetKeptFrames {
    enum class Kind { all, firstDrawn, range };
    Kind kind = Kind::all;
    int first = 0, last = 0;  // range: 1-based, in the table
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

    // The texture (loaded on first use: the whole sheet, or the one frame it holds while it is drawn
    // at one frame only) and frame n's rectangle in the whole sheet's pixels.
    TextureRef texture(Renderer& r) const;
    SDL_Rect sourceRect(int n, const Texture& tex) const;
    // Draws frame n into a box (local units under toScreen).
    void drawFrame(Renderer& r, int n, double x, double y, double w, double h, const Affine& toScreen,
                   Color tint, float alpha) const;

    // True: the texture is made only as large as the drawings need (never larger than the file),
    // chosen at the first drawing and made again, larger, when a later drawing needs more. For
    // big sheets shown small, such as the heroes' previews. Needs the table's content size.
    // expectedScale (> 0): the drawings' content units per unit of the sheet's content, as far as
    // known now; the texture is chosen for that at once and its picture decoded ahead.
    // kept: the frames the texture holds (each cut to what shows of it and packed together,
    // Renderer::packedFramesTexture), while every drawing stays among them: all of them; the one drawn first (a still, such as a
    // preview); or frames first..last (a sprite that plays one sequence, such as the intro's
    // runners). Drawn at any other frame, it holds the whole sheet from then on.
    using KeptFrames = SheetKeptFrames;
    void setTextureFitsDrawing(bool on, double expectedScale = 0, KeptFrames kept = {});
    // The bounding box (content units) of frames first..last, clamped to the table (empty when none).
    SDL_Rect framesBox(int first, int last) const;
    // The rectangles (content units) of frames first..last, clamped to the table, in order: the
    // frames a texture of kept frames packs (Renderer::packedFramesTexture).
    std::vector<SDL_Rect> frameRects(int first, int last) const;
    // The texture's pixels per unit of sheet content chosen for drawings that need pixelsPerUnit.
    static double fittedUnitPixels(double pixelsPerUnit);
    // Starts decoding the picture ahead (newSprite calls it), unless the texture fits its drawings.
    void loadAhead(Renderer& r) const;

private:
    std::string path_;
    FrameTable table_;
    mutable TextureRef texture_;
    bool fitsDrawing_ = false;
    mutable double texturePixelsPerUnit_ = 0;  // of a fitted texture, in drawn pixels per unit
    // The part of the sheet the texture holds (kept frames, or none: kind all).
    mutable KeptFrames kept_{};
    mutable SDL_Rect keptBox_{};  // content units; w 0 for firstDrawn until it is drawn
    double keptStep_ = 0;         // the least pixels per unit for the part, from expectedScale
    bool keeps(int n) const;
    // The packed frames: the kept ones, or every frame of a sheet fitted to its drawings where the
    // renderer packs frames (Renderer::packsFrames); their box, and the first one's number.
    SDL_Rect packedBox() const;
    int firstPacked() const;
    // The texture of the packed frames at step pixels per content unit (decoded ahead, or now).
    TextureRef keptTexture(Renderer& r, double step, bool ahead) const;
    // Draws frame n from it, made again (at leastStep or more) when it has fewer pixels per unit
    // than the drawing needs.
    void drawKept(Renderer& r, int n, double x, double y, double w, double h, const Affine& m, Color tint,
                  float alpha, double need, double leastStep) const;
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

struct AnimationClock;

class Sprite : public DisplayObject {
public:
    // Sequences whose start is unknown to the sheet are left out (logged); counts that run past
    // the sheet's last frame are cut there.
    Sprite(SheetRef sheet, const std::vector<SequenceData>& sequences);
    ~Sprite() override;

    // Selects a sequence: its first frame, not playing. False (nothing changes) for a name the
    // sprite does not have.
    bool setSequence(const std::string& name);
    void play();
    void pause();
    // Shows frame n (1-based, clamped) of the current sequence; playing goes on from there.
    void setFrame(int n);
    // The current frame within the sequence (1-based).
    int frame() const {
        catchUp();
        return frame0_ + 1;
    }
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

    // Brings the animation to game time nowMs (the animator calls it for the sprites it visits).
    void advance(int64_t nowMs);

protected:
    void markRemoved() override;

private:
    friend class SpriteAnimator;
    struct Seq {
        std::string name;
        int start = 1, count = 1;
        int64_t timeMs = 0;
        int loopCount = 0;
    };
    const Seq* current() const;
    static int64_t nowMs();
    void recompute();
    // A playing sprite the animator does not visit is brought to the animator's time.
    void catchUp() const;
    // After play() or setFrame(): the animator visits it while it may end or its time is ahead of
    // the animator's.
    void needsVisits();

    SheetRef sheet_;
    std::vector<Seq> seqs_;
    int seq_ = -1;
    mutable int frame0_ = 0;       // 0-based frame within the sequence
    mutable int64_t elapsed_ = 0;  // game ms played in this sequence
    mutable int64_t lastTime_ = 0;
    bool playing_ = false;
    bool ended_ = false;
    // The animator's clock (shared, so that it outlives the animator) and this sprite's place in
    // the animator's order; visited: on the animator's list of sprites it visits.
    std::shared_ptr<AnimationClock> clock_;
    uint64_t order_ = 0;
    bool visited_ = false;
};

using SpriteRef = std::shared_ptr<Sprite>;

// A sprite of `sheet` in `parent` (nullptr: the engine's default parent), showing the first
// sequence's first frame, not playing; the engine's animator advances it.
SpriteRef newSprite(Group* parent, SheetRef sheet, const std::vector<SequenceData>& sequences);

// The time the animator last brought its sprites to, and where it is in that frame's visits.
struct AnimationClock {
    int64_t now = 0;     // the last update's time
    int64_t before = 0;  // the update's before that
    // While an update visits the sprites, those made before the one visited are at `now` and the
    // others still at `before`; between updates every sprite is at `now`.
    uint64_t visiting = UINT64_MAX;
    std::size_t live = 0;                           // sprites added and neither removed nor gone
    std::vector<std::weak_ptr<Sprite>> wantVisits;  // to join the visited list at the next update
};

class SpriteAnimator {
public:
    SpriteAnimator();
    // Brings every playing sprite to this frame's time; removed sprites drop out.
    void update(int64_t timeMs);
    void add(const SpriteRef& sprite);
    // The sprites it animates: added, and neither removed nor gone.
    std::size_t size() const { return clock_->live; }

private:
    struct Visit {
        uint64_t order;
        std::weak_ptr<Sprite> sprite;
    };
    std::shared_ptr<AnimationClock> clock_;
    std::vector<Visit> visits_;                 // by order
    std::vector<std::weak_ptr<Sprite>> every_;  // every sprite added, for a clock that goes back
    std::size_t everyAtLastSweep_ = 0;
    uint64_t nextOrder_ = 1;
};

}  // namespace engine
