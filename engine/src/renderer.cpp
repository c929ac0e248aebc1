#include "engine/renderer.h"

#include <SDL_image.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/text.h"

namespace engine {

// Shared by every texture of one SDL renderer; gone when that renderer is destroyed, so textures
// made by it know not to touch SDL any more.
struct RenderContext {
    SDL_Renderer* renderer = nullptr;
};

namespace {

// Textures stay cached while they fit this budget; past it, unused ones are dropped.
constexpr std::size_t kCacheBudgetBytes = std::size_t{512} << 20;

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
    if (tex_ && owns_ && !ctx_.expired()) SDL_DestroyTexture(tex_);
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
            ctx_ = std::make_shared<RenderContext>(RenderContext{renderer_});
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
    ctx_ = std::make_shared<RenderContext>(RenderContext{renderer_});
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
    stats_ = {};
    if (record_) record_->clear();
    clipStack_.clear();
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
    stage.draw(*this, contentToPixels() * stage.localTransform(), 1.0f);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderFlush(renderer_);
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
    t->sampledLinear_ = linear;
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
    return Fit{path + "@" + std::to_string(w) + "x" + std::to_string(h), w, h, false};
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

bool Renderer::fill(Texture& t, DecodedPicture p) {
    SDL_Texture* tex = (p.surface && renderer_) ? SDL_CreateTextureFromSurface(renderer_, p.surface) : nullptr;
    if (tex) {
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
        t.linear_ = true;  // smoothed when scaled; sampled unsmoothed where drawn pixel for pixel
        t.sampledLinear_ = true;
        t.width_ = p.surface->w;
        t.height_ = p.surface->h;
        t.opaque_ = p.opaque;
        t.visible_ = p.visible;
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
    return false;
}

TextureRef Renderer::cacheDecoded(const std::string& key, const std::string& path, DecodedPicture p) {
    auto t = TextureRef(new Texture());
    t->path_ = path;
    t->key_ = key;
    if (!fill(*t, p)) return t;  // not cached: a file may appear later
    if (key == path) fileSizes_[path] = {t->width_, t->height_};
    std::size_t bytes = static_cast<std::size_t>(t->width_) * t->height_ * 4;
    if (cacheBytes_ + bytes > kCacheBudgetBytes) purgeUnusedTextures();
    cacheBytes_ += bytes;
    cache_[key] = t;
    return t;
}

void Renderer::noteAsked(const Fit& fit, const std::string& path) {
    if (!asked_) return;
    PictureAsk a{path, fit.own ? 0 : fit.w, fit.own ? 0 : fit.h, fit.region.x, fit.region.y, fit.region.w,
                 fit.region.h};
    if (std::find(asked_->begin(), asked_->end(), a) == asked_->end()) asked_->push_back(std::move(a));
}

TextureRef Renderer::pictureAhead(const PictureAsk& picture) {
    ensureTarget();
    auto size = fileSize(picture.path);
    if (!size || !renderer_) return texture(picture.path);
    Fit fit{picture.path, size->first, size->second, true};
    if (picture.regionW > 0 && picture.regionH > 0 && picture.w > 0 && picture.h > 0)
        fit = regionFit(picture.path, {picture.regionX, picture.regionY, picture.regionW, picture.regionH}, picture.w,
                        picture.h);
    else if (picture.w > 0 && picture.h > 0 && (picture.w < size->first || picture.h < size->second))
        fit = Fit{picture.path + "@" + std::to_string(picture.w) + "x" + std::to_string(picture.h), picture.w,
                  picture.h, false};
    return ahead(picture.path, fit);
}

TextureRef Renderer::texture(const std::string& path) {
    ensureTarget();
    if (asked_) noteAsked(Fit{path, 0, 0, true}, path);
    if (auto it = cache_.find(path); it != cache_.end()) {
        TextureRef t = it->second;
        if (t->loading_) finishLoading(*t);
        if (t->valid()) return t;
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

TextureRef Renderer::madeNow(const std::string& path, const Fit& fit) {
    noteAsked(fit, path);
    if (auto it = cache_.find(fit.key); it != cache_.end()) {
        TextureRef t = it->second;
        if (t->loading_) finishLoading(*t);
        if (t->valid()) return t;
    }
    DecodedPicture p;
    if (auto got = loader_->take(fit.key)) p = *got;
    else p = decodePicture(resolveResourcePath(path), fit.w, fit.h, fit.region);
    if (!p.surface) return nullptr;
    TextureRef t = cacheDecoded(fit.key, path, p);
    t->region_ = fit.region;
    return t;
}

TextureRef Renderer::ahead(const std::string& path, const Fit& fit) {
    noteAsked(fit, path);
    if (auto it = cache_.find(fit.key); it != cache_.end() && (it->second->loading_ || it->second->valid()))
        return it->second;
    auto t = TextureRef(new Texture());
    t->ctx_ = ctx_;
    t->path_ = path;
    t->key_ = fit.key;
    t->region_ = fit.region;
    t->width_ = fit.w;
    t->height_ = fit.h;
    t->loading_ = true;
    std::size_t bytes = static_cast<std::size_t>(fit.w) * fit.h * 4;
    if (cacheBytes_ + bytes > kCacheBudgetBytes) purgeUnusedTextures();
    cacheBytes_ += bytes;
    cache_[fit.key] = t;
    loader_->request(fit.key, resolveResourcePath(path), fit.own ? 0 : fit.w, fit.own ? 0 : fit.h, fit.region);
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

void Renderer::finishLoading(Texture& t) {
    if (!t.loading_) return;
    if (t.ctx_.expired() || t.ctx_.lock() != ctx_) {
        t.loading_ = false;  // made for a renderer that is gone: its holder asks again
        return;
    }
    DecodedPicture p;
    if (auto got = loader_->take(t.key_)) p = *got;
    else p = decodePicture(resolveResourcePath(t.path_), t.key_ == t.path_ ? 0 : t.width_,
                           t.key_ == t.path_ ? 0 : t.height_, t.region_);
    if (!fill(t, p)) {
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
        if (!fill(*t, ready->second)) {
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

// ---- drawing --------------------------------------------------------------------------------

bool Renderer::unseen(Uint8 alpha8) {
    if (alpha8 == 0) return true;
    if (reference_ || alpha8 > kUnseenAlpha8) return false;
    ++stats_.unseen;
    return true;
}

void Renderer::useBlend(const Texture& tex, Uint8 alpha8, bool axisAligned) {
    // An opaque texture at full alpha, drawn upright, covers its rectangle exactly: copy it
    // without blending. Turned, its smoothed edges still need blending.
    SDL_BlendMode mode = !reference_ && axisAligned && tex.opaque() && alpha8 == 255 ? SDL_BLENDMODE_NONE
                                                                                     : SDL_BLENDMODE_BLEND;
    if (tex.blend_ != mode) {
        SDL_SetTextureBlendMode(tex.tex_, mode);
        tex.blend_ = mode;
    }
}

void Renderer::useScaleMode(const Texture& tex, bool pixelExact) {
    // Drawn pixel for pixel, a smoothed texture gives the same pixels unsmoothed, and samples
    // them for less (a GPU or a software rasteriser reads one texel instead of four).
    const bool linear = tex.linear_ && (reference_ || !pixelExact);
    if (tex.sampledLinear_ != linear) {
        // SDL applies a texture's scale mode to the drawings still queued: they go first.
        SDL_RenderFlush(renderer_);
        SDL_SetTextureScaleMode(tex.tex_, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        tex.sampledLinear_ = linear;
    }
}

void Renderer::recordGeometry(SDL_Texture* tex, const SDL_Vertex* v, int nv, const int* idx, int ni) {
    DrawCall call;
    call.kind = DrawCall::Kind::geometry;
    call.texture = tex;
    call.vertices.assign(v, v + nv);
    call.indices.assign(idx, idx + ni);
    record_->push_back(std::move(call));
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
    useBlend(tex, a8, axisAligned);
    const SDL_Color mod{to8(tint.r), to8(tint.g), to8(tint.b), a8};

    if (axisAligned) {
        // Axis-aligned (the common case): a plain copy, flipped when a scale is negative.
        double x0 = m.a * x + m.tx, x1 = m.a * (x + w) + m.tx;
        double y0 = m.d * y + m.ty, y1 = m.d * (y + h) + m.ty;
        SDL_FRect dst{static_cast<float>(std::min(x0, x1)), static_cast<float>(std::min(y0, y1)),
                      static_cast<float>(std::fabs(x1 - x0)), static_cast<float>(std::fabs(y1 - y0))};
        int flip = (m.a < 0 ? SDL_FLIP_HORIZONTAL : 0) | (m.d < 0 ? SDL_FLIP_VERTICAL : 0);
        if (w < 0) flip ^= SDL_FLIP_HORIZONTAL;
        if (h < 0) flip ^= SDL_FLIP_VERTICAL;
        auto onWholePixels = [](double v) { return std::fabs(v - std::round(v)) < 1e-3; };
        const SDL_Rect whole = src ? *src : SDL_Rect{0, 0, tex.width_, tex.height_};
        const bool sameSize = std::fabs(dst.w - whole.w) < 1e-3 && std::fabs(dst.h - whole.h) < 1e-3;
        const bool pixelForPixel = sameSize && onWholePixels(dst.x) && onWholePixels(dst.y);
        SDL_Rect part;
        // The software renderer rounds each rectangle to whole pixels, so there a part lands
        // exactly where the whole would draw it only when drawn pixel for pixel.
        if (tex.blend_ == SDL_BLENDMODE_BLEND && !reference_ && !tex.placeholder_ &&
            (!softwareRenderer_ || pixelForPixel)) {
            // Blended, the fully transparent pixels around the visible part change nothing: only
            // that part (and one pixel around it, which smoothing may reach) is sent, at the same
            // place, so every pixel it covers is drawn as from the whole.
            SDL_Rect grown = tex.visible_;
            if (grown.w > 0) grown = {grown.x - 1, grown.y - 1, grown.w + 2, grown.h + 2};
            if (!SDL_IntersectRect(&whole, &grown, &part)) {
                ++stats_.unseen;
                --stats_.drawCalls;
                return;
            }
            if (part.w < whole.w || part.h < whole.h) {
                const double kx = dst.w / whole.w, ky = dst.h / whole.h;
                const double left = (part.x - whole.x) * kx, right = (whole.x + whole.w - part.x - part.w) * kx;
                const double top = (part.y - whole.y) * ky, bottom = (whole.y + whole.h - part.y - part.h) * ky;
                dst.x += static_cast<float>((flip & SDL_FLIP_HORIZONTAL) ? right : left);
                dst.y += static_cast<float>((flip & SDL_FLIP_VERTICAL) ? bottom : top);
                dst.w = static_cast<float>(part.w * kx);
                dst.h = static_cast<float>(part.h * ky);
                src = &part;
            }
        }
        SDL_SetTextureAlphaMod(t, a8);
        SDL_SetTextureColorMod(t, mod.r, mod.g, mod.b);
        // Pixel for pixel: the source's own size. Between whole pixels it is copied onto whole pixels
        // (the software renderer does so too) rather than smeared over two rows or columns.
        useScaleMode(tex, sameSize);
        if (record_)
            record_->push_back({.texture = t,
                                .hasSrc = src != nullptr,
                                .src = src ? *src : SDL_Rect{},
                                .dst = dst,
                                .flip = static_cast<SDL_RendererFlip>(flip),
                                .blend = tex.blend_,
                                .color = mod});
        if (flip) SDL_RenderCopyExF(renderer_, t, src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
        else SDL_RenderCopyF(renderer_, t, src, &dst);
        return;
    }

    double dot = m.a * m.c + m.b * m.d;
    double sx = std::hypot(m.a, m.b), syAbs = std::hypot(m.c, m.d);
    if (std::fabs(dot) < 1e-6 * std::max(1.0, sx * syAbs) && w > 0 && h > 0) {
        // Rotation with scale (no skew): rotate the copy about the box's centre.
        double det = m.a * m.d - m.b * m.c;
        double angle = std::atan2(m.b, m.a) * 180.0 / std::numbers::pi;
        Vec2 c = m.apply({x + w / 2, y + h / 2});
        float dw = static_cast<float>(sx * w), dh = static_cast<float>(syAbs * h);
        SDL_FRect dst{static_cast<float>(c.x) - dw / 2, static_cast<float>(c.y) - dh / 2, dw, dh};
        SDL_SetTextureAlphaMod(t, a8);
        SDL_SetTextureColorMod(t, mod.r, mod.g, mod.b);
        const SDL_RendererFlip flip = det < 0 ? SDL_FLIP_VERTICAL : SDL_FLIP_NONE;
        useScaleMode(tex, false);
        if (record_)
            record_->push_back({.texture = t,
                                .hasSrc = src != nullptr,
                                .src = src ? *src : SDL_Rect{},
                                .dst = dst,
                                .angle = angle,
                                .flip = flip,
                                .blend = tex.blend_,
                                .color = mod});
        SDL_RenderCopyExF(renderer_, t, src, &dst, angle, nullptr, flip);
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
    Vec2 p[4] = {m.apply({x, y}), m.apply({x + w, y}), m.apply({x + w, y + h}), m.apply({x, y + h})};
    SDL_Vertex v[4] = {
        {{static_cast<float>(p[0].x), static_cast<float>(p[0].y)}, col, {u0, v0}},
        {{static_cast<float>(p[1].x), static_cast<float>(p[1].y)}, col, {u1, v0}},
        {{static_cast<float>(p[2].x), static_cast<float>(p[2].y)}, col, {u1, v1}},
        {{static_cast<float>(p[3].x), static_cast<float>(p[3].y)}, col, {u0, v1}},
    };
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    useScaleMode(tex, false);
    if (record_) recordGeometry(t, v, 4, idx, 6);
    SDL_RenderGeometry(renderer_, t, v, 4, idx, 6);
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
        SDL_FRect r{static_cast<float>(std::min(x0, x1)), static_cast<float>(std::min(y0, y1)),
                    static_cast<float>(std::fabs(x1 - x0)), static_cast<float>(std::fabs(y1 - y0))};
        // An opaque fill covers what lies below exactly: no blending needed.
        const SDL_BlendMode mode = !reference_ && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        SDL_SetRenderDrawBlendMode(renderer_, mode);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        if (record_) record_->push_back({.kind = DrawCall::Kind::fill, .dst = r, .blend = mode, .color = c});
        SDL_RenderFillRectF(renderer_, &r);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        return;
    }
    fillConvex({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, m, color, alpha);
}

void Renderer::fillConvex(const std::vector<Vec2>& pts, const Affine& m, Color color, float alpha) {
    if (!renderer_ || pts.size() < 3) return;
    SDL_Color c = toSDL(color, alpha);
    if (unseen(c.a)) return;
    verts_.clear();
    indices_.clear();
    for (const Vec2& p : pts) {
        Vec2 q = m.apply(p);
        verts_.push_back({{static_cast<float>(q.x), static_cast<float>(q.y)}, c, {0, 0}});
    }
    for (int i = 1; i + 1 < static_cast<int>(pts.size()); ++i) {
        indices_.push_back(0);
        indices_.push_back(i);
        indices_.push_back(i + 1);
    }
    ++stats_.drawCalls;
    if (record_)
        recordGeometry(nullptr, verts_.data(), static_cast<int>(verts_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
    SDL_RenderGeometry(renderer_, nullptr, verts_.data(), static_cast<int>(verts_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
}

void Renderer::fillRing(const std::vector<Vec2>& outer, const std::vector<Vec2>& inner, const Affine& m,
                        Color color, float alpha) {
    if (!renderer_ || outer.size() < 3 || outer.size() != inner.size()) return;
    SDL_Color c = toSDL(color, alpha);
    if (unseen(c.a)) return;
    verts_.clear();
    indices_.clear();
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
    ++stats_.drawCalls;
    if (record_)
        recordGeometry(nullptr, verts_.data(), static_cast<int>(verts_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
    SDL_RenderGeometry(renderer_, nullptr, verts_.data(), static_cast<int>(verts_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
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
    if (record_)
        record_->push_back({.kind = DrawCall::Kind::clip,
                            .hasClip = !clipStack_.empty(),
                            .clipRect = clipStack_.empty() ? SDL_Rect{} : clipStack_.back()});
    if (clipStack_.empty()) SDL_RenderSetClipRect(renderer_, nullptr);
    else SDL_RenderSetClipRect(renderer_, &clipStack_.back());
}

}  // namespace engine
