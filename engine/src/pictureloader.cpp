#include "engine/pictureloader.h"

#include <SDL_image.h>
#include <png.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <vector>

namespace engine {

namespace {

SDL_Surface* shrink(SDL_Surface* s, int w, int h) {
    // Smoothing works in any 32-bit format: the file's own one spares a copy of the big picture.
    SDL_Surface* cur = s;
    if (s->format->BytesPerPixel != 4) {
        cur = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
    }
    const Uint32 format = cur ? cur->format->format : Uint32{SDL_PIXELFORMAT_ARGB8888};
    while (cur && (cur->w > 2 * w || cur->h > 2 * h)) {
        SDL_Surface* half = SDL_CreateRGBSurfaceWithFormat(0, std::max(w, (cur->w + 1) / 2),
                                                           std::max(h, (cur->h + 1) / 2), 32, format);
        if (half && SDL_SoftStretchLinear(cur, nullptr, half, nullptr) != 0) {
            SDL_FreeSurface(half);
            half = nullptr;
        }
        SDL_FreeSurface(cur);
        cur = half;
    }
    SDL_Surface* out = cur ? SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format) : nullptr;
    if (out && SDL_SoftStretchLinear(cur, nullptr, out, nullptr) != 0) {
        SDL_FreeSurface(out);
        out = nullptr;
    }
    if (cur) SDL_FreeSurface(cur);
    return out;
}

// A part of an 8-bit, non-interlaced RGB or RGBA PNG read row by row, keeping only the part's rows
// (and reading no further than its last): a frame cut from a big sheet never holds the whole
// picture. The pixels are the file's, as a whole decode cut afterwards gives them. Null for any
// other kind of PNG, or a file that cannot be read: the caller decodes it whole then.
SDL_Surface* decodePartRows(const std::filesystem::path& file, SDL_Rect region) {
#if SDL_BYTEORDER != SDL_LIL_ENDIAN
    (void)file;
    (void)region;
    return nullptr;
#else
    struct State {
        FILE* in = nullptr;
        png_structp png = nullptr;
        png_infop info = nullptr;
        png_bytep row = nullptr;
        SDL_Surface* cut = nullptr;
        ~State() {
            if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
            std::free(row);
            if (in) std::fclose(in);
        }
    };
    State st;  // kept out of the jump's way: nothing in it changes between setjmp and a longjmp
    State* const state = &st;
    state->in = std::fopen(file.c_str(), "rb");
    if (!state->in) return nullptr;
    // Quiet: a file it cannot read is decoded whole, which says what is wrong with it.
    state->png = png_create_read_struct(
        PNG_LIBPNG_VER_STRING, nullptr, [](png_structp p, png_const_charp) { png_longjmp(p, 1); },
        [](png_structp, png_const_charp) {});
    if (!state->png) return nullptr;
    state->info = png_create_info_struct(state->png);
    if (!state->info) return nullptr;
    if (setjmp(png_jmpbuf(state->png))) {
        if (state->cut) SDL_FreeSurface(state->cut);
        state->cut = nullptr;
        return nullptr;
    }
    png_init_io(state->png, state->in);
    png_read_info(state->png, state->info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(state->png, state->info, &w, &h, &depth, &colour, &interlace, nullptr, nullptr);
    if (depth != 8 || interlace != PNG_INTERLACE_NONE ||
        (colour != PNG_COLOR_TYPE_RGB && colour != PNG_COLOR_TYPE_RGBA) ||
        png_get_valid(state->png, state->info, PNG_INFO_tRNS) || w > 65535 || h > 65535)
        return nullptr;
    if (colour == PNG_COLOR_TYPE_RGB) png_set_filler(state->png, 0xff, PNG_FILLER_AFTER);
    png_set_bgr(state->png);  // B, G, R, A in memory: ARGB8888 on a little-endian machine
    png_read_update_info(state->png, state->info);
    if (png_get_rowbytes(state->png, state->info) != static_cast<png_size_t>(w) * 4) return nullptr;
    SDL_Rect whole{0, 0, static_cast<int>(w), static_cast<int>(h)}, part{};
    if (!SDL_IntersectRect(&region, &whole, &part)) part = {0, 0, 1, 1};
    state->row = static_cast<png_bytep>(std::malloc(static_cast<std::size_t>(w) * 4));
    state->cut = SDL_CreateRGBSurfaceWithFormat(0, part.w, part.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!state->row || !state->cut) {
        if (state->cut) SDL_FreeSurface(state->cut);
        return nullptr;
    }
    for (int y = 0; y < part.y + part.h; ++y) {
        png_read_row(state->png, state->row, nullptr);
        if (y >= part.y)
            std::memcpy(static_cast<Uint8*>(state->cut->pixels) + (y - part.y) * state->cut->pitch,
                        state->row + static_cast<std::size_t>(part.x) * 4, static_cast<std::size_t>(part.w) * 4);
    }
    SDL_Surface* out = state->cut;
    state->cut = nullptr;
    return out;
#endif
}

}  // namespace

bool surfaceIsOpaque(const SDL_Surface* s) {
    if (SDL_MUSTLOCK(s)) return false;
    for (int y = 0; y < s->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] >> 24) != 0xff) return false;
    }
    return true;
}

