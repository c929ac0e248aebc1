#include "engine/renderer.h"

#include <SDL_image.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <numbers>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/text.h"

namespace engine {

// Shared by every texture of one SDL renderer; gone when that renderer is destroyed, so textures
// made by it know not to touch SDL any more.
struct RenderContext {
    SDL_Renderer* renderer = nullptr;
    Renderer* owner = nullptr;  // sends the drawings it holds before a texture goes
};

namespace {

// Textures stay cached while they fit this budget; past it, unused ones are dropped.
constexpr std::size_t kCacheBudgetBytes = std::size_t{512} << 20;

// A blended copy's opaque inside is sent apart only when it covers this many pixels: below, the
// calls it adds cost more than the blending it saves.
constexpr double kInsideMinPixels = 4096;

// What one more piece sent costs, in blended pixels drawn, and what an opaque pixel costs beside a
// blended one: a picture is sent by its regions only when that is cheaper than blending it whole.
constexpr double kPiecePixels = 1024;
constexpr double kOpaquePixelCost = 0.5;

Uint8 to8(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

SDL_Color toSDL(Color c, float alpha) { return {to8(c.r), to8(c.g), to8(c.b), to8(c.a * alpha)}; }

bool nearZero(double v) { return std::fabs(v) < 1e-9; }

// The surface as PNG into memory, then into the file through the checked output write: a full
// device or a refused path is a failure, not an empty file and a "done".
bool writePng(SDL_Surface* surface, const std::filesystem::path& file, std::string* why) {
    std::string png;
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        if (why) *why = SDL_GetError();
        return false;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &png;
    rw->size = [](SDL_RWops* c) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(c->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* c, Sint64, int) -> Sint64 {  // at the end, where it writes
        return static_cast<Sint64>(static_cast<std::string*>(c->hidden.unknown.data1)->size());
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* c, const void* p, size_t size, size_t n) -> size_t {
        static_cast<std::string*>(c->hidden.unknown.data1)->append(static_cast<const char*>(p), size * n);
        return n;
    };
    rw->close = [](SDL_RWops*) -> int { return 0; };  // freed below
    const bool encoded = IMG_SavePNG_RW(surface, rw, 0) == 0;
    SDL_FreeRW(rw);
    if (!encoded || png.empty()) {
        if (why) *why = std::string("cannot make a PNG: ") + SDL_GetError();
        return false;
    }
    std::string reason;
    if (files::writeOutputFile(file, png, reason) == files::OutputStatus::written) return true;
    if (why) *why = reason;
    return false;
}

}  // namespace

std::filesystem::path resolveResourcePath(const std::string& path) {
    std::filesystem::path p(path);
    if (p.is_absolute()) return p;
    return files::resource(path);
}

// ---- Texture --------------------------------------------------------------------------------

Texture::~Texture() {
    if (!tex_ || !owns_) return;
    if (auto ctx = ctx_.lock()) {
        if (ctx->owner) ctx->owner->sendHeld();  // a held drawing may still use it
        SDL_DestroyTexture(tex_);
    }
}

SDL_Texture* Texture::sdl() const { return ctx_.expired() ? nullptr : tex_; }

// ---- Renderer -------------------------------------------------------------------------------

Renderer::Renderer(Engine& engine, const Engine::Options& options)
    : engine_(engine), headless_(options.headless), loader_(std::make_unique<PictureLoader>()) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        log(std::string("renderer: video init failed: ") + SDL_GetError());
    IMG_Init(IMG_INIT_PNG);
    text::initFonts();

    const ScreenMetrics& m = engine_.screen();
    if (!headless_) {
        SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
        window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options.windowWidth, options.windowHeight,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (window_) {
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
            if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!renderer_) {
            log(std::string("renderer: no window, drawing offscreen: ") + SDL_GetError());
            if (window_) SDL_DestroyWindow(window_);
            window_ = nullptr;
            headless_ = true;
        } else {
            ctx_ = std::make_shared<RenderContext>(RenderContext{renderer_, this});
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            SDL_GetRendererOutputSize(renderer_, &outW_, &outH_);
            SDL_RendererInfo info{};
            softwareRenderer_ = SDL_GetRendererInfo(renderer_, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) ||
                                std::string(info.name ? info.name : "") == "software";
        }
    }
    if (headless_) createHeadless(m.pixelWidth, m.pixelHeight);
}

Renderer::~Renderer() {
    loader_.reset();  // the worker stops first
    cache_.clear();
    destroyRenderer();
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    text::closeFonts();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Renderer::createHeadless(int w, int h) {
    destroyRenderer();
    surface_ =
        SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
        log(std::string("renderer: no offscreen surface: ") + SDL_GetError());
        return;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        log(std::string("renderer: no software renderer: ") + SDL_GetError());
        return;
    }
    ctx_ = std::make_shared<RenderContext>(RenderContext{renderer_, this});
    softwareRenderer_ = true;
    ++generation_;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    outW_ = surface_->w;
    outH_ = surface_->h;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderFlush(renderer_);
}

void Renderer::destroyRenderer() {
    // Textures die with their renderer; the context going away tells every handle so.
    ctx_.reset();
    held_.clear();
    wanted_.clear();
    checker_ = nullptr;
    cacheBytes_ = 0;
    cache_.clear();
    if (loader_) loader_->dropAll();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = nullptr;
}

void Renderer::ensureTarget() {
    const WindowView& v = engine_.view();
    if (headless_) {
        if (!surface_ || surface_->w != v.pixelWidth || surface_->h != v.pixelHeight)
            createHeadless(v.pixelWidth, v.pixelHeight);
    } else if (renderer_) {
        SDL_GetRendererOutputSize(renderer_, &outW_, &outH_);
    }
}

Affine Renderer::contentToPixels() const { return {scale_, 0, 0, scale_, offX_, offY_}; }

void Renderer::render(Group& stage) {
    ensureTarget();
    if (!renderer_) return;
    probed_ = false;
    for (;;) {
        drawStage(stage);
        if (!probing_) break;
        // The frame needed pictures still being decoded: they are all made now, side by side,
        // and the frame drawn again with them.
        probing_ = false;
        probed_ = true;
        held_.clear();
        finishWanted();
    }
    sendHeld();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderFlush(renderer_);
}

void Renderer::drawStage(Group& stage) {
    stats_ = {};
    if (record_) record_->clear();
    clipStack_.clear();
    clips_.clear();
    clip_ = -1;
    sentClip_ = -1;
    sentClipSet_ = false;
    verts_.clear();
    indices_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);

    const WindowView& v = engine_.view();
    // Window coordinates to drawable pixels (1 unless the screen is high-DPI).
    double k = v.pixelWidth > 0 ? static_cast<double>(outW_) / v.pixelWidth : 1.0;
    scale_ = v.scale * k;
    offX_ = v.pictureX * k - v.left * scale_;
    offY_ = v.pictureY * k - v.top * scale_;
    // A window resized since the start shows the picture with bands beside it: nothing is drawn
    // into them, as nothing there takes a touch.
    const SDL_Rect picture{static_cast<int>(std::lround(v.pictureX * k)),
                           static_cast<int>(std::lround(v.pictureY * k)),
                           static_cast<int>(std::lround(v.pictureWidth * k)),
                           static_cast<int>(std::lround(v.pictureHeight * k))};
    if (picture.x > 0 || picture.y > 0 || picture.x + picture.w < outW_ || picture.y + picture.h < outH_) {
        clipStack_.push_back(picture);
        applyClip();
    }
    drawing_ = true;
    stage.draw(*this, contentToPixels() * stage.localTransform(), 1.0f);
    drawing_ = false;
}

void Renderer::finishWanted() {
    std::vector<TextureRef> wanted;
    wanted.swap(wanted_);
    std::vector<std::string> keys;
    keys.reserve(wanted.size());
    for (const TextureRef& t : wanted) keys.push_back(t->key_);
    // The workers take them from the front of their queue; this thread decodes from the back
    // those still queued, then takes the rest as they come.
    loader_->hurry(keys);
    for (auto it = wanted.rbegin(); it != wanted.rend(); ++it)
        if ((*it)->loading_ && loader_->queued((*it)->key_)) finishLoading(**it);
    for (const TextureRef& t : wanted)
        if (t->loading_) finishLoading(*t);
}

void Renderer::present() {
    if (!headless_ && renderer_) SDL_RenderPresent(renderer_);
}

bool Renderer::savePNG(const std::filesystem::path& file, std::string* why) {
    if (why) *why = "nothing drawn";
    if (!renderer_) return false;
    if (headless_) return surface_ && writePng(surface_, file, why);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, outW_, outH_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) == 0 &&
              writePng(s, file, why);
    SDL_FreeSurface(s);
    return ok;
}

