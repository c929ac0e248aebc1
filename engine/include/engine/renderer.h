#pragma once
// Drawing the stage into a window or an offscreen surface.
//
// Content coordinates become pixels through the engine's screen metrics (Engine::screen()): one
// uniform scale and an offset, the 960 × 640 design area centred. The bands outside the design
// area are drawn like the rest (nothing is clipped to it); every frame starts black. A window
// resized after the start shows that same picture fitted into it (Engine::view()), and only the
// picture is drawn: the bands around it stay black.
//
// Windowed: an SDL window of windowWidth × windowHeight, resizable, with an accelerated renderer
// (software when none is available). Engine::resize takes the window size in window coordinates
// (what SDL reports in SDL_WINDOWEVENT_SIZE_CHANGED, and what mouse and touch positions use); the
// renderer stretches that to the drawable's pixels when they differ (high-DPI screens).
// Headless: an offscreen surface of the window's pixel size drawn with SDL's software renderer;
// it is remade when Engine::resize changes the size (textures are reloaded then by themselves).
//
// Textures are cached by path. Handles (TextureRef) stay safe after the renderer is gone: their
// sdl() turns nullptr and nothing is freed twice.
//
// Pictures can be decoded ahead, off the frame (pictureloader.h): textureAhead() gives a texture
// that is still loading, whose picture a worker thread decodes; the texture itself is made on this
// thread between frames (finishReadyTextures) or, at the latest, when it is first drawn or asked
// for with texture(), which waits for the worker when it has not finished. Either way the pixels
// drawn are those texture() would give.
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/pictureloader.h"