SDL_Rect surfaceVisibleRect(const SDL_Surface* s) {
    if (!s || s->w <= 0 || s->h <= 0) return {};
    auto alpha = [s](int x, int y) {
        return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch)[x] >> 24;
    };
    int top = 0, bottom = s->h, left = 0, right = s->w;
    auto rowClear = [&](int y) {
        for (int x = 0; x < s->w; ++x)
            if (alpha(x, y)) return false;
        return true;
    };
    auto columnClear = [&](int x) {  // between the rows found so far
        for (int y = top; y < bottom; ++y)
            if (alpha(x, y)) return false;
        return true;
    };
    while (top < bottom && rowClear(top)) ++top;
    if (top == bottom) return {};
    while (rowClear(bottom - 1)) --bottom;
    while (columnClear(left)) ++left;
    while (columnClear(right - 1)) --right;
    return {left, top, right - left, bottom - top};
}

namespace {

// The largest rectangle of cells that are all set, in a grid of n columns and `rows` rows whose
// row y is given by fillRow(y, set) (set[x] true for a set cell): a histogram of the heights of set
// columns standing on each row, and for each row the largest rectangle on it found with a stack of
// rising heights. Columns of height 0 are not stacked: a stretch of them costs a test each.
template <class FillRow>
SDL_Rect largestSetRect(int n, int rows, FillRow fillRow) {
    std::vector<int> heights(static_cast<std::size_t>(n) + 1, 0);  // a 0 at the end empties the stack
    std::vector<unsigned char> set(static_cast<std::size_t>(n), 0);
    std::vector<int> stack;
    stack.reserve(static_cast<std::size_t>(n) + 1);
    long best = 0;
    SDL_Rect found{};
    for (int y = 0; y < rows; ++y) {
        fillRow(y, set.data());
        for (int x = 0; x < n; ++x) heights[x] = set[x] ? heights[x] + 1 : 0;
        stack.clear();
        int base = 0;  // a rectangle popped from an empty stack reaches back to here
        for (int x = 0; x <= n; ++x) {
            const int here = heights[x];
            if (here == 0 && stack.empty()) {
                base = x + 1;
                continue;
            }
            while (!stack.empty() && heights[stack.back()] >= here) {
                const int h = heights[stack.back()];
                stack.pop_back();
                const int left = stack.empty() ? base : stack.back() + 1;
                const long size = static_cast<long>(h) * (x - left);
                if (size > best) {
                    best = size;
                    found = {left, y - h + 1, x - left, h};
                }
            }
            if (here == 0) base = x + 1;
            else stack.push_back(x);
        }
    }
    return found;
}

}  // namespace