Color Renderer::pixelAt(int px, int py) const {
    if (!renderer_ || px < 0 || py < 0 || px >= outW_ || py >= outH_) return {0, 0, 0, 1};
    Uint32 value = 0;
    if (headless_) {
        if (!surface_) return {0, 0, 0, 1};
        const auto* row = static_cast<const Uint8*>(surface_->pixels) + py * surface_->pitch;
        value = reinterpret_cast<const Uint32*>(row)[px];
    } else {
        SDL_Rect r{px, py, 1, 1};
        SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_ARGB8888, &value, 4);
    }
    return {((value >> 16) & 0xff) / 255.0f, ((value >> 8) & 0xff) / 255.0f, (value & 0xff) / 255.0f,
            ((value >> 24) & 0xff) / 255.0f};
}

Color Renderer::pixelAtContent(double x, double y) const {
    Vec2 p = contentToPixels().apply({x, y});
    return pixelAt(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y)));
}

// ---- textures -------------------------------------------------------------------------------

TextureRef Renderer::placeholderFor(const std::string& path, int w, int h) {
    if (!checker_ && renderer_) {
        // A 4 × 4 magenta and dark grey checker, stretched without smoothing.
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
        if (s) {
            for (int y = 0; y < 4; ++y)
                for (int x = 0; x < 4; ++x)
                    reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch)[x] =
                        ((x + y) % 2) ? 0xff202020u : 0xffff00ffu;
            checker_ = SDL_CreateTextureFromSurface(renderer_, s);
            SDL_FreeSurface(s);
            if (checker_) SDL_SetTextureScaleMode(checker_, SDL_ScaleModeNearest);
        }
    }
    auto t = TextureRef(new Texture());
    t->ctx_ = ctx_;
    t->tex_ = checker_;
    t->owns_ = false;  // the checker belongs to the renderer
    t->placeholder_ = true;
    t->opaque_ = true;
    t->visible_ = {0, 0, 4, 4};
    t->width_ = w;
    t->height_ = h;
    t->path_ = path;
    return t;
}

TextureRef Renderer::textureFromSurface(SDL_Surface* surface, bool linear) {
    if (!renderer_ || !surface) return nullptr;
    // Every texture is kept in the format of the offscreen frame, so that the software renderer
    // copies opaque ones straight across, and its opacity is read once here.
    SDL_Surface* converted = nullptr;
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        if (!converted) return nullptr;
    }
    SDL_Surface* argb = converted ? converted : surface;
    const bool opaque = surfaceIsOpaque(argb);
    const SDL_Rect visible = surfaceVisibleRect(argb);
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, argb);
    if (converted) SDL_FreeSurface(converted);
    if (!tex) return nullptr;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    auto t = TextureRef(new Texture());
    t->ctx_ = ctx_;
    t->tex_ = tex;
    t->linear_ = linear;
    t->width_ = surface->w;
    t->height_ = surface->h;
    t->opaque_ = opaque;
    t->visible_ = visible;
    return t;
}

std::optional<std::pair<int, int>> Renderer::fileSize(const std::string& path) {
    if (auto known = fileSizes_.find(path); known != fileSizes_.end()) return known->second;
    auto size = pictureFileSize(resolveResourcePath(path));
    if (size) fileSizes_[path] = *size;
    return size;
}

std::optional<Renderer::Fit> Renderer::fitFor(const std::string& path, double maxW, double maxH) {
    auto size = fileSize(path);
    if (!size) return std::nullopt;
    const auto [fileW, fileH] = *size;
    if (maxW <= 0 || maxH <= 0) return Fit{path, fileW, fileH, true};
    const double k = std::min({1.0, maxW / fileW, maxH / fileH});
    const int w = std::max(1, static_cast<int>(std::ceil(fileW * k)));
    const int h = std::max(1, static_cast<int>(std::ceil(fileH * k)));
    if (w >= fileW || h >= fileH) return Fit{path, fileW, fileH, true};
    return shrunkFit(path, w, h);
}

Renderer::Fit Renderer::shrunkFit(const std::string& path, int w, int h) {
    return Fit{path + "@" + std::to_string(w) + "x" + std::to_string(h), w, h, false};
}

std::optional<Renderer::Fit> Renderer::sizedFor(const std::string& path, double w, double h) {
    auto size = fileSize(path);
    if (!size) return std::nullopt;
    const auto [fileW, fileH] = *size;
    const int fw = w > 0 ? std::clamp(static_cast<int>(std::ceil(w)), 1, fileW) : fileW;
    const int fh = h > 0 ? std::clamp(static_cast<int>(std::ceil(h)), 1, fileH) : fileH;
    if (fw >= fileW && fh >= fileH) return Fit{path, fileW, fileH, true};
    return shrunkFit(path, fw, fh);
}

Renderer::Fit Renderer::regionFit(const std::string& path, SDL_Rect region, int w, int h) {
    Fit fit{path + "#" + std::to_string(region.x) + "," + std::to_string(region.y) + "," + std::to_string(region.w) +
                "x" + std::to_string(region.h) + "@" + std::to_string(w) + "x" + std::to_string(h),
            w, h, false, region};
    return fit;
}

std::optional<Renderer::Fit> Renderer::frameFitFor(const std::string& path, int contentW, int contentH, SDL_Rect box,
                                                   double step) {
    auto size = fileSize(path);
    if (!size || contentW <= 0 || contentH <= 0 || box.w <= 0 || box.h <= 0 || step <= 0) return std::nullopt;
    const auto [fileW, fileH] = *size;
    const double sx = double(fileW) / contentW, sy = double(fileH) / contentH;
    // The frame's pixels in the file, rounded as ImageSheet::sourceRect rounds them.
    const int x0 = std::clamp(static_cast<int>(std::lround(box.x * sx)), 0, fileW - 1);
    const int y0 = std::clamp(static_cast<int>(std::lround(box.y * sy)), 0, fileH - 1);
    const int x1 = std::clamp(static_cast<int>(std::lround((box.x + box.w) * sx)), x0 + 1, fileW);
    const int y1 = std::clamp(static_cast<int>(std::lround((box.y + box.h) * sy)), y0 + 1, fileH);
    const SDL_Rect region{x0, y0, x1 - x0, y1 - y0};
    const double k = std::min(1.0, step / std::max(sx, sy));
    const int w = std::clamp(static_cast<int>(std::ceil(region.w * k)), 1, region.w);
    const int h = std::clamp(static_cast<int>(std::ceil(region.h * k)), 1, region.h);
    return regionFit(path, region, w, h);
}

SDL_Rect Renderer::partTexels(SDL_Rect box, int partW, int partH, SDL_Rect frame) {
    if (box.w <= 0 || box.h <= 0) return {};
    const double sx = double(partW) / box.w, sy = double(partH) / box.h;
    const int x0 = static_cast<int>(std::lround((frame.x - box.x) * sx));
    const int y0 = static_cast<int>(std::lround((frame.y - box.y) * sy));
    const int x1 = static_cast<int>(std::lround((frame.x + frame.w - box.x) * sx));
    const int y1 = static_cast<int>(std::lround((frame.y + frame.h - box.y) * sy));
    return {x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
}

Renderer::Fit Renderer::packedFit(Fit fit, std::vector<SDL_Rect> frames) {
    // The frames named by their count and a hash of their rectangles, so that the key stays short.
    std::string rects;
    for (const SDL_Rect& f : frames)
        rects += std::to_string(f.x) + "," + std::to_string(f.y) + "," + std::to_string(f.w) + "x" +
                 std::to_string(f.h) + ";";
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(std::hash<std::string>{}(rects)));
    fit.key += " packed " + std::to_string(frames.size()) + " frames " + hash;
    fit.frames = std::move(frames);
    return fit;
}

std::optional<Renderer::Fit> Renderer::packedFitFor(const std::string& path, int contentW, int contentH,
                                                    SDL_Rect box, const std::vector<SDL_Rect>& frames,
                                                    double step) {
    auto fit = frameFitFor(path, contentW, contentH, box, step);
    if (!fit || frames.empty() || !packsFrames()) return fit;
    std::vector<SDL_Rect> texels;
    texels.reserve(frames.size());
    for (const SDL_Rect& f : frames)
        texels.push_back(f.w > 0 && f.h > 0 ? partTexels(box, fit->w, fit->h, f) : SDL_Rect{});
    return packedFit(*fit, std::move(texels));
}

DecodedPicture Renderer::decodeFit(const std::string& path, const Fit& fit) {
    const int w = fit.own ? 0 : fit.w, h = fit.own ? 0 : fit.h;
    if (!fit.frames.empty())
        return decodePackedFrames(resolveResourcePath(path), w, h, fit.region, fit.frames);
    return decodePicture(resolveResourcePath(path), w, h, fit.region);
}