namespace engine {

struct RenderContext;

class Texture {
public:
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    ~Texture();
    // The SDL texture, or nullptr when the renderer that made it is gone (or was remade).
    SDL_Texture* sdl() const;
    bool valid() const { return sdl() != nullptr; }
    // Pixel size of the image (0 × 0 for the placeholder of a file that could not be read).
    int width() const { return width_; }
    int height() const { return height_; }
    // True for the checker drawn in place of an image file that could not be read.
    bool placeholder() const { return placeholder_; }
    // True when every pixel is fully opaque (checked once when it was made): drawn at full alpha
    // it is copied without blending, which gives the same pixels faster.
    bool opaque() const { return opaque_; }
    // The smallest rectangle holding every pixel that is not fully transparent (the whole texture
    // when it is opaque; w 0 when nothing shows). A blended drawing sends only this part, grown
    // by a pixel for smoothing, since the pixels around it leave the frame as it was.
    SDL_Rect visible() const { return visible_; }
    // A large rectangle of fully opaque pixels (alpha 255), found for pictures from files (w 0 for
    // others, or when none is opaque). A blended drawing at full alpha that shows enough of it
    // sends it without blending and the blended strips around it: the same pixels, cheaper.
    SDL_Rect inside() const { return inside_; }
    // A big ragged picture from a file as a few disjoint rectangles (surfaceRegions): a blended
    // drawing of it sends only those, the opaque ones at full alpha without blending, and leaves
    // out the clear rest. Empty for others (they use visible() and inside()).
    const std::vector<PictureRegion>& regions() const { return regions_; }
    const std::string& path() const { return path_; }
    // Its key in the renderer's cache: the path, with the size or part it was made at.
    const std::string& cacheKey() const { return key_; }
    // True while its picture is being decoded ahead (textureAhead): width() and height() are
    // already the texture's, sdl() is nullptr until Renderer::finishLoading makes it.
    bool loading() const { return loading_; }
    // A texture of packed sheet frames (Renderer::packedFramesTexture): where each frame asked for
    // went, in the order asked (empty for any other texture, and while it loads), and the size of
    // the sheet's part they were cut from, which a drawing of that part alone would have.
    const std::vector<PackedFrame>& packedFrames() const { return packedFrames_; }
    int packedPartWidth() const { return packedPartW_; }
    int packedPartHeight() const { return packedPartH_; }

private:
    friend class Renderer;
    Texture() = default;
    std::weak_ptr<RenderContext> ctx_;
    SDL_Texture* tex_ = nullptr;
    bool owns_ = true;
    bool loading_ = false;
    std::string key_;  // in the renderer's cache
    SDL_Rect region_{};  // the part of the file it shows, in file pixels (w 0: the whole file)
    int width_ = 0, height_ = 0;
    bool placeholder_ = false;
    bool opaque_ = false;
    SDL_Rect visible_{};
    SDL_Rect inside_{};
    std::vector<PictureRegion> regions_;
    bool linear_ = false;  // smoothed when scaled
    std::string path_;
    // Packed sheet frames: the frames asked for (rectangles of the part's texels), where each went,
    // and the part's size (0 × 0 for any other texture).
    std::vector<SDL_Rect> packedAsked_;
    std::vector<PackedFrame> packedFrames_;
    int packedPartW_ = 0, packedPartH_ = 0;
};
using TextureRef = std::shared_ptr<Texture>;

// Counters of the last drawn frame (for benchmarks and tests).
struct FrameStats {
    int drawCalls = 0;  // textures, rectangles and triangle lists sent to SDL
    int culled = 0;     // objects skipped as wholly off the screen or outside the clip
    int unseen = 0;     // drawings skipped as too faint to change a pixel visibly
    int insides = 0;    // blended copies sent as their opaque inside, unblended, and the strips around it
    int regions = 0;    // blended copies sent as their picture's regions
    int hidden = 0;     // drawings left out as wholly under a later opaque one
    int cut = 0;        // drawings sent in pieces around the part a later opaque one paints over
};

// One SDL call of a drawn frame as it was sent, kept when a recording is asked for (benchmarks
// replay a frame's draw list with raw SDL beside the display tree).
struct DrawCall {
    enum class Kind { copy, fill, geometry, clip };
    Kind kind = Kind::copy;
    SDL_Texture* texture = nullptr;  // copy and geometry (nullptr: untextured triangles)
    bool hasSrc = false;
    SDL_Rect src{};
    SDL_FRect dst{};   // copy and fill
    double angle = 0;  // copy
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_Color color{};                   // the colour and alpha modulation, or the fill colour
    std::vector<SDL_Vertex> vertices{};  // geometry
    std::vector<int> indices{};
    bool hasClip = false;  // clip: the rectangle in force from here on (none when false)
    SDL_Rect clipRect{};
};

// An opaque drawing whose 8-bit alpha is at most this changes no colour channel by more than this
// many steps of 255: nothing a player can see. The near-invisible touch areas (alpha 0.01, which
// rounds to 3) are therefore not filled, though they still take touches.
constexpr Uint8 kUnseenAlpha8 = 3;

// ---- what a frame's later opaque drawings hide
// A frame's drawings are held until its end; before they are sent, the pixels of each upright copy
// or fill that a later opaque drawing surely paints over are left out (pure functions, for tests).
//
// A drawing as the cutting sees it. An upright copy is cut along the edges of its source's texels
// (texelsW × texelsH of them laid over dst), a fill along whole pixels; neither is cut elsewhere, so
// every pixel a piece covers is drawn exactly as the whole would draw it.
struct Layer {
    SDL_FRect dst{};                 // its place (turned copies and triangles: their bounds)
    int texelsW = 0, texelsH = 0;    // a copy's source size; 0 × 0 for a fill
    bool upright = true;             // false: only left out when wholly hidden, never cut
    bool opaque = false;             // upright and paints every pixel it covers without blending
    bool hasClip = false;            // drawn only within clip
    SDL_Rect clip{};
};
// A part of a layer still to draw: its place, and the cells it takes of its texel grid (a fill's
// cells are the whole pixels from floor(dst.x), floor(dst.y)).
struct LayerPiece {
    SDL_FRect dst{};
    SDL_Rect cells{};
};
// The pixels an opaque layer surely paints (the pixels whose centres lie inside it, away from its
// edges by more than rounding can move them; on the software renderer, which draws a rectangle at
// its coordinates cut to whole pixels, exactly those), within its clip. w 0: none.
SDL_Rect surelyPainted(const Layer& layer, bool softwareRenderer);
// For each layer, the pieces of it still to draw once what later opaque layers surely paint is
// left out: none when it is wholly hidden, else at most maxPieces, cut only for at least minGain
// pixels each. On the software renderer only layers on whole pixels (fills, copies drawn pixel for
// pixel) are cut, into pieces on whole pixels; elsewhere a shared edge is kept off pixel centres.
std::vector<std::vector<LayerPiece>> cutHidden(const std::vector<Layer>& layers, bool softwareRenderer,
                                               int maxPieces = 10, double minGain = 4096);

// A path as the game writes it: resource-relative ("graphics/ui/pause.png") or absolute.
std::filesystem::path resolveResourcePath(const std::string& path);

class Renderer {
public:
    Renderer(Engine& engine, const Engine::Options& options);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Draws the stage into the window's back buffer or the offscreen surface.
    void render(Group& stage);
    // Shows the drawn frame in the window (nothing when headless).
    void present();
    // Saves the last drawn frame as PNG (windowed: call it before present()), only over a regular
    // file or onto a new name (files::writeOutputFile). False, and why, when it is not written.
    bool savePNG(const std::filesystem::path& file, std::string* why = nullptr);
    // A pixel of the last drawn frame (components 0..1; black outside the frame).
    Color pixelAt(int px, int py) const;
    // The pixel under a point in content coordinates.
    Color pixelAtContent(double x, double y) const;