SDL_Rect surfaceOpaqueRect(const SDL_Surface* s, SDL_Rect within) {
    if (!s || SDL_MUSTLOCK(s)) return {};
    const SDL_Rect whole{0, 0, s->w, s->h};
    SDL_Rect area{};
    if (!SDL_IntersectRect(&whole, &within, &area)) return {};
    auto row = [s](int y) { return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch); };
    auto opaque = [](Uint32 p) { return (p >> 24) == 0xff; };
    // Small pictures pixel by pixel. Big ones (a whole sheet) in cells of 2 × 2 pixels, a quarter
    // of the work, then grown by the pixel rows and columns around it that are opaque too: within
    // a pixel of the largest on each side.
    if (static_cast<long>(area.w) * area.h <= 512L * 512L) {
        SDL_Rect r = largestSetRect(area.w, area.h, [&](int y, unsigned char* set) {
            const Uint32* p = row(area.y + y) + area.x;
            for (int x = 0; x < area.w; ++x) set[x] = opaque(p[x]);
        });
        return r.w > 0 ? SDL_Rect{r.x + area.x, r.y + area.y, r.w, r.h} : SDL_Rect{};
    }
    SDL_Rect r = largestSetRect(area.w / 2, area.h / 2, [&](int y, unsigned char* set) {
        const Uint32* p0 = row(area.y + 2 * y) + area.x;
        const Uint32* p1 = row(area.y + 2 * y + 1) + area.x;
        for (int x = 0; x < area.w / 2; ++x)
            set[x] = opaque(p0[2 * x] & p0[2 * x + 1] & p1[2 * x] & p1[2 * x + 1]);
    });
    if (r.w <= 0) return {};
    r = {area.x + 2 * r.x, area.y + 2 * r.y, 2 * r.w, 2 * r.h};
    auto columnOpaque = [&](int x) {
        if (x < area.x || x >= area.x + area.w) return false;
        for (int y = r.y; y < r.y + r.h; ++y)
            if (!opaque(row(y)[x])) return false;
        return true;
    };
    auto rowOpaque = [&](int y) {
        if (y < area.y || y >= area.y + area.h) return false;
        const Uint32* p = row(y);
        for (int x = r.x; x < r.x + r.w; ++x)
            if (!opaque(p[x])) return false;
        return true;
    };
    if (columnOpaque(r.x - 1)) --r.x, ++r.w;
    if (columnOpaque(r.x + r.w)) ++r.w;
    if (rowOpaque(r.y - 1)) --r.y, ++r.h;
    if (rowOpaque(r.y + r.h)) ++r.h;
    return r;
}