void Renderer::keepFit(Texture& t, const Fit& fit) {
    t.region_ = fit.region;
    t.packedAsked_ = fit.frames;
    t.packedPartW_ = fit.frames.empty() ? 0 : fit.w;
    t.packedPartH_ = fit.frames.empty() ? 0 : fit.h;
}

bool Renderer::PictureAsk::operator==(const PictureAsk& o) const {
    return path == o.path && w == o.w && h == o.h && regionX == o.regionX && regionY == o.regionY &&
           regionW == o.regionW && regionH == o.regionH &&
           std::equal(frames.begin(), frames.end(), o.frames.begin(), o.frames.end(),
                      [](const SDL_Rect& a, const SDL_Rect& b) { return SDL_RectEquals(&a, &b); });
}

bool Renderer::fill(Texture& t, DecodedPicture p) {
    SDL_Texture* tex = (p.surface && renderer_) ? SDL_CreateTextureFromSurface(renderer_, p.surface) : nullptr;
    if (tex) {
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
        t.linear_ = true;  // smoothed when scaled; sampled unsmoothed where drawn pixel for pixel
        // Packed frames take the room they need, known once they are cut: the cache counts that.
        const std::size_t before = static_cast<std::size_t>(t.width_) * t.height_ * 4;
        t.width_ = p.surface->w;
        t.height_ = p.surface->h;
        if (auto it = cache_.find(t.key_); it != cache_.end() && it->second.get() == &t)
            cacheBytes_ = cacheBytes_ - std::min(cacheBytes_, before) +
                          static_cast<std::size_t>(t.width_) * t.height_ * 4;
        t.packedFrames_ = std::move(p.packedFrames);
        t.opaque_ = p.opaque;
        t.visible_ = p.visible;
        t.inside_ = p.inside;
        t.regions_ = std::move(p.regions);
    }
    if (p.surface) SDL_FreeSurface(p.surface);
    t.ctx_ = ctx_;
    t.loading_ = false;
    if (tex) {
        t.tex_ = tex;
        t.owns_ = true;
        return true;
    }
    if (loggedMissing_.insert(t.path_).second)
        log("image missing or unreadable, drawing a placeholder: " + t.path_);
    TextureRef checker = placeholderFor(t.path_, 0, 0);
    t.tex_ = checker->tex_;
    t.owns_ = false;
    t.placeholder_ = true;
    t.opaque_ = true;
    t.visible_ = {0, 0, 4, 4};
    t.inside_ = {};
    t.regions_.clear();
    return false;
}

TextureRef Renderer::cacheDecoded(const std::string& key, const std::string& path, DecodedPicture p) {
    auto t = TextureRef(new Texture());
    t->path_ = path;
    t->key_ = key;
    return cacheDecoded(t, std::move(p));
}

TextureRef Renderer::cacheDecoded(const TextureRef& t, DecodedPicture p) {
    const std::string key = t->key_;
    if (!fill(*t, std::move(p))) return t;  // not cached: a file may appear later
    if (key == t->path_) fileSizes_[key] = {t->width_, t->height_};
    std::size_t bytes = static_cast<std::size_t>(t->width_) * t->height_ * 4;
    if (cacheBytes_ + bytes > kCacheBudgetBytes) purgeUnusedTextures();
    cacheBytes_ += bytes;
    cache_[key] = t;
    return t;
}

void Renderer::noteAsked(const Fit& fit, const std::string& path) {
    if (!asked_) return;
    PictureAsk a{path, fit.own ? 0 : fit.w, fit.own ? 0 : fit.h, fit.region.x, fit.region.y, fit.region.w,
                 fit.region.h, fit.frames};
    if (std::find(asked_->begin(), asked_->end(), a) == asked_->end()) asked_->push_back(std::move(a));
}

TextureRef Renderer::pictureAhead(const PictureAsk& picture) {
    ensureTarget();
    auto size = fileSize(picture.path);
    if (!size || !renderer_) return texture(picture.path);
    Fit fit{picture.path, size->first, size->second, true};
    if (picture.regionW > 0 && picture.regionH > 0 && picture.w > 0 && picture.h > 0) {
        fit = regionFit(picture.path, {picture.regionX, picture.regionY, picture.regionW, picture.regionH}, picture.w,
                        picture.h);
        if (!picture.frames.empty()) fit = packedFit(fit, picture.frames);
    } else if (picture.w > 0 && picture.h > 0 && (picture.w < size->first || picture.h < size->second))
        fit = shrunkFit(picture.path, picture.w, picture.h);
    return ahead(picture.path, fit);
}

TextureRef Renderer::texture(const std::string& path) {
    ensureTarget();
    if (asked_) noteAsked(Fit{path, 0, 0, true}, path);
    if (auto it = cache_.find(path); it != cache_.end()) {
        TextureRef t = it->second;
        if (t->loading_) finishLoading(*t);
        if (t->valid() || (probing_ && t->loading_)) return t;
    }
    if (auto p = loader_->take(path)) return cacheDecoded(path, path, *p);
    return cacheDecoded(path, path, decodePicture(resolveResourcePath(path), 0, 0));
}

TextureRef Renderer::fittedTexture(const std::string& path, double maxW, double maxH) {
    ensureTarget();
    auto fit = fitFor(path, maxW, maxH);
    if (!fit) return texture(path);  // the placeholder, logged
    if (fit->own) return texture(path);
    if (TextureRef t = madeNow(path, *fit)) return t;
    return texture(path);  // could not shrink it: the full picture still draws
}

TextureRef Renderer::sizedTexture(const std::string& path, double w, double h) {
    ensureTarget();
    auto fit = sizedFor(path, w, h);
    if (!fit || fit->own) return texture(path);
    if (TextureRef t = madeNow(path, *fit)) return t;
    return texture(path);
}

TextureRef Renderer::madeNow(const std::string& path, const Fit& fit) {
    noteAsked(fit, path);
    if (auto it = cache_.find(fit.key); it != cache_.end()) {
        TextureRef t = it->second;
        if (t->loading_) finishLoading(*t);
        if (t->valid() || (probing_ && t->loading_)) return t;
    }
    DecodedPicture p;
    if (auto got = loader_->take(fit.key)) p = *got;
    else p = decodeFit(path, fit);
    if (!p.surface) return nullptr;
    // What the texture keeps of its fit is set before its pixels, which a packed picture has room for.
    auto t = TextureRef(new Texture());
    t->path_ = path;
    t->key_ = fit.key;
    keepFit(*t, fit);
    return cacheDecoded(t, std::move(p));
}

TextureRef Renderer::ahead(const std::string& path, const Fit& fit) {
    noteAsked(fit, path);
    if (auto it = cache_.find(fit.key); it != cache_.end() && (it->second->loading_ || it->second->valid()))
        return it->second;
    auto t = TextureRef(new Texture());
    t->ctx_ = ctx_;
    t->path_ = path;
    t->key_ = fit.key;
    keepFit(*t, fit);
    t->width_ = fit.w;
    t->height_ = fit.h;
    t->loading_ = true;
    std::size_t bytes = static_cast<std::size_t>(fit.w) * fit.h * 4;
    if (cacheBytes_ + bytes > kCacheBudgetBytes) purgeUnusedTextures();
    cacheBytes_ += bytes;
    cache_[fit.key] = t;
    loader_->request(fit.key, resolveResourcePath(path), fit.own ? 0 : fit.w, fit.own ? 0 : fit.h, fit.region,
                     fit.frames);
    return t;
}

TextureRef Renderer::textureAhead(const std::string& path) {
    ensureTarget();
    auto fit = fitFor(path, 0, 0);
    if (!fit || !renderer_) return texture(path);  // the placeholder, logged
    return ahead(path, *fit);
}

TextureRef Renderer::fittedTextureAhead(const std::string& path, double maxW, double maxH) {
    ensureTarget();
    auto fit = fitFor(path, maxW, maxH);
    if (!fit || !renderer_) return texture(path);
    return ahead(path, *fit);
}

TextureRef Renderer::sizedTextureAhead(const std::string& path, double w, double h) {
    ensureTarget();
    auto fit = sizedFor(path, w, h);
    if (!fit || !renderer_) return texture(path);
    return ahead(path, *fit);
}

TextureRef Renderer::sheetFrameTexture(const std::string& path, int contentW, int contentH, SDL_Rect box,
                                       double step) {
    ensureTarget();
    auto fit = frameFitFor(path, contentW, contentH, box, step);
    if (!fit) return texture(path);  // the placeholder, logged
    if (TextureRef t = madeNow(path, *fit)) return t;
    return texture(path);
}

TextureRef Renderer::sheetFrameTextureAhead(const std::string& path, int contentW, int contentH, SDL_Rect box,
                                            double step) {
    ensureTarget();
    auto fit = frameFitFor(path, contentW, contentH, box, step);
    if (!fit || !renderer_) return texture(path);
    return ahead(path, *fit);
}