    // Size of the drawn frame in pixels, and pixels per content unit in it.
    int outputWidth() const { return outW_; }
    int outputHeight() const { return outH_; }
    double pixelScale() const { return scale_; }
    // The transform from content coordinates to the pixels of the frame.
    Affine contentToPixels() const;
    SDL_Window* window() const { return window_; }
    SDL_Renderer* sdl() const { return renderer_; }
    const FrameStats& stats() const { return stats_; }
    // Keeps every SDL call of the frames drawn from now on in *calls (cleared at each frame's
    // start) until called with nullptr.
    void recordDrawCalls(std::vector<DrawCall>* calls) { record_ = calls; }
    // True: every drawing is blended and the unseen ones are drawn too, each sent whole as it comes
    // (no opaque insides, nothing left out under later opaque drawings), the slow way that the
    // shortcuts must match pixel for pixel within kUnseenAlpha8 (for tests).
    void setReferenceDrawing(bool on) { reference_ = on; }
    // True: sheet frames are packed on the software renderer too (packedFramesTexture; for tests
    // of the packing).
    void setPackedFramesEverywhere(bool on) { packedEverywhere_ = on; }
    // True where packedFramesTexture packs the frames.
    bool packsFrames() const { return !softwareRenderer_ || packedEverywhere_; }
    // False: nothing is culled, every drawing is sent to SDL wherever it lies (for benchmarks
    // whose baseline draws everything where it is, as a program without culling would).
    void setCulling(bool on) { culling_ = on; }