namespace {

// What a plan of pieces costs to draw, in blended pixels of the picture: a piece (about what
// blending a thousand pixels takes on a software rasteriser), and an opaque pixel about half a
// blended one; what is left out costs nothing.
constexpr double kPieceCost = 1024;
constexpr double kOpaqueCost = 0.5;

enum class TileKind : unsigned char { clear, opaque, mixed };

struct PlanPiece {
    int x0, x1, y0, y1;  // in tiles, ends excluded
    bool opaque;
};

// The tiles of a picture and what drawing them costs.
struct TileGrid {
    std::vector<TileKind> kinds;  // row by row
    int nx = 0, ny = 0;
    int tile = 0, lastW = 0, lastH = 0;  // pixels of a tile, and of the last column and row
    double colWidth(int j) const { return j + 1 == nx ? lastW : tile; }
    double rowsHeight(int y0, int y1) const { return double(y1 - y0 - 1) * tile + (y1 == ny ? lastH : tile); }
};

// The cheapest way to draw one band of rows y0..y1 along its columns: runs of columns left out
// (all clear), opaque (all opaque) or blended, cut only where a column's kind changes. Its pieces
// go to out when given.
double planBand(const TileGrid& g, const std::vector<TileKind>& col, int y0, int y1, double pieceCost,
                std::vector<PlanPiece>* out) {
    // The runs of columns of one kind.
    struct Run {
        int x0, x1;
        TileKind kind;
        double width;
    };
    std::vector<Run> runs;
    for (int j = 0; j < g.nx; ++j) {
        if (!runs.empty() && runs.back().kind == col[j]) {
            runs.back().x1 = j + 1;
            runs.back().width += g.colWidth(j);
        } else {
            runs.push_back({j, j + 1, col[j], g.colWidth(j)});
        }
    }
    const double h = g.rowsHeight(y0, y1);
    const std::size_t n = runs.size();
    std::vector<double> best(n + 1, 0);
    std::vector<int> from(n + 1, -1);
    for (std::size_t j = 1; j <= n; ++j) {
        if (runs[j - 1].kind == TileKind::clear) {  // a piece never ends on a clear run
            best[j] = best[j - 1];
            from[j] = -1;
            continue;
        }
        best[j] = std::numeric_limits<double>::infinity();
        double width = 0;
        for (std::size_t i = j; i-- > 0;) {
            width += runs[i].width;
            if (runs[i].kind == TileKind::clear) continue;  // nor starts on one
            const bool opaque = i + 1 == j && runs[i].kind == TileKind::opaque;
            const double c = best[i] + pieceCost + h * width * (opaque ? kOpaqueCost : 1.0);
            if (c < best[j]) {
                best[j] = c;
                from[j] = static_cast<int>(i);
            }
        }
    }
    if (out)
        for (std::size_t j = n; j > 0;) {
            if (from[j] < 0) {
                --j;
                continue;
            }
            const Run& first = runs[static_cast<std::size_t>(from[j])];
            const bool opaque = static_cast<std::size_t>(from[j]) + 1 == j && first.kind == TileKind::opaque;
            out->push_back({first.x0, runs[j - 1].x1, y0, y1, opaque});
            j = static_cast<std::size_t>(from[j]);
        }
    return best[n];
}

// The cheapest cut of the rows into bands of at most kMaxBand rows, each drawn by planBand; then
// equal pieces of bands one under another joined.
std::vector<PlanPiece> planRegions(const TileGrid& g, double pieceCost) {
    constexpr int kMaxBand = 16;
    std::vector<double> best(static_cast<std::size_t>(g.ny) + 1, 0);
    std::vector<int> from(static_cast<std::size_t>(g.ny) + 1, 0);
    std::vector<TileKind> col(static_cast<std::size_t>(g.nx));
    for (int y1 = 1; y1 <= g.ny; ++y1) {
        best[y1] = std::numeric_limits<double>::infinity();
        for (int y0 = y1 - 1; y0 >= std::max(0, y1 - kMaxBand); --y0) {
            for (int j = 0; j < g.nx; ++j) {
                const TileKind k = g.kinds[static_cast<std::size_t>(y0) * g.nx + j];
                col[j] = y0 == y1 - 1 ? k : col[j] == k ? k : col[j] == TileKind::clear && k == TileKind::clear ? k : TileKind::mixed;
            }
            const double c = best[y0] + planBand(g, col, y0, y1, pieceCost, nullptr);
            if (c < best[y1]) {
                best[y1] = c;
                from[y1] = y0;
            }
        }
    }
    std::vector<int> cuts;
    for (int y = g.ny; y > 0; y = from[y]) cuts.push_back(y);
    cuts.push_back(0);
    std::reverse(cuts.begin(), cuts.end());
    std::vector<PlanPiece> out, band, open, still;
    for (std::size_t b = 0; b + 1 < cuts.size(); ++b) {
        const int y0 = cuts[b], y1 = cuts[b + 1];
        for (int j = 0; j < g.nx; ++j) {
            TileKind k = g.kinds[static_cast<std::size_t>(y0) * g.nx + j];
            for (int y = y0 + 1; y < y1; ++y)
                if (g.kinds[static_cast<std::size_t>(y) * g.nx + j] != k) k = TileKind::mixed;
            col[j] = k;
        }
        band.clear();
        planBand(g, col, y0, y1, pieceCost, &band);
        still.clear();
        for (const PlanPiece& r : band) {
            auto up = std::find_if(open.begin(), open.end(),
                                   [&](const PlanPiece& o) { return o.x0 == r.x0 && o.x1 == r.x1 && o.opaque == r.opaque; });
            if (up != open.end()) {
                PlanPiece grown = *up;
                grown.y1 = y1;
                still.push_back(grown);
                open.erase(up);
            } else {
                still.push_back(r);
            }
        }
        out.insert(out.end(), open.begin(), open.end());
        open.swap(still);
    }
    out.insert(out.end(), open.begin(), open.end());
    return out;
}

}  // namespace