TextureRef Renderer::packedFramesTexture(const std::string& path, int contentW, int contentH, SDL_Rect box,
                                         const std::vector<SDL_Rect>& frames, double step) {
    ensureTarget();
    auto fit = packedFitFor(path, contentW, contentH, box, frames, step);
    if (!fit) return texture(path);  // the placeholder, logged
    if (TextureRef t = madeNow(path, *fit)) return t;
    return texture(path);
}

TextureRef Renderer::packedFramesTextureAhead(const std::string& path, int contentW, int contentH,
                                              SDL_Rect box, const std::vector<SDL_Rect>& frames,
                                              double step) {
    ensureTarget();
    auto fit = packedFitFor(path, contentW, contentH, box, frames, step);
    if (!fit || !renderer_) return texture(path);
    return ahead(path, *fit);
}

void Renderer::finishLoading(Texture& t) {
    if (!t.loading_) return;
    if (t.ctx_.expired() || t.ctx_.lock() != ctx_) {
        t.loading_ = false;  // made for a renderer that is gone: its holder asks again
        return;
    }
    // Drawing a frame, the first picture that would be waited for turns the rest of the frame
    // into a look at what else it needs (nothing more is waited for), once a frame.
    if (drawing_ && !probed_ && (probing_ || loader_->waiting(t.key_))) {
        auto it = cache_.find(t.key_);
        if (it != cache_.end() && it->second.get() == &t) {
            probing_ = true;
            if (std::find(wanted_.begin(), wanted_.end(), it->second) == wanted_.end()) wanted_.push_back(it->second);
            return;
        }
    }
    DecodedPicture p;
    if (auto got = loader_->take(t.key_)) p = *got;
    else {
        Fit fit{t.key_, t.width_, t.height_, t.key_ == t.path_, t.region_, t.packedAsked_};
        if (!t.packedAsked_.empty()) fit.w = t.packedPartW_, fit.h = t.packedPartH_;
        p = decodeFit(t.path_, fit);
    }
    if (!fill(t, std::move(p))) {
        if (auto it = cache_.find(t.key_); it != cache_.end() && it->second.get() == &t) {
            cacheBytes_ -= std::min(cacheBytes_, static_cast<std::size_t>(t.width_) * t.height_ * 4);
            cache_.erase(it);
        }
    }
}

void Renderer::finishReadyTextures(double budgetMs) {
    const uint64_t start = SDL_GetPerformanceCounter();
    const double ticks = budgetMs * static_cast<double>(SDL_GetPerformanceFrequency()) / 1000.0;
    bool freed = false;  // a decoded picture was let go here
    while (static_cast<double>(SDL_GetPerformanceCounter() - start) < ticks) {
        auto ready = loader_->takeReady();
        if (!ready) {
#if defined(__GLIBC__)
            // The decoded copies of a screen's pictures, let go as their textures were made, go
            // back to the system once the last is made, not at the next scene change: else they
            // weigh beside the textures for the rest of the screen.
            if (freed && loader_->pending() == 0) malloc_trim(0);
#endif
            return;
        }
        freed = true;
        auto it = cache_.find(ready->first);
        if (it == cache_.end() || !it->second->loading_) {
            if (ready->second.surface) SDL_FreeSurface(ready->second.surface);
            continue;
        }
        TextureRef t = it->second;
        if (!fill(*t, std::move(ready->second))) {
            cacheBytes_ -= std::min(cacheBytes_, static_cast<std::size_t>(t->width_) * t->height_ * 4);
            cache_.erase(it);
        }
    }
}

std::size_t Renderer::picturesPending() const { return loader_->pending(); }

double Renderer::nextPixelScale() const {
    const ScreenMetrics& m = engine_.screen();
    int outW = outW_;
    if (!headless_ && renderer_) SDL_GetRendererOutputSize(renderer_, &outW, nullptr);
    const double k = m.pixelWidth > 0 && outW > 0 ? static_cast<double>(outW) / m.pixelWidth : 1.0;
    return m.scale * k;
}

std::optional<std::pair<int, int>> Renderer::imageSize(const std::string& path) {
    if (auto it = cache_.find(path); it != cache_.end() && !it->second->placeholder())
        return std::pair{it->second->width(), it->second->height()};
    return fileSize(path);
}

std::vector<Renderer::CachedPicture> Renderer::cachedPictures() const {
    std::vector<CachedPicture> out;
    out.reserve(cache_.size());
    for (const auto& [key, t] : cache_) out.push_back({key, t->width_, t->height_, t->loading_, t.use_count() - 1});
    return out;
}

std::size_t Renderer::decodedWaitingBytes() const { return loader_->readyBytes(); }

