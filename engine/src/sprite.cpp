/*
 * Reads frame tables from JSON, draws single frames of image sheets and plays sequences of those
 * frames against the engine's clock. A sprite turns its elapsed time into a sheet frame number,
 * and its sheet turns that number into a part of a texture, which it makes or remakes when a
 * drawing needs it sharper. The animator gives its sprites one shared clock and visits those that
 * can end or whose time is ahead of it; endlessly looping sprites work out their frame when asked.
 * Frame numbers count from 1, while frame0_ counts from 0 within a sequence.
 */
#include "engine/sprite.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/engine.h"
#include "engine/files.h"
#include "engine/log.h"

namespace engine {

// ---- frame tables ---------------------------------------------------------------------------

std::optional<int> FrameTable::getFrameIndex(const std::string& name) const {
    auto it = frameIndex.find(name);
    if (it == frameIndex.end()) return std::nullopt;
    return it->second;
}

// Stops at the first fault and writes its reason to error, if one is given; a successful parse
// leaves error untouched.
std::optional<FrameTable> FrameTable::parse(const std::string& text, std::string* error) {
    auto fail = [&](const std::string& why) -> std::optional<FrameTable> {
        if (error) *error = why;
        return std::nullopt;
    };
    // The last argument turns exceptions off, so malformed text comes back as a discarded value.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
    FrameTable t;
    // Takes a number from 0 to 1e7 and rounds it to the nearest integer, so 12.6 becomes 13 and -1
    // is refused. The upper limit keeps the conversion, and later sums of a position and a size,
    // within int.
    auto whole = [](const nlohmann::json& v, int& out) {
        if (!v.is_number()) return false;
        double d = v.get<double>();
        if (!std::isfinite(d) || d < 0 || d > 1e7) return false;
        out = static_cast<int>(std::lround(d));
        return true;
    };
    if (!j.contains("frames") || !j["frames"].is_array()) return fail("no frames list");
    for (const auto& f : j["frames"]) {
        FrameRect r;
        // The contains() checks must come first: operator[] on a const object may not be asked for
        // a missing key.
        if (!f.is_object() || !f.contains("x") || !f.contains("y") || !f.contains("width") ||
            !f.contains("height") || !whole(f["x"], r.x) || !whole(f["y"], r.y) ||
            !whole(f["width"], r.width) || !whole(f["height"], r.height))
            return fail("frame " + std::to_string(t.frames.size() + 1) + " is not a rectangle");
        t.frames.push_back(r);
    }
    if (j.contains("sheetContentWidth") && !whole(j["sheetContentWidth"], t.sheetContentWidth))
        return fail("bad sheetContentWidth");
    if (j.contains("sheetContentHeight") && !whole(j["sheetContentHeight"], t.sheetContentHeight))
        return fail("bad sheetContentHeight");
    // Names are read after the frames because their numbers are checked against the frame count:
    // with 8 frames, 8 is accepted, while 0 or 9 fails the whole table.
    if (j.contains("frameIndex")) {
        if (!j["frameIndex"].is_object()) return fail("frameIndex is not an object");
        for (const auto& [name, v] : j["frameIndex"].items()) {
            int n = 0;
            if (!whole(v, n) || n < 1 || n > static_cast<int>(t.frames.size()))
                return fail("frame name " + name + " has no frame");
            t.frameIndex[name] = n;
        }
    }
    return t;
}

std::optional<FrameTable> FrameTable::load(const std::filesystem::path& file, std::string* error) {
    auto text = files::readText(file);
    if (!text) {
        if (error) *error = "cannot read " + file.string();
        return std::nullopt;
    }
    return parse(*text, error);
}

// ---- sheets ---------------------------------------------------------------------------------

ImageSheet::ImageSheet(std::string imagePath, FrameTable table)
    : path_(std::move(imagePath)), table_(std::move(table)) {}

// A number outside 1..frameCount() gives a default FrameRect instead of reading past the list.
FrameRect ImageSheet::frame(int n) const {
    if (n < 1 || n > frameCount()) return {};
    return table_.frames[static_cast<std::size_t>(n - 1)];
}

// Waits for a texture that is still loading, and loads the plain one from path_ when there is none
// or it is no longer valid. While the renderer is probing, a texture still loading is returned as
// it is rather than replaced.
TextureRef ImageSheet::texture(Renderer& r) const {
    if (texture_ && texture_->loading()) r.finishLoading(*texture_);
    if (texture_ && texture_->loading() && r.probing()) return texture_;  // made after the look
    if (!texture_ || !texture_->valid()) texture_ = r.texture(path_);
    return texture_;
}

// For example, 1.3 becomes 21/16 = 1.3125, which also serves drawings up to that scale. The floor
// of 0.125 keeps a scale of zero from asking for an empty texture.
double ImageSheet::fittedUnitPixels(double pixelsPerUnit) {
    // Stepped up in sixteenths, so that a drawing that grows a little does not remake it.
    return std::max(0.125, std::ceil(pixelsPerUnit * 16) / 16);
}

// The smallest box around the frames first..last, cut to the frames that exist; frames without
// area are skipped. Frames {0, 0, 10, 10} and {20, 5, 10, 10} give {0, 0, 30, 15}. With no usable
// frame the box is empty, which setTextureFitsDrawing() tests by its width.
SDL_Rect ImageSheet::framesBox(int first, int last) const {
    first = std::max(first, 1);
    last = std::min(last, frameCount());
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool any = false;
    for (int n = first; n <= last; ++n) {
        const FrameRect f = frame(n);
        if (f.width <= 0 || f.height <= 0) continue;
        if (!any) {
            x0 = f.x, y0 = f.y, x1 = f.x + f.width, y1 = f.y + f.height;
            any = true;
        } else {
            x0 = std::min(x0, f.x), y0 = std::min(y0, f.y);
            x1 = std::max(x1, f.x + f.width), y1 = std::max(y1, f.y + f.height);
        }
    }
    return any ? SDL_Rect{x0, y0, x1 - x0, y1 - y0} : SDL_Rect{};
}

// Unlike framesBox(), this keeps frames without area, so that entry i stays frame max(first, 1) +
// i. drawKept() relies on that when it looks up a packed frame by number.
std::vector<SDL_Rect> ImageSheet::frameRects(int first, int last) const {
    std::vector<SDL_Rect> out;
    for (int n = std::max(first, 1); n <= std::min(last, frameCount()); ++n) {
        const FrameRect f = frame(n);
        out.push_back({f.x, f.y, f.width, f.height});
    }
    return out;
}

SDL_Rect ImageSheet::packedBox() const {
    // Every frame: the whole sheet's box, which the part then covers as a fitted texture would.
    if (kept_.kind == KeptFrames::Kind::all)
        return {0, 0, table_.sheetContentWidth, table_.sheetContentHeight};
    return keptBox_;
}

// The sheet frame at index 0 of the packed list. It must clamp as frameRects() does, or a range
// given from below 1 would shift every lookup.
int ImageSheet::firstPacked() const {
    return kept_.kind == KeptFrames::Kind::all ? 1 : std::max(kept_.first, 1);
}

// Returns the texture without storing it, but does set texturePixelsPerUnit_, so callers should
// assign the result to texture_ at once. The box must have a positive width, since the resolution
// is divided by it.
TextureRef ImageSheet::keptTexture(Renderer& r, double step, bool ahead) const {
    const bool all = kept_.kind == KeptFrames::Kind::all;
    const std::vector<SDL_Rect> frames = frameRects(firstPacked(), all ? frameCount() : kept_.last);
    const SDL_Rect box = packedBox();
    TextureRef t = ahead ? r.packedFramesTextureAhead(path_, table_.sheetContentWidth,
                                                      table_.sheetContentHeight, box, frames, step)
                         : r.packedFramesTexture(path_, table_.sheetContentWidth, table_.sheetContentHeight,
                                                 box, frames, step);
    // Packed, or the box kept whole (the software renderer): the part's texels per unit either way.
    const int partW = t->packedPartWidth() > 0 ? t->packedPartWidth() : t->width();
    // A part 200 texels wide for a box of 100 units gives 2. A placeholder gets 1e300, so that no
    // drawing finds it too coarse and asks for it again.
    texturePixelsPerUnit_ = t->placeholder() || partW <= 0 ? 1e300 : double(partW) / box.w;
    return t;
}

// Draws frame n from the packed or kept part of the sheet. need is the drawing's pixels per sheet
// unit, and leastStep a lower bound for a texture made here, so one prepared for a larger expected
// scale is not replaced by a smaller one.
void ImageSheet::drawKept(Renderer& r, int n, double x, double y, double w, double h, const Affine& m,
                          Color tint, float alpha, double need, double leastStep) const {
    const FrameRect f = frame(n);
    // Only a texture sharp enough for this drawing is worth waiting for; a coarser one is replaced
    // just below.
    if (texture_ && texture_->loading() && need <= texturePixelsPerUnit_) {
        r.finishLoading(*texture_);
        if (r.probing() && texture_->loading()) return;  // made after the look at the frame
    }
    if (!texture_ || !texture_->valid() || need > texturePixelsPerUnit_)
        texture_ = keptTexture(r, std::max(leastStep, fittedUnitPixels(need)), false);
    if (texture_->placeholder()) {
        const SDL_Rect checker{0, 0, 4, 4};
        r.drawTexture(*texture_, &checker, x, y, w, h, m, tint, alpha);
        return;
    }
    if (texture_->packedPartWidth() <= 0) {
        // The box kept whole: the frame's rectangle in it.
        const SDL_Rect src = Renderer::partTexels(packedBox(), texture_->width(), texture_->height(),
                                                  {f.x, f.y, f.width, f.height});
        r.drawTexture(*texture_, &src, x, y, w, h, m, tint, alpha);
        return;
    }
    // The frame's visible texels, at their part of the frame's box: the pixels the whole frame
    // would give there. A frame with nothing visible draws nothing.
    const auto& packed = texture_->packedFrames();
    // The index is relative to the first packed frame: with frames 5 to 9 kept, frame 7 is at
    // index 2.
    const std::size_t at = static_cast<std::size_t>(n - firstPacked());
    if (at >= packed.size() || packed[at].at.w <= 0 || packed[at].frameW <= 0 || packed[at].frameH <= 0)
        return;
    const PackedFrame& pf = packed[at];
    // Drawn units per unit of the packed frame. A frame 40 wide drawn 20 wide gives kx = 0.5, so
    // visible texels that begin 10 in from its left edge are drawn from x + 5.
    const double kx = w / pf.frameW, ky = h / pf.frameH;
    r.drawTexture(*texture_, &pf.at, x + pf.offX * kx, y + pf.offY * ky, pf.at.w * kx, pf.at.h * ky, m, tint,
                  alpha);
}

// Whether frame n is drawn through the kept part. False for a sheet kept whole, which drawFrame()
// handles further down; a first of 0 means that no frame has been chosen yet, so any n is taken.
bool ImageSheet::keeps(int n) const {
    switch (kept_.kind) {
        case KeptFrames::Kind::all: return false;
        case KeptFrames::Kind::firstDrawn: return kept_.first == 0 || kept_.first == n;
        case KeptFrames::Kind::range: return n >= kept_.first && n <= kept_.last;
    }
    return false;
}

// Starts from a clean state on each call, then picks what to keep and, given a positive
// expectedScale and an engine, prepares the texture ahead. Without those, only the choice is
// stored and the first drawing makes the texture.
void ImageSheet::setTextureFitsDrawing(bool on, double expectedScale, KeptFrames kept) {
    fitsDrawing_ = on;
    kept_ = {};
    keptBox_ = {};
    keptStep_ = 0;
    if (on && table_.sheetContentWidth > 0 && table_.sheetContentHeight > 0) {
        if (kept.kind == KeptFrames::Kind::firstDrawn) {
            kept_ = {KeptFrames::Kind::firstDrawn, 0, 0};
        } else if (kept.kind == KeptFrames::Kind::range) {
            // A range with no usable frame leaves kept_ at its default, so the sheet is treated as
            // a whole and keptTexture() never divides by an empty box.
            keptBox_ = framesBox(kept.first, kept.last);
            if (keptBox_.w > 0) kept_ = kept;
        }
        // A texture made earlier may cover the whole sheet, and its texels would not match the
        // kept box.
        if (kept_.kind != KeptFrames::Kind::all) texture_.reset();
    }
    if (!on || expectedScale <= 0 || !Engine::exists() || table_.sheetContentWidth <= 0 ||
        table_.sheetContentHeight <= 0)
        return;
    Renderer& r = Engine::get().renderer();
    const double step = fittedUnitPixels(expectedScale * r.nextPixelScale());
    if (kept_.kind != KeptFrames::Kind::all) {
        keptStep_ = step;
        // A still's frame is known at its first drawing; a screen's picture list has it decoded ahead.
        if (keptBox_.w > 0) texture_ = keptTexture(r, step, true);
        return;
    }
    // The texture at hand is already as sharp as the expected scale needs.
    if (texture_ && !texture_->placeholder() && step <= texturePixelsPerUnit_) return;
    if (r.packsFrames()) {
        texture_ = keptTexture(r, step, true);
        return;
    }
    // The size asked for is the whole sheet's: 512 units at a step of 1.5 make 768 pixels.
    texture_ = r.fittedTextureAhead(path_, table_.sheetContentWidth * step, table_.sheetContentHeight * step);
    texturePixelsPerUnit_ = texture_->placeholder() ? 1e300 : double(texture_->width()) / table_.sheetContentWidth;
}

// Does nothing for a sheet fitted to its drawing, whose texture size depends on a scale that is
// not known here.
void ImageSheet::loadAhead(Renderer& r) const {
    if (!texture_ && !fitsDrawing_) texture_ = r.textureAhead(path_);
}

SDL_Rect ImageSheet::sourceRect(int n, const Texture& tex) const {
    FrameRect f = frame(n);
    if (tex.placeholder()) return {0, 0, 4, 4};  // the whole checker
    // Without a content size, the texture's own pixels are the units.
    const SDL_Rect sheet{0, 0, table_.sheetContentWidth > 0 ? table_.sheetContentWidth : tex.width(),
                         table_.sheetContentHeight > 0 ? table_.sheetContentHeight : tex.height()};
    return Renderer::partTexels(sheet, tex.width(), tex.height(), {f.x, f.y, f.width, f.height});
}

// Tries the kept part first, then every frame packed, then a fitted texture of the whole sheet,
// and last the plain texture. Each path works out the needed resolution from m and the drawn size,
// so the same frame may cause a sharper texture when it is drawn larger.
void ImageSheet::drawFrame(Renderer& r, int n, double x, double y, double w, double h, const Affine& m,
                           Color tint, float alpha) const {
    FrameRect f = frame(n);
    if (keeps(n) && f.width > 0 && f.height > 0) {
        // The first frame drawn becomes the one that is kept. This happens before the culling
        // test, so a sprite off the screen settles its frame too, but makes no texture yet.
        if (kept_.kind == KeptFrames::Kind::firstDrawn && kept_.first == 0) {
            kept_.first = kept_.last = n;
            keptBox_ = framesBox(n, n);
            texture_.reset();
        }
        if (r.culled(x, y, w, h, m)) return;
        // Pixels per sheet unit along the more demanding axis. A frame 50 units wide, drawn 100
        // wide under a scale of 2, needs 2 * 100 / 50 = 4.
        const double need = std::max(std::hypot(m.a, m.b) * std::fabs(w) / f.width,
                                     std::hypot(m.c, m.d) * std::fabs(h) / f.height);
        drawKept(r, n, x, y, w, h, m, tint, alpha, need, keptStep_);
        return;
    }
    if (kept_.kind != KeptFrames::Kind::all) {
        // Drawn at a frame it does not keep (it animates): the whole sheet from now on.
        kept_ = {};
        // The texture has to go together with the box: sourceRect() measures against the whole
        // sheet, and a texture of one part would give it the wrong texels.
        keptBox_ = {};
        texture_.reset();
        texturePixelsPerUnit_ = 0;
    }
    if (fitsDrawing_ && table_.sheetContentWidth > 0 && table_.sheetContentHeight > 0 && f.width > 0 &&
        f.height > 0) {
        // Drawn pixels per content unit of the sheet, in the larger direction.
        double need = std::max(std::hypot(m.a, m.b) * std::fabs(w) / f.width,
                               std::hypot(m.c, m.d) * std::fabs(h) / f.height);
        if (r.packsFrames()) {
            // Every frame packed, cut from the texture a fitted sheet would have.
            if (r.culled(x, y, w, h, m)) return;
            drawKept(r, n, x, y, w, h, m, tint, alpha, need, 0);
            return;
        }
        if (texture_ && texture_->loading() && need <= texturePixelsPerUnit_) {
            if (r.culled(x, y, w, h, m)) return;
            r.finishLoading(*texture_);
            if (r.probing() && texture_->loading()) return;
        }
        // Remade only when it is missing, no longer valid or too coarse. A drawing that shrinks
        // keeps the sharper texture, so changing sizes do not remake it back and forth.
        if (!texture_ || !texture_->valid() || need > texturePixelsPerUnit_) {
            const double step = fittedUnitPixels(need);
            texture_ =
                r.fittedTexture(path_, table_.sheetContentWidth * step, table_.sheetContentHeight * step);
            texturePixelsPerUnit_ =
                texture_->placeholder() ? 1e300 : double(texture_->width()) / table_.sheetContentWidth;
        }
    }
    // Culling comes before the wait, so a drawing off the screen does not hold up the frame for
    // its image.
    if (texture_ && texture_->loading() && !fitsDrawing_) {
        if (r.culled(x, y, w, h, m)) return;
        r.finishLoading(*texture_);
    }
    TextureRef t = texture(r);
    if (!t) return;
    SDL_Rect src = sourceRect(n, *t);
    r.drawTexture(*t, &src, x, y, w, h, m, tint, alpha);
}

namespace {
// Weak pointers, so that the cache shares a sheet while something uses it but does not keep it
// alive.
std::unordered_map<std::string, std::weak_ptr<ImageSheet>> g_sheets;
std::unordered_set<std::string> g_loggedSheets;
}  // namespace

// Shares one sheet per imagePath, compared as written. The frame table is the file beside the
// image with the extension .json. A failure returns nullptr and is not cached, so the next call
// reads the file again, but it is logged once per path.
SheetRef newImageSheet(const std::string& imagePath) {
    if (auto it = g_sheets.find(imagePath); it != g_sheets.end())
        if (auto s = it->second.lock()) return s;
    std::filesystem::path png = resolveResourcePath(imagePath);
    std::filesystem::path json = png;
    json.replace_extension(".json");
    std::string why;
    auto table = FrameTable::load(json, &why);
    if (!table) {
        if (g_loggedSheets.insert(imagePath).second)
            log("image sheet without a frame table: " + imagePath + ": " + why);
        return nullptr;
    }
    auto sheet = std::make_shared<ImageSheet>(imagePath, std::move(*table));
    // Expired entries are swept only once the map has grown past 256, to spare small caches the
    // scan.
    if (g_sheets.size() > 256) std::erase_if(g_sheets, [](const auto& e) { return e.second.expired(); });
    g_sheets[imagePath] = sheet;
    return sheet;
}

// Makes a new sheet on each call and leaves the cache alone, since the given table may differ from
// the one beside the image.
SheetRef newImageSheet(const std::string& imagePath, FrameTable table) {
    return std::make_shared<ImageSheet>(imagePath, std::move(table));
}

// ---- sprites --------------------------------------------------------------------------------

Sprite::Sprite(SheetRef sheet, const std::vector<SequenceData>& sequences) : sheet_(std::move(sheet)) {
    // Without a sheet there are no frames, so every sequence is left out below.
    int frames = sheet_ ? sheet_->frameCount() : 0;
    for (const auto& sd : sequences) {
        std::optional<int> start;
        if (const int* n = std::get_if<int>(&sd.start)) start = *n;
        else if (sheet_) start = sheet_->getFrameIndex(std::get<std::string>(sd.start));
        if (!start || *start < 1 || *start > frames || sd.count < 1) {
            log("sprite sequence '" + sd.name + "' has no valid start, left out" +
                (sheet_ ? " (" + sheet_->path() + ")" : ""));
            continue;
        }
        Seq s;
        s.name = sd.name;
        s.start = *start;
        // Cut at the end of the sheet: a start of 8 and a count of 5 on 10 frames leave 3.
        s.count = std::min(sd.count, frames - *start + 1);
        // Without a time the sequence runs at 60 frames a second, so 30 frames take 500 ms.
        s.timeMs = sd.timeMs > 0 ? sd.timeMs : std::max<int64_t>(1, s.count * 1000 / 60);
        // A loopCount of 0 means that it loops forever; negative values are taken as that too.
        s.loopCount = std::max(0, sd.loopCount);
        seqs_.push_back(std::move(s));
    }
    if (!seqs_.empty()) seq_ = 0;
}

// A removed sprite was already taken off the live count in markRemoved().
Sprite::~Sprite() {
    if (clock_ && !removed()) --clock_->live;
}

// The base class call comes last because catchUp() and the live count both depend on removed()
// still being false.
void Sprite::markRemoved() {
    catchUp();  // it keeps the frame it had when it was removed
    if (clock_ && !removed()) --clock_->live;
    DisplayObject::markRemoved();
}

int64_t Sprite::nowMs() { return Engine::exists() ? Engine::get().timeMs() : 0; }

const Sprite::Seq* Sprite::current() const {
    return seq_ >= 0 ? &seqs_[static_cast<std::size_t>(seq_)] : nullptr;
}

// Rewinds to the first frame and stops, even when the sequence is already the current one; play()
// has to follow. Among equal names the first wins, and an unknown name changes nothing.
bool Sprite::setSequence(const std::string& name) {
    if (removed()) return false;
    for (std::size_t i = 0; i < seqs_.size(); ++i) {
        if (seqs_[i].name != name) continue;
        seq_ = static_cast<int>(i);
        frame0_ = 0;
        elapsed_ = 0;
        playing_ = false;
        ended_ = false;
        return true;
    }
    return false;
}

// Goes on from where pause() left it, or from the start once the sequence has ended. Setting
// lastTime_ to now keeps the time spent stopped out of elapsed_.
void Sprite::play() {
    if (removed() || !current() || playing_) return;
    if (ended_) {
        frame0_ = 0;
        elapsed_ = 0;
        ended_ = false;
    }
    playing_ = true;
    lastTime_ = nowMs();
    needsVisits();
}

// Counts the time up to now before stopping, so the sequence may reach its end here and call
// onEnded.
void Sprite::pause() {
    if (!playing_) return;
    advance(nowMs());
    playing_ = false;
}

// Leaves playing_ as it is. With 3 frames in 100 ms, frame 2 gives elapsed_ = (100 + 2) / 3 = 34,
// and 34 * 3 / 100 is 1, its zero-based index; 33 would still give 0.
void Sprite::setFrame(int n) {
    const Seq* s = current();
    if (removed() || !s) return;
    n = std::clamp(n, 1, s->count);
    // The first moment of frame n: the smallest elapsed with floor(elapsed·count/time) = n − 1.
    elapsed_ = ((n - 1) * s->timeMs + s->count - 1) / s->count;
    frame0_ = n - 1;
    ended_ = false;
    lastTime_ = nowMs();
    // The engine's time may be ahead of the animator's, and then even an endless loop needs visits
    // for a while.
    needsVisits();
}

// Brings a sprite that is not visited up to date first, so reading the frame is what moves it.
// Without a sequence it is the sheet's frame 1.
int Sprite::sheetFrame() const {
    catchUp();
    const Seq* s = current();
    return s ? s->start + frame0_ : 1;
}

const std::string& Sprite::sequence() const {
    static const std::string none;
    const Seq* s = current();
    return s ? s->name : none;
}

bool Sprite::hasSequence(const std::string& name) const {
    return std::any_of(seqs_.begin(), seqs_.end(), [&](const Seq& s) { return s.name == name; });
}

int Sprite::frameCountInSequence() const {
    const Seq* s = current();
    return s ? s->count : 0;
}

// With 4 frames in 400 ms and 2 loops, 500 ms give total = 5 and frame0_ = 1. At 800 ms total
// reaches 8 = 2 * 4, and the sprite stops on its last frame instead of wrapping to the first.
void Sprite::recompute() {
    const Seq* s = current();
    if (!s) return;
    int64_t total = elapsed_ * s->count / s->timeMs;  // frames shown since the start
    if (s->loopCount > 0 && total >= static_cast<int64_t>(s->loopCount) * s->count) {
        frame0_ = s->count - 1;
        playing_ = false;
        ended_ = true;
        return;
    }
    frame0_ = static_cast<int>(total % s->count);
}

// Advancing in every frame adds up the frames' times; the sum is the time from where it stood to
// the animator's, which is what one catch-up adds. Never back: a sprite whose time is ahead of the
// animator's is visited until the animator passes it.
void Sprite::catchUp() const {
    if (!playing_ || visited_ || !clock_ || removed()) return;
    const AnimationClock& c = *clock_;
    // During an update, sprites earlier in the order count as already advanced and later ones as
    // not yet, so an onEnded callback sees what a visit to each in turn would show. With before =
    // 100, now = 116 and order 5 being visited, order 3 reads 116 and order 8 reads 100.
    const int64_t t = order_ < c.visiting ? c.now : c.before;
    if (t <= lastTime_) return;
    elapsed_ += t - lastTime_;
    lastTime_ = t;
    // What recompute() gives for a sequence that loops forever, the only kind that is not visited.
    const Seq* s = current();
    frame0_ = static_cast<int>(elapsed_ * s->count / s->timeMs % s->count);
}

// Queues the sprite once for the animator's next update; visited_ guards against a second entry.
// An endless loop whose time is not ahead of the clock is left to catchUp().
void Sprite::needsVisits() {
    if (!clock_ || visited_ || !playing_ || removed() || !current()) return;
    if (current()->loopCount == 0 && lastTime_ <= clock_->now) return;
    visited_ = true;
    clock_->wantVisits.push_back(std::static_pointer_cast<Sprite>(shared_from_this()));
}

// A time before lastTime_ adds nothing but still becomes the new lastTime_, so the sprite holds
// its frame and goes on from there.
void Sprite::advance(int64_t now) {
    catchUp();
    if (!playing_ || removed() || !current()) return;
    elapsed_ += std::max<int64_t>(0, now - lastTime_);
    lastTime_ = now;
    recompute();
    needsVisits();
    // Runs once per ending, because a sprite that has ended is no longer playing and returns
    // above.
    if (ended_ && onEnded) {
        auto cb = onEnded;  // the callback may replace itself or remove the sprite
        cb(*this);
    }
}

double Sprite::width() const { return sheet_ ? sheet_->frame(sheetFrame()).width : 0; }

double Sprite::height() const { return sheet_ ? sheet_->frame(sheetFrame()).height : 0; }

// The anchor sits at the origin of m: with anchorX = 0.5, a frame 40 wide is drawn from -20. The
// size is the current frame's, so frames of different sizes each align by their anchor.
void Sprite::draw(Renderer& r, const Affine& m, float alphaMul) const {
    float a = alphaMul * alpha;
    if (a <= 0 || !sheet_) return;
    FrameRect f = sheet_->frame(sheetFrame());
    double w = f.width, h = f.height;
    sheet_->drawFrame(r, sheetFrame(), -anchorX * w, -anchorY * h, w, h, m, {1, 1, 1, 1}, a);
}

// Needs a running engine. The image is asked for before the sheet pointer is moved into the
// sprite.
SpriteRef newSprite(Group* parent, SheetRef sheet, const std::vector<SequenceData>& sequences) {
    Engine& e = Engine::get();
    if (sheet) sheet->loadAhead(e.renderer());
    auto s = std::make_shared<Sprite>(std::move(sheet), sequences);
    Group* p = parent ? parent : e.defaultParent();
    if (p) p->insert(s);
    e.sprites().add(s);
    return s;
}

// ---- the animator ---------------------------------------------------------------------------

SpriteAnimator::SpriteAnimator() : clock_(std::make_shared<AnimationClock>()) {}

// A sprite that already has a clock is ignored, which keeps its order and the live count right.
void SpriteAnimator::add(const SpriteRef& sprite) {
    if (!sprite || sprite->clock_) return;
    sprite->clock_ = clock_;
    sprite->order_ = nextOrder_++;
    if (!sprite->removed()) ++clock_->live;
    every_.push_back(sprite);
    // Sweeping only after the list has about doubled keeps the cost per sprite small: with 100
    // left after a sweep, the next comes at 264.
    if (every_.size() >= 2 * everyAtLastSweep_ + 64) {
        std::erase_if(every_, [](const std::weak_ptr<Sprite>& w) {
            auto s = w.lock();
            return !s || s->removed();
        });
        everyAtLastSweep_ = every_.size();
    }
    // The sprite may have started playing before it had a clock to ask for visits.
    sprite->needsVisits();
}

// Moves the clock to timeMs and advances the visited sprites in the order they were added.
// Callbacks run in the middle of it, so before, now and visiting must be set before the sprite
// they concern is advanced.
void SpriteAnimator::update(int64_t timeMs) {
    AnimationClock& c = *clock_;
    // This has to run while c.now still holds the old time, which catchUp() reads. Visited sprites
    // are left out because advance() sets them back itself.
    if (timeMs < c.now) {
        // The clock goes back: every sprite is brought to the old time, and then stands at the new
        // one, as advancing it to a time before its own does.
        for (const auto& w : every_)
            if (auto s = w.lock(); s && !s->visited_ && s->playing_ && !s->removed()) {
                s->catchUp();
                s->lastTime_ = timeMs;
            }
    }
    // The sprites that asked for visits since the last update join in their order.
    std::vector<std::weak_ptr<Sprite>> joining;
    joining.swap(c.wantVisits);
    for (auto& w : joining) {
        auto s = w.lock();
        if (!s) continue;
        // Keeps visits_ sorted by order, which the comparison in catchUp() depends on: 4 joins
        // between 2 and 7.
        auto at = std::upper_bound(visits_.begin(), visits_.end(), s->order_,
                                   [](uint64_t o, const Visit& v) { return o < v.order; });
        visits_.insert(at, {s->order_, std::move(w)});
    }
    c.before = c.now;
    c.now = timeMs;
    // Index loop: an ended callback may make sprites or ask for visits; they join next frame.
    const std::size_t n = visits_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (auto s = visits_[i].sprite.lock()) {
            c.visiting = visits_[i].order;
            s->advance(timeMs);
        }
    }
    // With no visit under way, every sprite counts as already advanced and reads c.now.
    c.visiting = UINT64_MAX;
    // Drops sprites that are gone, removed or stopped, and endless loops the clock has caught up
    // with. Clearing visited_ hands a loop back to catchUp() and lets the sprite ask for visits
    // again.
    std::erase_if(visits_, [&](const Visit& v) {
        auto s = v.sprite.lock();
        if (!s) return true;
        const bool keep = !s->removed() && s->playing_ && s->current() &&
                          (s->current()->loopCount > 0 || s->lastTime_ > c.now);
        if (!keep) s->visited_ = false;
        return !keep;
    });
}

}  // namespace engine