std::vector<PictureRegion> surfaceRegions(const SDL_Surface* s, SDL_Rect visible) {
    if (!s || SDL_MUSTLOCK(s) || visible.w <= 0 || visible.h <= 0 ||
        static_cast<long>(visible.w) * visible.h < kRegionsMinPixels ||
        static_cast<long>(visible.w) * visible.h > kRegionsMaxPixels)
        return {};
    // The tiles cover the visible box and the margin around it: what is left out outside them is
    // clear with its margin too.
    constexpr int T = kRegionTile, m = kRegionMargin;
    const SDL_Rect whole{0, 0, s->w, s->h};
    SDL_Rect area{visible.x - m, visible.y - m, visible.w + 2 * m, visible.h + 2 * m};
    if (!SDL_IntersectRect(&area, &whole, &area)) return {};
    const int nx = (area.w + T - 1) / T, ny = (area.h + T - 1) / T;
    // For each tile, over its pixels and those within m of it: the OR and the AND of their alphas.
    std::vector<Uint32> any(static_cast<std::size_t>(nx) * ny, 0), all(static_cast<std::size_t>(nx) * ny, ~0u);
    const int yTop = std::max(0, area.y - m), yEnd = std::min(s->h, area.y + area.h + m);
    for (int y = yTop; y < yEnd; ++y) {
        const auto* p = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        // The tile rows whose pixels, grown by m, hold this row.
        const int rel = y - area.y;  // at least -m
        const int ty0 = std::max(0, (rel - m + T) / T - 1), ty1 = std::min(ny - 1, (rel + m) / T);
        for (int tx = 0; tx < nx; ++tx) {
            const int x0 = std::max(0, area.x + tx * T - m);
            const int x1 = std::min(s->w, area.x + std::min(area.w, tx * T + T) + m);
            Uint32 o = 0, a = ~0u;
            for (int x = x0; x < x1; ++x) o |= p[x], a &= p[x];
            for (int ty = ty0; ty <= ty1; ++ty) {
                any[static_cast<std::size_t>(ty) * nx + tx] |= o;
                all[static_cast<std::size_t>(ty) * nx + tx] &= a;
            }
        }
    }
    TileGrid g;
    g.kinds.resize(any.size());
    for (std::size_t i = 0; i < any.size(); ++i)
        g.kinds[i] = (any[i] >> 24) == 0 ? TileKind::clear : (all[i] >> 24) == 0xff ? TileKind::opaque : TileKind::mixed;
    g.nx = nx;
    g.ny = ny;
    g.tile = T;
    g.lastW = area.w - (nx - 1) * T;
    g.lastH = area.h - (ny - 1) * T;
    // The cheapest plan that keeps to kRegionsMax pieces: pieces dearer while it has more.
    std::vector<PlanPiece> best;
    for (double pieceCost = kPieceCost;; pieceCost *= 2) {
        best = planRegions(g, pieceCost);
        if (best.size() <= static_cast<std::size_t>(kRegionsMax)) break;
    }
    if (best.empty() || (best.size() == 1 && !best[0].opaque)) return {};
    std::vector<PictureRegion> out;
    out.reserve(best.size());
    for (const PlanPiece& p : best) {
        const int x0 = area.x + p.x0 * T, y0 = area.y + p.y0 * T;
        const int x1 = area.x + std::min(area.w, p.x1 * T), y1 = area.y + std::min(area.h, p.y1 * T);
        out.push_back({{x0, y0, x1 - x0, y1 - y0}, p.opaque});
    }
    return out;
}

namespace {

// The pixels decodePicture gives, in ARGB8888 (nullptr when they cannot be made).
SDL_Surface* decodeSurface(const std::filesystem::path& file, int w, int h, SDL_Rect region) {
    const bool inPart = region.w > 0 && region.h > 0;
    SDL_Surface* s = inPart ? decodePartRows(file, region) : nullptr;
    const bool rowsCut = s != nullptr;
    if (!s) s = IMG_Load(file.c_str());
    if (!s) return nullptr;
    if (inPart && !rowsCut) {
        SDL_Rect whole{0, 0, s->w, s->h}, part{};
        if (!SDL_IntersectRect(&region, &whole, &part)) part = {0, 0, 1, 1};
        // Copied as it is (no blending), in ARGB8888: the cut keeps the file's pixels exactly.
        SDL_Surface* cut = SDL_CreateRGBSurfaceWithFormat(0, part.w, part.h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (cut) {
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
            if (SDL_BlitSurface(s, &part, cut, nullptr) != 0) {
                SDL_FreeSurface(cut);
                cut = nullptr;
            }
        }
        SDL_FreeSurface(s);
        if (!cut) return nullptr;
        s = cut;
    }
    if (w > 0 && h > 0 && (w < s->w || h < s->h)) {
        s = shrink(s, w, h);
        if (!s) return nullptr;
    }
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        if (!argb) return nullptr;
        s = argb;
    }
    return s;
}

DecodedPicture analysed(SDL_Surface* s) {
    if (!s) return {};
    const bool opaque = surfaceIsOpaque(s);
    const SDL_Rect visible = surfaceVisibleRect(s);
    if (opaque) return {s, true, visible, visible, {}, {}};
    // A big ragged picture is drawn by its regions; the one opaque inside serves the rest.
    std::vector<PictureRegion> regions = surfaceRegions(s, visible);
    const SDL_Rect inside = regions.empty() ? surfaceOpaqueRect(s, visible) : SDL_Rect{};
    return {s, false, visible, inside, std::move(regions), {}};
}

}  // namespace