void Renderer::purgeUnusedTextures() {
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (it->second.use_count() == 1) {
            if (it->second->loading_) loader_->drop(it->first);
            cacheBytes_ -=
                std::min(cacheBytes_, static_cast<std::size_t>(it->second->width_) * it->second->height_ * 4);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

// ---- what later opaque drawings hide --------------------------------------------------------

namespace {

// Where the shared edges of pieces may lie: a GL rasteriser draws a pixel whose centre is inside,
// and two pieces meeting at an edge a rounding away from a centre could both miss it or both take
// it. Edges this far from every centre are safe.
constexpr double kEdgeMargin = 1.0 / 64;

bool offCentres(double e) { return std::fabs(e - std::floor(e) - 0.5) >= kEdgeMargin; }

// One axis of a layer's grid: cell i spans edge(i) to edge(i + 1).
struct Axis {
    double start = 0, end = 0, origin = 0, step = 1;
    int count = 1;
    double edge(int i) const { return i <= 0 ? start : i >= count ? end : origin + i * step; }
    // The first edge at or after v, and the last at or before it, among edges lo..hi.
    int firstFrom(double v, int lo, int hi) const {
        int i = static_cast<int>(std::clamp(std::ceil((v - origin) / step), double(lo), double(hi)));
        while (i > lo && edge(i - 1) >= v) --i;
        while (i < hi && edge(i) < v) ++i;
        return edge(i) >= v ? i : hi + 1;
    }
    int lastUpTo(double v, int lo, int hi) const {
        int i = static_cast<int>(std::clamp(std::floor((v - origin) / step), double(lo), double(hi)));
        while (i < hi && edge(i + 1) <= v) ++i;
        while (i > lo && edge(i) > v) --i;
        return edge(i) <= v ? i : lo - 1;
    }
};

Axis axisOf(float pos, float size, int texels) {
    const double start = pos, end = static_cast<float>(pos + size);  // as SDL adds them
    if (texels > 0) return {start, end, start, (end - start) / texels, texels};
    const double origin = std::floor(start);
    return {start, end, origin, 1.0, static_cast<int>(std::clamp(std::ceil(end) - origin, 1.0, 1e8))};
}

// The strips of cells of part around hole (a part of it): at most 4.
void stripsAround(const SDL_Rect& p, const SDL_Rect& h, std::vector<SDL_Rect>& out) {
    if (h.y > p.y) out.push_back({p.x, p.y, p.w, h.y - p.y});
    if (h.y + h.h < p.y + p.h) out.push_back({p.x, h.y + h.h, p.w, p.y + p.h - h.y - h.h});
    if (h.x > p.x) out.push_back({p.x, h.y, h.x - p.x, h.h});
    if (h.x + h.w < p.x + p.w) out.push_back({h.x + h.w, h.y, p.x + p.w - h.x - h.w, h.h});
}

// Two drawn pieces of a picture that meet at an edge through a pixel centre could both miss that
// pixel or both take it: such an edge is moved a texel either way, for every piece on it (the
// regions' margins allow that), to lie off the centres. False when one cannot be.
bool keepSharedEdgesOffCentres(std::vector<SDL_Rect>& pieces, const Axis& ax, const Axis& ay) {
    for (const bool across : {true, false}) {
        const Axis& a = across ? ax : ay;
        int SDL_Rect::*lo = across ? &SDL_Rect::x : &SDL_Rect::y;
        int SDL_Rect::*len = across ? &SDL_Rect::w : &SDL_Rect::h;
        int SDL_Rect::*sideLo = across ? &SDL_Rect::y : &SDL_Rect::x;
        int SDL_Rect::*sideLen = across ? &SDL_Rect::h : &SDL_Rect::w;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const SDL_Rect mine = pieces[i];
            const int e = mine.*lo + mine.*len;
            if (offCentres(a.edge(e))) continue;
            // Shared: another piece begins at e beside it.
            const bool shared = std::any_of(pieces.begin(), pieces.end(), [&](const SDL_Rect& o) {
                return o.*lo == e && o.*sideLo < mine.*sideLo + mine.*sideLen && mine.*sideLo < o.*sideLo + o.*sideLen;
            });
            if (!shared) continue;
            bool moved = false;
            for (const int d : {1, -1}) {
                if (!offCentres(a.edge(e + d))) continue;
                const bool keeps = std::all_of(pieces.begin(), pieces.end(), [&](const SDL_Rect& o) {
                    return (o.*lo != e || o.*len - d > 0) && (o.*lo + o.*len != e || o.*len + d > 0);
                });
                if (!keeps) continue;
                for (SDL_Rect& o : pieces) {
                    if (o.*lo == e) o.*lo += d, o.*len -= d;
                    else if (o.*lo + o.*len == e) o.*len += d;
                }
                moved = true;
                break;
            }
            if (!moved) return false;
        }
    }
    return true;
}

// The cells of part lying wholly in the pixels of cover, with their edges where pieces may share
// them (exact: any edge of the grid, which lies on whole pixels); w 0 when that gains less than
// minGain pixels.
SDL_Rect holeIn(const Axis& ax, const Axis& ay, const SDL_Rect& part, const SDL_Rect& cover, bool exact,
                double minGain) {
    int i0 = ax.firstFrom(cover.x, part.x, part.x + part.w), i1 = ax.lastUpTo(cover.x + cover.w, part.x, part.x + part.w);
    int j0 = ay.firstFrom(cover.y, part.y, part.y + part.h), j1 = ay.lastUpTo(cover.y + cover.h, part.y, part.y + part.h);
    if (i1 <= i0 || j1 <= j0) return {};
    // The strips beside the hole meet the ones above and below it along its top and bottom edges.
    if (!exact && (i0 > part.x || i1 < part.x + part.w)) {
        for (int k = 0; k < 3 && j0 > part.y && j0 < j1 && !offCentres(ay.edge(j0)); ++k) ++j0;
        for (int k = 0; k < 3 && j1 < part.y + part.h && j1 > j0 && !offCentres(ay.edge(j1)); ++k) --j1;
        if (j1 <= j0 || (j0 > part.y && !offCentres(ay.edge(j0))) ||
            (j1 < part.y + part.h && !offCentres(ay.edge(j1))))
            return {};
    }
    const double gain = (ax.edge(i1) - ax.edge(i0)) * (ay.edge(j1) - ay.edge(j0));
    if (gain < minGain) return {};
    return {i0, j0, i1 - i0, j1 - j0};
}

// A width w such that a + w, added in float as SDL adds them, gives b.
float widthTo(float a, float b) {
    float w = b - a;
    for (int k = 0; k < 4 && a + w < b; ++k) w = std::nextafter(w, std::numeric_limits<float>::infinity());
    for (int k = 0; k < 4 && a + w > b; ++k) w = std::nextafter(w, -std::numeric_limits<float>::infinity());
    return w;
}

SDL_FRect cellsDst(const Axis& ax, const Axis& ay, const SDL_Rect& c) {
    const float x0 = static_cast<float>(ax.edge(c.x)), x1 = static_cast<float>(ax.edge(c.x + c.w));
    const float y0 = static_cast<float>(ay.edge(c.y)), y1 = static_cast<float>(ay.edge(c.y + c.h));
    return {x0, y0, widthTo(x0, x1), widthTo(y0, y1)};
}

bool onWholePixels(const SDL_FRect& r) {
    return r.x == std::floor(r.x) && r.y == std::floor(r.y) && r.w == std::floor(r.w) && r.h == std::floor(r.h);
}

long areaOf(const SDL_Rect& r) { return r.w > 0 && r.h > 0 ? static_cast<long>(r.w) * r.h : 0; }

bool contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

}  // namespace

SDL_Rect surelyPainted(const Layer& l, bool software) {
    if (!l.opaque || !l.upright || !(l.dst.w > 0) || !(l.dst.h > 0)) return {};
    SDL_Rect r{};
    if (software) {
        // The software renderer draws at the coordinates cut to whole pixels (a fill at least 1).
        r = {static_cast<int>(l.dst.x), static_cast<int>(l.dst.y), static_cast<int>(l.dst.w),
             static_cast<int>(l.dst.h)};
        if (l.texelsW == 0) r.w = std::max(r.w, 1), r.h = std::max(r.h, 1);
    } else {
        const double x0 = std::ceil(l.dst.x + kEdgeMargin - 0.5);
        const double y0 = std::ceil(l.dst.y + kEdgeMargin - 0.5);
        const double x1 = std::floor(double(l.dst.x) + l.dst.w - kEdgeMargin - 0.5) + 1;
        const double y1 = std::floor(double(l.dst.y) + l.dst.h - kEdgeMargin - 0.5) + 1;
        if (x1 <= x0 || y1 <= y0 || std::fabs(x0) > 1e8 || std::fabs(y0) > 1e8 || std::fabs(x1) > 1e8 ||
            std::fabs(y1) > 1e8)
            return {};
        r = {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0), static_cast<int>(y1 - y0)};
    }
    if (l.hasClip) {
        SDL_Rect in{};
        if (!SDL_IntersectRect(&r, &l.clip, &in)) return {};
        r = in;
    }
    return r.w > 0 && r.h > 0 ? r : SDL_Rect{};
}

std::vector<std::vector<LayerPiece>> cutHidden(const std::vector<Layer>& layers, bool software, int maxPieces,
                                               double minGain) {
    std::vector<std::vector<LayerPiece>> out(layers.size());
    // The largest opaque drawings above are enough (a picture drawn by its regions gives several).
    constexpr std::size_t kCovers = 16;
    std::vector<SDL_Rect> covers;
    std::vector<SDL_Rect> cells, next, strips;
    for (std::size_t n = layers.size(); n-- > 0;) {
        const Layer& l = layers[n];
        const Axis ax = axisOf(l.dst.x, l.dst.w, l.texelsW), ay = axisOf(l.dst.y, l.dst.h, l.texelsH);
        std::vector<LayerPiece>& pieces = out[n];
        // Every pixel it may touch (turned copies and triangles: a pixel more around their bounds).
        const double grow = l.upright ? 0 : 1;
        const double rx0 = std::floor(l.dst.x - grow), ry0 = std::floor(l.dst.y - grow);
        const double rx1 = std::ceil(double(l.dst.x) + l.dst.w + grow), ry1 = std::ceil(double(l.dst.y) + l.dst.h + grow);
        SDL_Rect reach{};
        if (std::fabs(rx0) < 1e8 && std::fabs(ry0) < 1e8 && std::fabs(rx1) < 1e8 && std::fabs(ry1) < 1e8)
            reach = {static_cast<int>(rx0), static_cast<int>(ry0), static_cast<int>(rx1 - rx0),
                     static_cast<int>(ry1 - ry0)};
        if (l.hasClip && reach.w > 0 && !SDL_IntersectRect(&reach, &l.clip, &reach)) reach = {};
        const bool hidden = reach.w > 0 && std::any_of(covers.begin(), covers.end(),
                                                       [&](const SDL_Rect& c) { return contains(c, reach); });
        if (hidden) continue;
        cells.assign(1, SDL_Rect{0, 0, ax.count, ay.count});
        // A piece wholly off its clip draws nothing: it is not kept (nor counted as a piece).
        auto offClip = [&](const SDL_Rect& c) {
            return ax.edge(c.x + c.w) <= reach.x || ax.edge(c.x) >= reach.x + reach.w ||
                   ay.edge(c.y + c.h) <= reach.y || ay.edge(c.y) >= reach.y + reach.h;
        };
        // On the software renderer a piece lands exactly only on whole pixels, and a copy there
        // only when drawn pixel for pixel.
        const bool exact = software;
        const bool cuttable = l.upright && reach.w > 0 && l.dst.w > 0 && l.dst.h > 0 &&
                              (!software || (onWholePixels(l.dst) && (l.texelsW == 0 || (l.dst.w == l.texelsW &&
                                                                                          l.dst.h == l.texelsH))));
        if (cuttable) {
            for (const SDL_Rect& cover : covers) {
                SDL_Rect overlap{};
                if (!SDL_IntersectRect(&cover, &reach, &overlap) || areaOf(overlap) < minGain) continue;
                next.clear();
                bool changed = false;
                for (std::size_t k = 0; k < cells.size(); ++k) {
                    const SDL_Rect& part = cells[k];
                    const SDL_Rect hole = holeIn(ax, ay, part, cover, exact, minGain);
                    strips.clear();
                    if (hole.w > 0) stripsAround(part, hole, strips);
                    strips.erase(std::remove_if(strips.begin(), strips.end(), offClip), strips.end());
                    if (hole.w > 0 && next.size() + strips.size() + (cells.size() - k - 1) <=
                                          static_cast<std::size_t>(maxPieces)) {
                        next.insert(next.end(), strips.begin(), strips.end());
                        changed = true;
                    } else {
                        next.push_back(part);
                    }
                }
                if (changed) cells.swap(next);
                if (cells.empty()) break;
            }
        }
        if (cells.empty()) continue;
        for (const SDL_Rect& c : cells)
            pieces.push_back({c.x == 0 && c.y == 0 && c.w == ax.count && c.h == ay.count ? l.dst : cellsDst(ax, ay, c), c});
        const SDL_Rect painted = surelyPainted(l, software);
        if (areaOf(painted) >= minGain) {
            auto at = std::find_if(covers.begin(), covers.end(),
                                   [&](const SDL_Rect& c) { return areaOf(c) < areaOf(painted); });
            covers.insert(at, painted);
            if (covers.size() > kCovers) covers.pop_back();
        }
    }
    return out;
}