    // ---- textures
    // The texture of an image file, cached by path. A file that cannot be read gives the
    // placeholder checker (logged once per path); never nullptr.
    TextureRef texture(const std::string& path);
    // The texture of an image file made no larger than maxW × maxH pixels (keeping its shape;
    // smoothed down from the file, never enlarged). Cached by path and size; the file's own size
    // gives the same texture as texture(path).
    TextureRef fittedTexture(const std::string& path, double maxW, double maxH);
    // The texture of an image file made at w × h pixels in each direction on its own (smoothed
    // down from the file, never enlarged: the file's size where it is smaller): for a picture drawn
    // stretched or squeezed at a size of its own. The file's own size gives texture(path).
    TextureRef sizedTexture(const std::string& path, double w, double h);
    // Pixel size of an image file, or nothing when it is not a readable image.
    std::optional<std::pair<int, int>> imageSize(const std::string& path);
    // A texture made from a surface (not cached); nullptr when it fails.
    TextureRef textureFromSurface(SDL_Surface* surface, bool linear = true);
    // As texture() and fittedTexture(), without reading the file now when it is not cached: the
    // texture has its size at once (from the file's header) and is loading() while a worker thread
    // decodes it. A file that cannot be read gives the placeholder at once.
    TextureRef textureAhead(const std::string& path);
    TextureRef fittedTextureAhead(const std::string& path, double maxW, double maxH);
    TextureRef sizedTextureAhead(const std::string& path, double w, double h);
    // One frame of an image sheet kept alone, for a sheet drawn at that frame only: the frame's box
    // (in the sheet's content units; the sheet is contentW × contentH of them) cut from the file
    // and made at step pixels per content unit (never more than the file has). Cached by path, box
    // and size. A file that cannot be read gives the placeholder.
    TextureRef sheetFrameTexture(const std::string& path, int contentW, int contentH, SDL_Rect box, double step);
    TextureRef sheetFrameTextureAhead(const std::string& path, int contentW, int contentH, SDL_Rect box,
                                      double step);
    // Frames of an image sheet packed into one texture, for a sheet drawn at those frames only: the
    // part of the file their bounding box covers (content units), made as sheetFrameTexture makes
    // it, and each frame (a rectangle in content units) cut from that part to its visible texels
    // and packed (packFrames), so that the transparent cells and margins take no memory. Cached by
    // path, box, frames and size; the texture says where each frame went (Texture::packedFrames).
    // A frame's part drawn at its place in the frame's box gives the pixels the whole frame gives
    // where copies are placed where they are asked (an accelerated renderer). The software
    // renderer puts a scaled copy on whole pixels first, so that a part of a frame would be
    // smoothed from other points than the whole: there the box is kept as sheetFrameTexture
    // keeps it (no packed frames), unless packedFramesEverywhere is set.
    // A file that cannot be read gives the placeholder.
    TextureRef packedFramesTexture(const std::string& path, int contentW, int contentH, SDL_Rect box,
                                   const std::vector<SDL_Rect>& frames, double step);
    TextureRef packedFramesTextureAhead(const std::string& path, int contentW, int contentH, SDL_Rect box,
                                        const std::vector<SDL_Rect>& frames, double step);
    // The texels of a frame (content units) in a part of a sheet made partW × partH for box (content
    // units), rounded as a drawing of the part alone rounds them.
    static SDL_Rect partTexels(SDL_Rect box, int partW, int partH, SDL_Rect frame);
    // Makes a loading texture now, waiting for its picture when the worker is decoding it (nothing
    // for a texture that is not loading). While a frame is drawn, the first one that would wait
    // is not made then: the rest of the frame only notes which loading textures it meets
    // (probing() is true, and they stay loading), then all of them are made at once, the workers
    // and this thread decoding side by side, and the frame is drawn again.
    void finishLoading(Texture& texture);
    bool probing() const { return probing_; }
    // Makes the textures whose pictures the worker has finished, for at most budgetMs.
    void finishReadyTextures(double budgetMs);
    // A picture as the cache keeps it: a file at w × h pixels (0 × 0: its own size).
    struct PictureAsk {
        std::string path;
        int w = 0, h = 0;
        int regionX = 0, regionY = 0, regionW = 0, regionH = 0;  // a part of the file (sheetFrameTexture)
        // The frames packed from that part, in its texels (packedFramesTexture).
        std::vector<SDL_Rect> frames{};
        bool operator==(const PictureAsk& o) const;
    };
    // Keeps every picture asked for from now on in *into (for learning what a screen shows) until
    // called with nullptr.
    void recordPictures(std::vector<PictureAsk>* into) { asked_ = into; }
    std::vector<PictureAsk>* recordingPictures() const { return asked_; }
    // The texture of a picture kept by recordPictures, decoded ahead as textureAhead does.
    TextureRef pictureAhead(const PictureAsk& picture);
    // Pictures the worker has still to decode.
    std::size_t picturesPending() const;
    // The pixels per content unit the next frame is drawn with (pixelScale() is the last frame's).
    double nextPixelScale() const;