DecodedPicture decodePicture(const std::filesystem::path& file, int w, int h, SDL_Rect region) {
    return analysed(decodeSurface(file, w, h, region));
}

ShelfPacking packShelves(const std::vector<SDL_Point>& sizes, int rowWidth, int gutter) {
    ShelfPacking out;
    out.places.assign(sizes.size(), SDL_Point{-1, -1});
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < sizes.size(); ++i)
        if (sizes[i].x > 0 && sizes[i].y > 0) order.push_back(i);
    if (order.empty()) return out;
    // The tallest first, so that each shelf wastes little above its shorter rectangles.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return sizes[a].y != sizes[b].y ? sizes[a].y > sizes[b].y : sizes[a].x > sizes[b].x;
    });
    int x = gutter, y = gutter, shelf = 0;
    for (std::size_t i : order) {
        const SDL_Point size = sizes[i];
        if (x > gutter && x + size.x + gutter > rowWidth) {
            y += shelf + gutter;
            x = gutter;
            shelf = 0;
        }
        out.places[i] = {x, y};
        x += size.x + gutter;
        shelf = std::max(shelf, size.y);
        out.width = std::max(out.width, x);
    }
    out.height = y + shelf + gutter;
    return out;
}

DecodedPicture packFrames(SDL_Surface* part, const std::vector<SDL_Rect>& frames) {
    if (!part) return {};
    if (part->format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(part)) {
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(part, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(part);
        if (!argb) return {};
        part = argb;
    }
    const SDL_Rect whole{0, 0, part->w, part->h};
    std::vector<PackedFrame> placed(frames.size());
    std::vector<SDL_Rect> cuts;  // the texels kept, in the part: one for each distinct cut
    std::vector<int> cutOf(frames.size(), -1);
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const SDL_Rect& asked = frames[i];
        placed[i].frameW = asked.w;
        placed[i].frameH = asked.h;
        SDL_Rect in{};
        if (!SDL_IntersectRect(&asked, &whole, &in)) continue;
        // The frame's pixels seen as a surface of their own, without a copy.
        SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(
            static_cast<Uint8*>(part->pixels) + in.y * part->pitch + in.x * 4, in.w, in.h, 32, part->pitch,
            SDL_PIXELFORMAT_ARGB8888);
        if (!view) continue;
        const SDL_Rect seen = surfaceVisibleRect(view);
        SDL_FreeSurface(view);
        if (seen.w <= 0) continue;
        const SDL_Rect grown{in.x + seen.x - 1, in.y + seen.y - 1, seen.w + 2, seen.h + 2};
        SDL_Rect cut{};
        SDL_IntersectRect(&grown, &in, &cut);
        auto same = std::find_if(cuts.begin(), cuts.end(),
                                 [&](const SDL_Rect& c) { return SDL_RectEquals(&c, &cut); });
        cutOf[i] = static_cast<int>(same - cuts.begin());
        if (same == cuts.end()) cuts.push_back(cut);
        placed[i].offX = cut.x - asked.x;
        placed[i].offY = cut.y - asked.y;
    }
    std::vector<SDL_Point> sizes;
    sizes.reserve(cuts.size());
    for (const SDL_Rect& c : cuts) sizes.push_back({c.w, c.h});
    const ShelfPacking packing = packShelves(sizes, part->w);
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(
        0, std::max(1, packing.width), std::max(1, packing.height), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) {
        SDL_FreeSurface(part);
        return {};
    }
    std::memset(out->pixels, 0, static_cast<std::size_t>(out->pitch) * out->h);  // the gutters: transparent
    for (std::size_t c = 0; c < cuts.size(); ++c) {
        const SDL_Rect& from = cuts[c];
        const SDL_Point to = packing.places[c];
        for (int y = 0; y < from.h; ++y)
            std::memcpy(static_cast<Uint8*>(out->pixels) + (to.y + y) * out->pitch + to.x * 4,
                        static_cast<const Uint8*>(part->pixels) + (from.y + y) * part->pitch + from.x * 4,
                        static_cast<std::size_t>(from.w) * 4);
    }
    SDL_FreeSurface(part);
    for (std::size_t i = 0; i < frames.size(); ++i)
        if (cutOf[i] >= 0) {
            const SDL_Rect& from = cuts[static_cast<std::size_t>(cutOf[i])];
            const SDL_Point to = packing.places[static_cast<std::size_t>(cutOf[i])];
            placed[i].at = {to.x, to.y, from.w, from.h};
        }
    DecodedPicture p = analysed(out);
    p.packedFrames = std::move(placed);
    return p;
}