// ---- drawing --------------------------------------------------------------------------------

bool Renderer::unseen(Uint8 alpha8) {
    if (alpha8 == 0) return true;
    if (reference_ || alpha8 > kUnseenAlpha8) return false;
    ++stats_.unseen;
    return true;
}

void Renderer::recordGeometry(SDL_Texture* tex, const SDL_Vertex* v, int nv, const int* idx, int ni) {
    DrawCall call;
    call.kind = DrawCall::Kind::geometry;
    call.texture = tex;
    call.vertices.assign(v, v + nv);
    call.indices.assign(idx, idx + ni);
    record_->push_back(std::move(call));
}

void Renderer::queue(const Pending& p) {
    if (reference_) send(p);
    else held_.push_back(p);
}

void Renderer::sendHeld() {
    if (held_.empty()) return;
    // Each drawing as the cutting sees it.
    layers_.clear();
    // Nothing is drawn outside the frame: it clips every drawing.
    const SDL_Rect frame{0, 0, outW_, outH_};
    for (const Pending& p : held_) {
        Layer l;
        l.hasClip = true;
        l.clip = frame;
        if (p.clip >= 0 && !SDL_IntersectRect(&clips_[p.clip], &frame, &l.clip)) l.clip = {};
        switch (p.kind) {
            case DrawCall::Kind::copy: {
                l.dst = p.dst;
                l.texelsW = p.src.w;
                l.texelsH = p.src.h;
                // Unsmoothed, a texel picked at a pixel could move with a piece's rounding when it
                // is scaled, or drawn half a pixel off the grid: such a copy is only left out whole.
                const bool unscaled = p.dst.w == p.src.w && p.dst.h == p.src.h;
                l.upright = p.angle == 0 && (p.linear || (unscaled && offCentres(p.dst.x) && offCentres(p.dst.y)) ||
                                             softwareRenderer_);
                l.opaque = p.angle == 0 && p.blend == SDL_BLENDMODE_NONE;
                break;
            }
            case DrawCall::Kind::fill:
                l.dst = p.dst;
                l.opaque = p.blend == SDL_BLENDMODE_NONE;
                break;
            case DrawCall::Kind::geometry: {
                float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
                for (int i = 0; i < p.vertexCount; ++i) {
                    const SDL_FPoint& v = verts_[static_cast<std::size_t>(p.firstVertex + i)].position;
                    x0 = std::min(x0, v.x), y0 = std::min(y0, v.y), x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
                }
                l.dst = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
                l.upright = false;
                break;
            }
            case DrawCall::Kind::clip: break;
        }
        layers_.push_back(l);
    }
    const auto pieces = cutHidden(layers_, softwareRenderer_);
    for (std::size_t i = 0; i < held_.size(); ++i) {
        const Pending& p = held_[i];
        const auto& mine = pieces[i];
        if (mine.empty()) {
            ++stats_.hidden;
            continue;
        }
        const Layer& l = layers_[i];
        // A piece of a picture (its inside, a strip, a part left by a cut) wholly off the frame or
        // outside its clip draws nothing.
        auto off = [&](const SDL_FRect& d) {
            if (!culling_ || p.kind == DrawCall::Kind::geometry) return false;
            SDL_Rect reach = frame;
            if (l.hasClip && !SDL_IntersectRect(&frame, &l.clip, &reach)) return true;
            return d.x >= reach.x + reach.w || d.y >= reach.y + reach.h || d.x + d.w <= reach.x ||
                   d.y + d.h <= reach.y;
        };
        // Not cut: the one piece is the whole (cutHidden gives it the drawing's own place; any
        // smaller piece has an edge inside it).
        if (mine.size() == 1 && mine[0].dst.x == p.dst.x && mine[0].dst.y == p.dst.y && mine[0].dst.w == p.dst.w &&
            mine[0].dst.h == p.dst.h) {
            if (!off(p.dst)) send(p);
            continue;
        }
        ++stats_.cut;
        for (const LayerPiece& piece : mine) {
            if (off(piece.dst)) continue;
            Pending part = p;
            part.dst = piece.dst;
            if (p.kind == DrawCall::Kind::copy) {
                const SDL_Rect& c = piece.cells;
                const bool flipX = p.flip & SDL_FLIP_HORIZONTAL, flipY = p.flip & SDL_FLIP_VERTICAL;
                part.hasSrc = true;
                part.src = {flipX ? p.src.x + p.src.w - c.x - c.w : p.src.x + c.x,
                            flipY ? p.src.y + p.src.h - c.y - c.h : p.src.y + c.y, c.w, c.h};
            }
            send(part);
        }
    }
    held_.clear();
}

void Renderer::send(const Pending& p) {
    const bool clipSet = p.clip >= 0;
    if (!sentClipSet_ || (clipSet != (sentClip_ >= 0)) ||
        (clipSet && !SDL_RectEquals(&clips_[p.clip], &clips_[sentClip_]))) {
        if (sentClipSet_ || clipSet) {
            if (record_)
                record_->push_back({.kind = DrawCall::Kind::clip,
                                    .hasClip = clipSet,
                                    .clipRect = clipSet ? clips_[p.clip] : SDL_Rect{}});
            SDL_RenderSetClipRect(renderer_, clipSet ? &clips_[p.clip] : nullptr);
        }
        sentClipSet_ = true;
        sentClip_ = p.clip;
    }
    if (p.texture) {
        // SDL applies a texture's scale mode to the drawings it still holds: they go first.
        SDL_ScaleMode now{}, want = p.linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
        if (SDL_GetTextureScaleMode(p.texture, &now) == 0 && now != want) {
            SDL_RenderFlush(renderer_);
            SDL_SetTextureScaleMode(p.texture, want);
        }
    }
    switch (p.kind) {
        case DrawCall::Kind::copy:
            SDL_SetTextureBlendMode(p.texture, p.blend);
            SDL_SetTextureAlphaMod(p.texture, p.color.a);
            SDL_SetTextureColorMod(p.texture, p.color.r, p.color.g, p.color.b);
            if (record_)
                record_->push_back({.texture = p.texture,
                                    .hasSrc = p.hasSrc,
                                    .src = p.src,
                                    .dst = p.dst,
                                    .angle = p.angle,
                                    .flip = p.flip,
                                    .blend = p.blend,
                                    .color = p.color});
            if (p.flip || p.angle != 0)
                SDL_RenderCopyExF(renderer_, p.texture, p.hasSrc ? &p.src : nullptr, &p.dst, p.angle, nullptr, p.flip);
            else
                SDL_RenderCopyF(renderer_, p.texture, p.hasSrc ? &p.src : nullptr, &p.dst);
            break;
        case DrawCall::Kind::fill:
            SDL_SetRenderDrawBlendMode(renderer_, p.blend);
            SDL_SetRenderDrawColor(renderer_, p.color.r, p.color.g, p.color.b, p.color.a);
            if (record_) record_->push_back({.kind = DrawCall::Kind::fill, .dst = p.dst, .blend = p.blend, .color = p.color});
            SDL_RenderFillRectF(renderer_, &p.dst);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            break;
        case DrawCall::Kind::geometry:
            if (record_)
                recordGeometry(p.texture, verts_.data() + p.firstVertex, p.vertexCount, indices_.data() + p.firstIndex,
                               p.indexCount);
            SDL_RenderGeometry(renderer_, p.texture, verts_.data() + p.firstVertex, p.vertexCount,
                               indices_.data() + p.firstIndex, p.indexCount);
            break;
        case DrawCall::Kind::clip: break;
    }
}