    // Drops cached textures that nothing else holds.
    void purgeUnusedTextures();
    std::size_t cachedTextureCount() const { return cache_.size(); }
    // One picture the cache holds, for memory reports.
    struct CachedPicture {
        std::string key;        // the path, with the size or part it was made at
        int w = 0, h = 0;       // its pixels
        bool loading = false;   // still decoding: no texture yet
        long holders = 0;       // handles held outside the cache
    };
    std::vector<CachedPicture> cachedPictures() const;
    // Bytes of the pictures decoded and waiting for their texture to be made.
    std::size_t decodedWaitingBytes() const;

    // ---- drawing, for display objects. (x, y, w, h) is a box in the object's local units, mapped
    // by toScreen; alpha is the final alpha of the drawing (tint.a multiplies it).
    void drawTexture(const Texture& tex, const SDL_Rect* src, double x, double y, double w, double h,
                     const Affine& toScreen, Color tint, float alpha);
    void fillRect(double x, double y, double w, double h, const Affine& toScreen, Color color, float alpha);
    // A convex polygon (triangle fan from the first point).
    void fillConvex(const std::vector<Vec2>& pts, const Affine& toScreen, Color color, float alpha);
    // The band between two closed outlines with the same number of points (a stroke).
    void fillRing(const std::vector<Vec2>& outer, const std::vector<Vec2>& inner, const Affine& toScreen,
                  Color color, float alpha);
    // True when the box lies wholly outside the frame or the current clip (counts as culled).
    bool culled(double x, double y, double w, double h, const Affine& toScreen);

    // Clipping to a box (local units under toScreen; its screen bounding rectangle, intersected
    // with the clip already in force). Every push needs a pop.
    void pushClip(double x, double y, double w, double h, const Affine& toScreen);
    void popClip();
    bool clipEmpty() const;

    // Counter of renderer remakes: cached drawings made before a change are stale.
    uint64_t generation() const { return generation_; }

private:
    friend class Texture;
    void createHeadless(int w, int h);
    void destroyRenderer();
    void ensureTarget();
    void applyClip();
    TextureRef placeholderFor(const std::string& path, int w, int h);
    // The cache key and pixel size of a file fitted into maxW × maxH (own: the file's own size);
    // nothing when the file is not a readable image.
    struct Fit {
        std::string key;
        int w = 0, h = 0;
        bool own = true;
        SDL_Rect region{};  // in file pixels; w 0: the whole file
        std::vector<SDL_Rect> frames{};  // packed from the picture, in its texels (none: not packed)
    };
    std::optional<Fit> fitFor(const std::string& path, double maxW, double maxH);
    std::optional<Fit> sizedFor(const std::string& path, double w, double h);
    std::optional<Fit> frameFitFor(const std::string& path, int contentW, int contentH, SDL_Rect box, double step);
    static Fit regionFit(const std::string& path, SDL_Rect region, int w, int h);
    // The whole file smoothed down to w × h (smaller than the file in one direction at least).
    static Fit shrunkFit(const std::string& path, int w, int h);
    // A region's fit with frames of it to pack (texels of the region's picture).
    static Fit packedFit(Fit regionFit, std::vector<SDL_Rect> frames);
    std::optional<Fit> packedFitFor(const std::string& path, int contentW, int contentH, SDL_Rect box,
                                    const std::vector<SDL_Rect>& frames, double step);
    // The picture of a fit, decoded on this thread.
    static DecodedPicture decodeFit(const std::string& path, const Fit& fit);
    // What a texture made for a fit keeps of it (its region, its packed frames).
    static void keepFit(Texture& t, const Fit& fit);
    std::optional<std::pair<int, int>> fileSize(const std::string& path);
    TextureRef ahead(const std::string& path, const Fit& fit);
    // The texture of a fit: cached, else made now from the loader's picture or decoded on the
    // spot; nullptr when the picture cannot be made at that size.
    TextureRef madeNow(const std::string& path, const Fit& fit);
    // A texture from a decoded picture (cached under key), or the placeholder when it has none.
    TextureRef cacheDecoded(const std::string& key, const std::string& path, DecodedPicture picture);
    // The same for a texture given its path and key (and what it keeps of its fit).
    TextureRef cacheDecoded(const TextureRef& texture, DecodedPicture picture);
    // Fills t with the texture of a decoded picture (or the placeholder); false for the placeholder.
    bool fill(Texture& t, DecodedPicture picture);
    bool unseen(Uint8 alpha8);
    // One SDL call of the frame as it is to be sent.
    struct Pending {
        DrawCall::Kind kind = DrawCall::Kind::copy;
        SDL_Texture* texture = nullptr;
        bool hasSrc = false;
        bool linear = false;  // a texture sampled smoothed
        SDL_Rect src{};
        SDL_FRect dst{};  // copy and fill
        double angle = 0;
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        SDL_Color color{};
        int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;  // geometry, in verts_, indices_
        int clip = -1;  // the clip in force: an index into clips_ (-1: none)
    };
    void recordGeometry(SDL_Texture* tex, const SDL_Vertex* v, int nv, const int* idx, int ni);
    // Untextured triangles of colour c: begun before their vertices and indices are added to
    // verts_ and indices_, queued after.
    Pending beginTriangles(SDL_Color c) const;
    void queueTriangles(Pending& p);
    void queue(const Pending& p);
    void send(const Pending& p);
    void sendHeld();
    // A blended upright copy whose parts land exactly: only its visible part, and at full alpha its
    // opaque inside unblended with the blended strips around it, when that is worth it.
    void queueParts(const Texture& tex, const Pending& whole, const SDL_Rect& wholeSrc, bool exactOnly);
    // A picture's regions as cells of its drawing's grid, and whether each is sent unblended.
    std::vector<SDL_Rect> regionCells_;
    std::vector<bool> regionOpaque_;