DecodedPicture decodePackedFrames(const std::filesystem::path& file, int w, int h, SDL_Rect region,
                                  const std::vector<SDL_Rect>& frames) {
    SDL_Surface* part = decodeSurface(file, w, h, region);
    if (!part) return {};
    return packFrames(part, frames);
}

std::optional<std::pair<int, int>> pictureFileSize(const std::filesystem::path& file) {
    // A PNG holds its size at bytes 16 to 23 (the IHDR chunk, big-endian), after its signature.
    std::array<unsigned char, 24> head{};
    {
        std::ifstream in(file, std::ios::binary);
        if (!in) return std::nullopt;
        in.read(reinterpret_cast<char*>(head.data()), head.size());
        static constexpr std::array<unsigned char, 8> kSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        if (in.gcount() == static_cast<std::streamsize>(head.size()) &&
            std::equal(kSignature.begin(), kSignature.end(), head.begin()) && head[12] == 'I' &&
            head[13] == 'H' && head[14] == 'D' && head[15] == 'R') {
            auto be = [&](int at) {
                return (int(head[at]) << 24) | (int(head[at + 1]) << 16) | (int(head[at + 2]) << 8) |
                       int(head[at + 3]);
            };
            const int w = be(16), h = be(20);
            if (w > 0 && h > 0) return std::pair{w, h};
            return std::nullopt;
        }
    }
    SDL_Surface* s = IMG_Load(file.c_str());
    if (!s) return std::nullopt;
    std::pair size{s->w, s->h};
    SDL_FreeSurface(s);
    return size;
}

PictureLoader::PictureLoader() = default;