void Renderer::queueParts(const Texture& tex, const Pending& whole, const SDL_Rect& src, bool exactOnly) {
    // The copy's grid: cells in the order they land on the screen, each one texel of src.
    const bool flipX = whole.flip & SDL_FLIP_HORIZONTAL, flipY = whole.flip & SDL_FLIP_VERTICAL;
    const Axis ax = axisOf(whole.dst.x, whole.dst.w, src.w), ay = axisOf(whole.dst.y, whole.dst.h, src.h);
    auto toCells = [&](const SDL_Rect& r) {  // texels of src to cells
        return SDL_Rect{flipX ? src.x + src.w - r.x - r.w : r.x - src.x, flipY ? src.y + src.h - r.y - r.h : r.y - src.y,
                        r.w, r.h};
    };
    auto piece = [&](const SDL_Rect& c, SDL_BlendMode blend) {
        Pending p = whole;
        p.blend = blend;
        p.hasSrc = true;
        p.src = {flipX ? src.x + src.w - c.x - c.w : src.x + c.x, flipY ? src.y + src.h - c.y - c.h : src.y + c.y, c.w,
                 c.h};
        p.dst = cellsDst(ax, ay, c);
        if (c.x == 0 && c.y == 0 && c.w == src.w && c.h == src.h) {
            p.dst = whole.dst;
            p.hasSrc = whole.hasSrc;
        }
        queue(p);
    };
    // Blended, the fully transparent pixels around the visible part change nothing: only that part
    // (and one pixel around it, which smoothing may reach) is sent, at the same place.
    SDL_Rect part = src;
    if (!tex.placeholder_) {
        SDL_Rect grown = tex.visible_;
        if (grown.w > 0) grown = {grown.x - 1, grown.y - 1, grown.w + 2, grown.h + 2};
        if (!SDL_IntersectRect(&src, &grown, &part)) {
            ++stats_.unseen;
            --stats_.drawCalls;
            return;
        }
    }
    // A big ragged picture: its regions within the part, the opaque ones unblended at full alpha,
    // the clear rest left out.
    if (!tex.regions_.empty() && !tex.placeholder_) {
        regionCells_.clear();
        regionOpaque_.clear();
        for (const PictureRegion& r : tex.regions_) {
            SDL_Rect in{};
            if (!SDL_IntersectRect(&r.rect, &part, &in)) continue;
            regionCells_.push_back(toCells(in));
            regionOpaque_.push_back(r.opaque && whole.color.a == 255);
        }
        if (regionCells_.empty()) {
            ++stats_.unseen;
            --stats_.drawCalls;
            return;
        }
        // Worth it only when the pieces cost less than the part blended whole, at the size drawn:
        // a picture drawn small is sent whole.
        const double perTexel = std::fabs(double(whole.dst.w) * whole.dst.h) / (double(src.w) * src.h);
        double pieces = 0;
        for (std::size_t i = 0; i < regionCells_.size(); ++i)
            pieces += kPiecePixels + areaOf(regionCells_[i]) * perTexel * (regionOpaque_[i] ? kOpaquePixelCost : 1.0);
        const bool worth = pieces < kPiecePixels + areaOf(part) * perTexel;
        if (worth && (exactOnly || keepSharedEdgesOffCentres(regionCells_, ax, ay))) {
            ++stats_.regions;
            // They do not overlap: the opaque ones go first, then the blended ones, so that the
            // blending is switched once.
            for (const bool opaque : {true, false})
                for (std::size_t i = 0; i < regionCells_.size(); ++i)
                    if (regionOpaque_[i] == opaque) piece(regionCells_[i], opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            return;
        }
    }
    // At full alpha the opaque inside gives the same pixels unblended; smoothed, it is kept a texel
    // in from its edge so that no sample reaches a pixel that is not opaque.
    SDL_Rect inner{};
    if (whole.color.a == 255 && tex.inside_.w > 0 && SDL_IntersectRect(&part, &tex.inside_, &inner)) {
        if (whole.linear) inner = {inner.x + 1, inner.y + 1, inner.w - 2, inner.h - 2};
        SDL_Rect c = toCells(inner);
        const SDL_Rect p = toCells(part);
        // Its edges shared with the strips around it are kept off pixel centres.
        if (!exactOnly) {
            for (int k = 0; k < 3 && c.w > 0 && c.x > p.x && !offCentres(ax.edge(c.x)); ++k) ++c.x, --c.w;
            for (int k = 0; k < 3 && c.w > 0 && c.x + c.w < p.x + p.w && !offCentres(ax.edge(c.x + c.w)); ++k) --c.w;
            for (int k = 0; k < 3 && c.h > 0 && c.y > p.y && !offCentres(ay.edge(c.y)); ++k) ++c.y, --c.h;
            for (int k = 0; k < 3 && c.h > 0 && c.y + c.h < p.y + p.h && !offCentres(ay.edge(c.y + c.h)); ++k) --c.h;
        }
        const bool safe = exactOnly || ((c.x == p.x || offCentres(ax.edge(c.x))) &&
                                        (c.x + c.w == p.x + p.w || offCentres(ax.edge(c.x + c.w))) &&
                                        (c.y == p.y || offCentres(ay.edge(c.y))) &&
                                        (c.y + c.h == p.y + p.h || offCentres(ay.edge(c.y + c.h))));
        if (c.w > 0 && c.h > 0 && safe &&
            (ax.edge(c.x + c.w) - ax.edge(c.x)) * (ay.edge(c.y + c.h) - ay.edge(c.y)) >= kInsideMinPixels) {
            ++stats_.insides;
            piece(c, SDL_BLENDMODE_NONE);
            std::vector<SDL_Rect> strips;
            stripsAround(p, c, strips);
            for (const SDL_Rect& st : strips) piece(st, SDL_BLENDMODE_BLEND);
            return;
        }
    }
    piece(toCells(part), SDL_BLENDMODE_BLEND);
}

bool Renderer::culled(double x, double y, double w, double h, const Affine& m) {
    if (!culling_) return false;
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (Vec2 p : {Vec2{x, y}, Vec2{x + w, y}, Vec2{x, y + h}, Vec2{x + w, y + h}}) {
        Vec2 q = m.apply(p);
        minX = std::min(minX, q.x);
        minY = std::min(minY, q.y);
        maxX = std::max(maxX, q.x);
        maxY = std::max(maxY, q.y);
    }
    double l = 0, t = 0, r = outW_, b = outH_;
    if (!clipStack_.empty()) {
        const SDL_Rect& c = clipStack_.back();
        l = c.x;
        t = c.y;
        r = c.x + c.w;
        b = c.y + c.h;
    }
    bool out = maxX <= l || maxY <= t || minX >= r || minY >= b;
    if (out) ++stats_.culled;
    return out;
}

void Renderer::drawTexture(const Texture& tex, const SDL_Rect* src, double x, double y, double w, double h,
                           const Affine& m, Color tint, float alpha) {
    SDL_Texture* t = tex.sdl();
    if (!t || !renderer_ || w == 0 || h == 0) return;
    Uint8 a8 = to8(alpha * tint.a);
    if (unseen(a8)) return;
    if (culled(x, y, w, h, m)) return;
    ++stats_.drawCalls;
    const bool axisAligned = nearZero(m.b) && nearZero(m.c);
    // An opaque texture at full alpha, drawn upright, covers its rectangle exactly: copy it
    // without blending. Turned, its smoothed edges still need blending.
    const SDL_BlendMode blend =
        !reference_ && axisAligned && tex.opaque() && a8 == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    Pending p;
    p.texture = t;
    p.hasSrc = src != nullptr;
    p.src = src ? *src : SDL_Rect{0, 0, tex.width_, tex.height_};
    p.blend = blend;
    p.color = {to8(tint.r), to8(tint.g), to8(tint.b), a8};
    p.clip = clip_;
    // Smoothed when scaled; drawn pixel for pixel a smoothed texture gives the same pixels
    // unsmoothed, and samples them for less (one texel instead of four).
    auto sampling = [&](bool pixelExact) { return tex.linear_ && (reference_ || !pixelExact); };

    if (axisAligned) {
        // Axis-aligned (the common case): a plain copy, flipped when a scale is negative.
        double x0 = m.a * x + m.tx, x1 = m.a * (x + w) + m.tx;
        double y0 = m.d * y + m.ty, y1 = m.d * (y + h) + m.ty;
        p.dst = {static_cast<float>(std::min(x0, x1)), static_cast<float>(std::min(y0, y1)),
                 static_cast<float>(std::fabs(x1 - x0)), static_cast<float>(std::fabs(y1 - y0))};
        int flip = (m.a < 0 ? SDL_FLIP_HORIZONTAL : 0) | (m.d < 0 ? SDL_FLIP_VERTICAL : 0);
        if (w < 0) flip ^= SDL_FLIP_HORIZONTAL;
        if (h < 0) flip ^= SDL_FLIP_VERTICAL;
        p.flip = static_cast<SDL_RendererFlip>(flip);
        const SDL_Rect whole = src ? *src : SDL_Rect{0, 0, tex.width_, tex.height_};
        // Pixel for pixel: the source's own size. Between whole pixels it is copied onto whole pixels
        // (the software renderer does so too) rather than smeared over two rows or columns.
        const bool sameSize = std::fabs(p.dst.w - whole.w) < 1e-3 && std::fabs(p.dst.h - whole.h) < 1e-3;
        p.linear = sampling(sameSize);
        // The software renderer cuts a copy's coordinates to whole pixels and copies it unscaled
        // when that gives its source's size: there it is drawn at those whole pixels, the same
        // pixels, and only such a copy is sent in parts, which then land exactly.
        bool partsLand = !softwareRenderer_;
        if (softwareRenderer_ && static_cast<int>(p.dst.w) == whole.w && static_cast<int>(p.dst.h) == whole.h) {
            p.dst = {static_cast<float>(static_cast<int>(p.dst.x)), static_cast<float>(static_cast<int>(p.dst.y)),
                     static_cast<float>(whole.w), static_cast<float>(whole.h)};
            partsLand = true;
        }
        if (blend == SDL_BLENDMODE_BLEND && !reference_ && partsLand && whole.w > 0 && whole.h > 0) {
            // Unsmoothed and scaled, a texel picked at a pixel could move with a piece's rounding.
            if (p.linear || sameSize) {
                queueParts(tex, p, whole, softwareRenderer_);
                return;
            }
        }
        queue(p);
        return;
    }

    double dot = m.a * m.c + m.b * m.d;
    double sx = std::hypot(m.a, m.b), syAbs = std::hypot(m.c, m.d);
    p.linear = sampling(false);
    if (std::fabs(dot) < 1e-6 * std::max(1.0, sx * syAbs) && w > 0 && h > 0) {
        // Rotation with scale (no skew): rotate the copy about the box's centre.
        double det = m.a * m.d - m.b * m.c;
        p.angle = std::atan2(m.b, m.a) * 180.0 / std::numbers::pi;
        Vec2 c = m.apply({x + w / 2, y + h / 2});
        float dw = static_cast<float>(sx * w), dh = static_cast<float>(syAbs * h);
        p.dst = {static_cast<float>(c.x) - dw / 2, static_cast<float>(c.y) - dh / 2, dw, dh};
        p.flip = det < 0 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
        queue(p);
        return;
    }

    // Anything else (skew from nested rotation and uneven scale): two textured triangles.
    float tw = 1, th = 1, u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    int texW = 0, texH = 0;
    SDL_QueryTexture(t, nullptr, nullptr, &texW, &texH);
    if (src && texW > 0 && texH > 0) {
        tw = static_cast<float>(texW);
        th = static_cast<float>(texH);
        u0 = src->x / tw;
        v0 = src->y / th;
        u1 = (src->x + src->w) / tw;
        v1 = (src->y + src->h) / th;
    }
    SDL_Color col = toSDL(tint, alpha);
    Vec2 q[4] = {m.apply({x, y}), m.apply({x + w, y}), m.apply({x + w, y + h}), m.apply({x, y + h})};
    p.kind = DrawCall::Kind::geometry;
    p.firstVertex = static_cast<int>(verts_.size());
    p.firstIndex = static_cast<int>(indices_.size());
    const float uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    for (int i = 0; i < 4; ++i)
        verts_.push_back({{static_cast<float>(q[i].x), static_cast<float>(q[i].y)}, col, {uv[i][0], uv[i][1]}});
    indices_.insert(indices_.end(), {0, 1, 2, 0, 2, 3});
    p.vertexCount = 4;
    p.indexCount = 6;
    queue(p);
}

void Renderer::fillRect(double x, double y, double w, double h, const Affine& m, Color color, float alpha) {
    if (!renderer_ || w <= 0 || h <= 0) return;
    SDL_Color c = toSDL(color, alpha);
    if (unseen(c.a)) return;
    if (nearZero(m.b) && nearZero(m.c)) {
        if (culled(x, y, w, h, m)) return;
        ++stats_.drawCalls;
        double x0 = m.a * x + m.tx, x1 = m.a * (x + w) + m.tx;
        double y0 = m.d * y + m.ty, y1 = m.d * (y + h) + m.ty;
        Pending p;
        p.kind = DrawCall::Kind::fill;
        p.dst = {static_cast<float>(std::min(x0, x1)), static_cast<float>(std::min(y0, y1)),
                 static_cast<float>(std::fabs(x1 - x0)), static_cast<float>(std::fabs(y1 - y0))};
        if (softwareRenderer_)  // where the software renderer draws it: the same pixels, on whole ones
            p.dst = {static_cast<float>(static_cast<int>(p.dst.x)), static_cast<float>(static_cast<int>(p.dst.y)),
                     static_cast<float>(std::max(static_cast<int>(p.dst.w), 1)),
                     static_cast<float>(std::max(static_cast<int>(p.dst.h), 1))};
        // An opaque fill covers what lies below exactly: no blending needed.
        p.blend = !reference_ && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        p.color = c;
        p.clip = clip_;
        queue(p);
        return;
    }
    fillConvex({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, m, color, alpha);
}

Renderer::Pending Renderer::beginTriangles(SDL_Color c) const {
    Pending p;
    p.kind = DrawCall::Kind::geometry;
    p.firstVertex = static_cast<int>(verts_.size());
    p.firstIndex = static_cast<int>(indices_.size());
    p.color = c;
    p.clip = clip_;
    return p;
}

void Renderer::queueTriangles(Pending& p) {
    p.vertexCount = static_cast<int>(verts_.size()) - p.firstVertex;
    p.indexCount = static_cast<int>(indices_.size()) - p.firstIndex;
    ++stats_.drawCalls;
    queue(p);
}

void Renderer::fillConvex(const std::vector<Vec2>& pts, const Affine& m, Color color, float alpha) {
    if (!renderer_ || pts.size() < 3) return;
    SDL_Color c = toSDL(color, alpha);
    if (unseen(c.a)) return;
    Pending p = beginTriangles(c);
    for (const Vec2& pt : pts) {
        Vec2 q = m.apply(pt);
        verts_.push_back({{static_cast<float>(q.x), static_cast<float>(q.y)}, c, {0, 0}});
    }
    for (int i = 1; i + 1 < static_cast<int>(pts.size()); ++i) indices_.insert(indices_.end(), {0, i, i + 1});
    queueTriangles(p);
}

void Renderer::fillRing(const std::vector<Vec2>& outer, const std::vector<Vec2>& inner, const Affine& m,
                        Color color, float alpha) {
    if (!renderer_ || outer.size() < 3 || outer.size() != inner.size()) return;
    SDL_Color c = toSDL(color, alpha);
    if (unseen(c.a)) return;
    Pending p = beginTriangles(c);
    const int n = static_cast<int>(outer.size());
    for (int i = 0; i < n; ++i) {
        Vec2 o = m.apply(outer[i]), in = m.apply(inner[i]);
        verts_.push_back({{static_cast<float>(o.x), static_cast<float>(o.y)}, c, {0, 0}});
        verts_.push_back({{static_cast<float>(in.x), static_cast<float>(in.y)}, c, {0, 0}});
    }
    for (int i = 0; i < n; ++i) {
        int j = (i + 1) % n;
        int o0 = 2 * i, i0 = 2 * i + 1, o1 = 2 * j, i1 = 2 * j + 1;
        indices_.insert(indices_.end(), {o0, o1, i1, o0, i1, i0});
    }
    queueTriangles(p);
}

// ---- clipping -------------------------------------------------------------------------------

void Renderer::pushClip(double x, double y, double w, double h, const Affine& m) {
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
    for (Vec2 p : {Vec2{x, y}, Vec2{x + w, y}, Vec2{x, y + h}, Vec2{x + w, y + h}}) {
        Vec2 q = m.apply(p);
        minX = std::min(minX, q.x);
        minY = std::min(minY, q.y);
        maxX = std::max(maxX, q.x);
        maxY = std::max(maxY, q.y);
    }
    int l = static_cast<int>(std::lround(minX)), t = static_cast<int>(std::lround(minY));
    int r = static_cast<int>(std::lround(maxX)), b = static_cast<int>(std::lround(maxY));
    l = std::max(l, 0);
    t = std::max(t, 0);
    r = std::min(r, outW_);
    b = std::min(b, outH_);
    if (!clipStack_.empty()) {
        const SDL_Rect& c = clipStack_.back();
        l = std::max(l, c.x);
        t = std::max(t, c.y);
        r = std::min(r, c.x + c.w);
        b = std::min(b, c.y + c.h);
    }
    clipStack_.push_back({l, t, std::max(0, r - l), std::max(0, b - t)});
    applyClip();
}

void Renderer::popClip() {
    if (!clipStack_.empty()) clipStack_.pop_back();
    applyClip();
}

bool Renderer::clipEmpty() const {
    return !clipStack_.empty() && (clipStack_.back().w <= 0 || clipStack_.back().h <= 0);
}

void Renderer::applyClip() {
    if (!renderer_) return;
    if (clipStack_.empty()) {
        clip_ = -1;
    } else {
        clips_.push_back(clipStack_.back());
        clip_ = static_cast<int>(clips_.size()) - 1;
    }
}

}  // namespace engine