    Engine& engine_;
    bool headless_;
    bool softwareRenderer_ = true;  // SDL's software renderer (headless, or a window without GL)
    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::shared_ptr<RenderContext> ctx_;
    uint64_t generation_ = 0;
    int outW_ = 0, outH_ = 0;
    double scale_ = 1, offX_ = 0, offY_ = 0;

    std::unordered_map<std::string, TextureRef> cache_;
    std::unordered_set<std::string> loggedMissing_;
    std::unordered_map<std::string, std::pair<int, int>> fileSizes_;  // pixel sizes of files read
    std::size_t cacheBytes_ = 0;
    SDL_Texture* checker_ = nullptr;
    std::unique_ptr<PictureLoader> loader_;
    std::vector<PictureAsk>* asked_ = nullptr;
    void noteAsked(const Fit& fit, const std::string& path);

    std::vector<SDL_Rect> clipStack_;
    std::vector<SDL_Rect> clips_;  // every clip put in force this frame
    int clip_ = -1;                // the one in force now (index into clips_)
    int sentClip_ = -1;            // the one last given to SDL
    bool sentClipSet_ = false;     // whether SDL has been given one since the frame's start
    std::vector<Pending> held_;  // the frame's drawings, sent at its end (or before a texture goes)
    bool drawing_ = false;           // the stage is being drawn
    bool probing_ = false;           // ... only to learn which loading textures it needs
    bool probed_ = false;            // this frame has been looked at so already
    std::vector<TextureRef> wanted_;  // the loading textures met while probing, in drawing order
    void drawStage(Group& stage);
    void finishWanted();
    std::vector<Layer> layers_;
    FrameStats stats_;
    std::vector<DrawCall>* record_ = nullptr;
    bool reference_ = false;
    bool culling_ = true;
    bool packedEverywhere_ = false;
    std::vector<SDL_Vertex> verts_;  // the frame's triangles (Pending::firstVertex, firstIndex)
    std::vector<int> indices_;
};

}  // namespace engine