PictureLoader::~PictureLoader() {
    {
        std::lock_guard lock(m_);
        stop_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    for (SDL_Thread* t : workers_) SDL_WaitThread(t, nullptr);
    for (auto& [key, p] : ready_)
        if (p.surface) SDL_FreeSurface(p.surface);
}

DecodedPicture PictureLoader::decode(const Job& job) {
    if (!job.frames.empty()) return decodePackedFrames(job.file, job.w, job.h, job.region, job.frames);
    return decodePicture(job.file, job.w, job.h, job.region);
}

void PictureLoader::request(const std::string& key, const std::filesystem::path& file, int w, int h,
                            SDL_Rect region, std::vector<SDL_Rect> frames) {
    {
        std::lock_guard lock(m_);
        if (stop_ || busy_.count(key) || ready_.count(key) ||
            std::any_of(queue_.begin(), queue_.end(), [&](const Job& j) { return j.key == key; }))
            return;
        queue_.push_back({key, file, w, h, region, std::move(frames)});
        // Two workers: a big picture does not hold up the small ones behind it for long.
        constexpr std::size_t kWorkers = 2;
        if (workers_.size() < kWorkers) {
            SDL_Thread* t = SDL_CreateThread(
                [](void* self) {
                    static_cast<PictureLoader*>(self)->loop();
                    return 0;
                },
                "pictures", this);
            if (t) workers_.push_back(t);
        }
    }
    wake_.notify_one();
}

bool PictureLoader::has(const std::string& key) const {
    std::lock_guard lock(m_);
    auto busy = busy_.find(key);
    return (busy != busy_.end() && !busy->second) || ready_.count(key) ||
           std::any_of(queue_.begin(), queue_.end(), [&](const Job& j) { return j.key == key; });
}

bool PictureLoader::waiting(const std::string& key) const {
    std::lock_guard lock(m_);
    auto busy = busy_.find(key);
    return (busy != busy_.end() && !busy->second) ||
           std::any_of(queue_.begin(), queue_.end(), [&](const Job& j) { return j.key == key; });
}

bool PictureLoader::queued(const std::string& key) const {
    std::lock_guard lock(m_);
    return std::any_of(queue_.begin(), queue_.end(), [&](const Job& j) { return j.key == key; });
}

void PictureLoader::hurry(const std::vector<std::string>& keys) {
    {
        std::lock_guard lock(m_);
        std::deque<Job> first;
        for (const std::string& key : keys) {
            auto it = std::find_if(queue_.begin(), queue_.end(), [&](const Job& j) { return j.key == key; });
            if (it == queue_.end()) continue;
            first.push_back(std::move(*it));
            queue_.erase(it);
        }
        if (first.empty()) return;
        queue_.insert(queue_.begin(), std::make_move_iterator(first.begin()), std::make_move_iterator(first.end()));
    }
    wake_.notify_all();
}

std::optional<DecodedPicture> PictureLoader::take(const std::string& key) {
    std::unique_lock lock(m_);
    auto queued = std::find_if(queue_.begin(), queue_.end(), [&](const Job& j) { return j.key == key; });
    if (queued != queue_.end()) {
        Job job = std::move(*queued);
        queue_.erase(queued);
        lock.unlock();
        return decode(job);
    }
    if (auto busy = busy_.find(key); busy != busy_.end() && !busy->second)
        done_.wait(lock, [&] { return !busy_.count(key); });
    auto it = ready_.find(key);
    if (it == ready_.end()) return std::nullopt;
    DecodedPicture p = it->second;
    ready_.erase(it);
    readyOrder_.erase(std::remove(readyOrder_.begin(), readyOrder_.end(), key), readyOrder_.end());
    return p;
}

std::optional<std::pair<std::string, DecodedPicture>> PictureLoader::takeReady() {
    std::lock_guard lock(m_);
    if (readyOrder_.empty()) return std::nullopt;
    std::string key = readyOrder_.front();
    readyOrder_.erase(readyOrder_.begin());
    auto it = ready_.find(key);
    DecodedPicture p = it->second;
    ready_.erase(it);
    return std::pair{std::move(key), p};
}

void PictureLoader::drop(const std::string& key) {
    std::lock_guard lock(m_);
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(), [&](const Job& j) { return j.key == key; }),
                 queue_.end());
    if (auto busy = busy_.find(key); busy != busy_.end()) busy->second = true;
    if (auto it = ready_.find(key); it != ready_.end()) {
        if (it->second.surface) SDL_FreeSurface(it->second.surface);
        ready_.erase(it);
        readyOrder_.erase(std::remove(readyOrder_.begin(), readyOrder_.end(), key), readyOrder_.end());
    }
}

void PictureLoader::dropAll() {
    std::lock_guard lock(m_);
    queue_.clear();
    for (auto& [key, dropped] : busy_) dropped = true;
    for (auto& [key, p] : ready_)
        if (p.surface) SDL_FreeSurface(p.surface);
    ready_.clear();
    readyOrder_.clear();
}

std::size_t PictureLoader::pending() const {
    std::lock_guard lock(m_);
    return queue_.size() + busy_.size();
}

std::size_t PictureLoader::readyBytes() const {
    std::lock_guard lock(m_);
    std::size_t bytes = 0;
    for (const auto& [key, p] : ready_)
        if (p.surface) bytes += static_cast<std::size_t>(p.surface->pitch) * p.surface->h;
    return bytes;
}

void PictureLoader::loop() {
    std::unique_lock lock(m_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
        if (stop_) return;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        busy_[job.key] = false;
        lock.unlock();
        DecodedPicture p = decode(job);
        lock.lock();
        auto busy = busy_.find(job.key);
        if (busy->second || stop_) {
            if (p.surface) SDL_FreeSurface(p.surface);
        } else {
            ready_[job.key] = p;
            readyOrder_.push_back(job.key);
        }
        busy_.erase(busy);
        done_.notify_all();
#if defined(__GLIBC__)
        // A decode lets go of the whole picture and the steps of its shrinking; once the queue is
        // empty that memory goes back to the system here, off the frame, instead of staying with
        // the allocator until a screen change is over.
        if (queue_.empty() && !stop_) {
            lock.unlock();
            malloc_trim(0);
            lock.lock();
        }
#endif
    }
}

}  // namespace engine
