/*
 * Turns a string into wrapped lines, then into a white texture that is tinted when drawn. A font
 * name resolves to a file, a file and pixel size to a shared cached face, and each line splits
 * into runs according to which face provides its characters. Text works in two stages: layout
 * measures at the content size and fixes the box, while rebuildTexture paints at the renderer's
 * pixel scale once draw finds the texture stale. Faces stay in the cache until closeFonts, and the
 * fallback files are resolved again when their names or the resource folder change.
 */
#include "engine/text.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "engine/engine.h"
#include "engine/files.h"
#include "engine/log.h"

namespace engine {
namespace text {
namespace {

const char* const kSystemSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kSystemSansBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

bool g_inited = false;
// Owns the faces, keyed by file and size. A null entry records a failed open, so the same file and
// size is not tried again until closeFonts empties the map.
std::unordered_map<std::string, TTF_Font*> g_fonts;
// Holds both font names that were not found and files that would not open, so that each is logged
// once.
std::unordered_set<std::string> g_loggedFonts;
std::vector<std::string> g_fallbackNames = {kSystemSans, "fonts/DejaVuSans.ttf", "fonts/Roboto-Regular.ttf"};
// Resolved fallback files, valid for one resource folder.
std::vector<std::string> g_fallbackFiles;
std::string g_fallbackResDir;
bool g_fallbackResolved = false;

bool isFile(const std::filesystem::path& p) {
    std::error_code ec;
    // The error_code overload does not throw; a path that cannot be examined counts as no file.
    return std::filesystem::is_regular_file(p, ec);
}

std::string firstExisting(std::initializer_list<std::filesystem::path> candidates) {
    for (const auto& c : candidates)
        if (isFile(c)) return c.string();
    return {};
}

// Bold falls through to the regular face when no bold file exists. The result can still be empty,
// which fontAt answers with null.
std::string defaultFace(bool bold) {
    if (bold) {
        auto f = firstExisting({files::resource("fonts/Roboto-Bold.ttf"), kSystemSansBold});
        if (!f.empty()) return f;
    }
    return firstExisting({files::resource("fonts/Roboto-Regular.ttf"), kSystemSans});
}

TTF_Font* fontAt(const std::string& file, int px) {
    if (file.empty()) return nullptr;
    initFonts();
    // The size is part of the key because a face is opened at one size: "a.ttf" at 24 pixels is
    // kept as "a.ttf@24".
    std::string key = file + '@' + std::to_string(px);
    if (auto it = g_fonts.find(key); it != g_fonts.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(file.c_str(), px);
    if (!f && g_loggedFonts.insert(file).second)
        log("font cannot be opened: " + file + ": " + TTF_GetError());
    g_fonts[key] = f;
    return f;
}

// The reference is to the shared list, which a later call may refill, so use it at once rather
// than keep it.
const std::vector<std::string>& fallbackFiles() {
    std::string res = files::resourceDir().string();
    if (!g_fallbackResolved || res != g_fallbackResDir) {
        g_fallbackFiles.clear();
        for (const auto& n : g_fallbackNames) {
            // A name that is not found resolves to the default face, so several names can give the
            // same file; the search below keeps the first.
            std::string f = resolveFont(n);
            if (!f.empty() &&
                std::find(g_fallbackFiles.begin(), g_fallbackFiles.end(), f) == g_fallbackFiles.end())
                g_fallbackFiles.push_back(f);
        }
        g_fallbackResDir = res;
        g_fallbackResolved = true;
    }
    return g_fallbackFiles;
}

// Decodes one UTF-8 character at s[i]; advances i. Bad bytes read as U+FFFD, one byte each.
uint32_t nextCodepoint(const std::string& s, std::size_t& i) {
    auto b = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits give the length: 0xc3 starts a two-byte character. A continuation
    // byte such as 0xa9 matches no pattern and gives 0.
    int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xe ? 3 : (b >> 3) == 0x1e ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
        ++i;
        return 0xfffd;
    }
    // Keeps the lead byte's payload, and each later byte adds six bits: 0xc3 0xa9 gives 0x03, then
    // 0x03 << 6 | 0x29 = 0xe9.
    uint32_t cp = len == 1 ? b : len == 2 ? (b & 0x1f) : len == 3 ? (b & 0x0f) : (b & 0x07);
    for (int k = 1; k < len; ++k) {
        auto c = static_cast<unsigned char>(s[i + k]);
        // Only the lead byte is consumed here, so the byte that broke the sequence is decoded
        // afresh by the next call.
        if ((c >> 6) != 0x2) {
            ++i;
            return 0xfffd;
        }
        cp = (cp << 6) | (c & 0x3f);
    }
    i += len;
    return cp;
}

// The faces of one text at one pixel size: its own first, then the fallbacks, which are opened
// only when a character is missing from its own face (most texts never need them, and opening a
// face costs milliseconds).
struct Chain {
    // Borrowed, not copied: the string passed to chainFor must outlive the chain, since all()
    // reads it later.
    const std::string* file = nullptr;
    int px = 0;
    TTF_Font* own = nullptr;  // the text's own face, else the first fallback that opens
    mutable std::vector<TTF_Font*> fonts;  // own first, then the other fallbacks, once opened
    mutable bool opened = false;
    TTF_Font* primary() const { return own; }
    // Fills the list on first use, which is why the members are mutable. The text's own file is
    // skipped by name, and own by pointer, because own may itself be a fallback standing in.
    const std::vector<TTF_Font*>& all() const {
        if (!opened) {
            opened = true;
            fonts.assign(1, own);
            for (const auto& fb : fallbackFiles()) {
                if (fb == *file) continue;
                if (TTF_Font* f = fontAt(fb, px); f && f != own) fonts.push_back(f);
            }
        }
        return fonts;
    }
};

// When no face opens at all, own stays null, so callers test primary() before using the chain.
Chain chainFor(const std::string& file, int px) {
    Chain c;
    c.file = &file;
    c.px = px;
    c.own = fontAt(file, px);
    if (!c.own) {
        // Its own face cannot be opened: the first fallback that opens stands in for it.
        for (const auto& fb : fallbackFiles()) {
            if (fb == file) continue;
            if ((c.own = fontAt(fb, px))) break;
        }
    }
    return c;
}

struct Run {
    TTF_Font* font;
    std::string text;
};

// Splits a line into runs of characters drawn from one face each.
std::vector<Run> splitRuns(const std::string& s, const Chain& chain) {
    std::vector<Run> runs;
    if (!chain.primary()) return runs;
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t start = i;
        uint32_t cp = nextCodepoint(s, i);
        TTF_Font* f = chain.primary();
        // Blanks and control characters stay with the primary face even if it lacks them, so they
        // never cause the fallbacks to be opened. A character that no face provides stays there
        // too.
        if (cp > 0x20 && cp != 0xa0 && !TTF_GlyphIsProvided32(f, cp)) {
            for (TTF_Font* fb : chain.all())
                if (TTF_GlyphIsProvided32(fb, cp)) {
                    f = fb;
                    break;
                }
        }
        // A new run starts only when the face changes: if just the middle character of "abc" needs
        // a fallback, the result is three runs. The original bytes are copied, so the runs joined
        // together equal the input.
        if (runs.empty() || runs.back().font != f) runs.push_back({f, {}});
        runs.back().text.append(s, start, i - start);
    }
    return runs;
}

// A failed measurement counts as width 0, and rebuildTexture then skips drawing that run.
int runWidth(const Run& r) {
    int w = 0, h = 0;
    if (r.text.empty() || TTF_SizeUTF8(r.font, r.text.c_str(), &w, &h) != 0) return 0;
    return w;
}

int measure(const std::string& s, const Chain& chain) {
    int w = 0;
    for (const Run& r : splitRuns(s, chain)) w += runWidth(r);
    return w;
}

// Breaks one paragraph (no '\n') into lines no wider than maxW pixels.
void wrapParagraph(const std::string& p, double maxW, const Chain& chain, std::vector<std::string>& out) {
    std::size_t pos = 0;
    if (p.empty()) {
        // An empty paragraph still makes a line, so "a\n\nb" keeps its blank middle line.
        out.emplace_back();
        return;
    }
    while (pos < p.size()) {
        if (measure(p.substr(pos), chain) <= maxW) {
            out.push_back(p.substr(pos));
            return;
        }
        std::size_t best = std::string::npos;
        // Looks for the last space at which the line still fits. Starting at pos + 1 keeps the
        // line from being empty, so every pass moves forward.
        for (std::size_t i = p.find(' ', pos + 1); i != std::string::npos; i = p.find(' ', i + 1)) {
            if (measure(p.substr(pos, i - pos), chain) <= maxW) best = i;
            else break;
        }
        if (best != std::string::npos) {
            out.push_back(p.substr(pos, best - pos));
            // The space at the break belongs to neither line: if "aa bb" fits out of "aa bb cc",
            // best is 5 and the next line starts at 6.
            pos = best + 1;
            continue;
        }
        // One word wider than the line: break it between characters (at least one per line).
        std::size_t end = pos, i = pos;
        // The first character is taken without measuring. Otherwise a width narrower than one
        // glyph would leave pos unchanged and the loop would not end.
        nextCodepoint(p, i);
        end = i;
        while (i < p.size()) {
            std::size_t j = i;
            nextCodepoint(p, j);
            if (measure(p.substr(pos, j - pos), chain) > maxW) break;
            end = i = j;
        }
        out.push_back(p.substr(pos, end - pos));
        pos = end;
        // A blank where the word broke off starts no line.
        if (pos < p.size() && p[pos] == ' ') ++pos;
    }
}

}  // namespace

// After a failure g_inited stays false, so the next fontAt tries again.
void initFonts() {
    if (g_inited) return;
    if (TTF_Init() == 0) g_inited = true;
}

// Faces must be closed before TTF_Quit. Every TTF_Font pointer handed out earlier is dead
// afterwards; a Text keeps only its file name, so its next layout or rebuild opens the face anew.
void closeFonts() {
    for (auto& [k, f] : g_fonts)
        if (f) TTF_CloseFont(f);
    g_fonts.clear();
    if (g_inited) TTF_Quit();
    g_inited = false;
}

// Names are resolved at the next fallbackFiles call. Texts already laid out keep their lines and
// box until something lays them out again.
void setFallbackFonts(std::vector<std::string> fonts) {
    g_fallbackNames = std::move(fonts);
    g_fallbackResolved = false;
}

std::vector<std::string> fallbackFonts() { return g_fallbackNames; }

// Tries the path as given, then with ".ttf" and ".otf" added, so "fonts/Title" can find
// "fonts/Title.ttf". The result is empty only when no default face exists either.
std::string resolveFont(const std::string& name) {
    if (name.empty() || name == "default" || name == "system") return defaultFace(false);
    if (name == "default-bold") return defaultFace(true);
    std::filesystem::path p = resolveResourcePath(name);
    std::string found = firstExisting(
        {p, std::filesystem::path(p.string() + ".ttf"), std::filesystem::path(p.string() + ".otf")});
    if (!found.empty()) return found;
    if (g_loggedFonts.insert(name).second) log("font not found, using the default face: " + name);
    return defaultFace(false);
}

}  // namespace text

// ---- Text -----------------------------------------------------------------------------------

Text::Text(TextOptions options) : opt_(std::move(options)) {
    // draw reads these members rather than the options, so changing a colour later needs no new
    // texture.
    color = opt_.color;
    outlineColor = opt_.outlineColor;
    fontFile_ = text::resolveFont(opt_.font);
    layout();
}

void Text::setText(const std::string& s) {
    if (s == opt_.text) return;
    opt_.text = s;
    layout();
}

void Text::setFont(const std::string& font, double size) {
    opt_.font = font;
    opt_.fontSize = size;
    // The file is resolved only here and in the constructor; layout and rebuildTexture reuse it.
    fontFile_ = text::resolveFont(font);
    layout();
}

void Text::setAlign(TextAlign a) {
    if (a == opt_.align) return;
    opt_.align = a;
    // Alignment moves lines inside the box but changes neither breaks nor size, so a repaint is
    // enough.
    dirty_ = true;
}

void Text::setWrapWidth(double w) {
    if (w == opt_.width) return;
    opt_.width = w;
    layout();
}

// Must run after any change to text, font, size or wrap width, because the lines and the box
// derive from all of them.
void Text::layout() {
    dirty_ = true;
    lines_.clear();
    // Faces open at whole pixel sizes: 12.4 measures as 12 and 12.5 as 13.
    int px = std::max(1, static_cast<int>(std::lround(opt_.fontSize)));
    text::Chain chain = text::chainFor(fontFile_, px);
    if (!chain.primary()) {
        // With an empty box draw returns early, so a text without a face shows nothing.
        boxW_ = boxH_ = 0;
        return;
    }
    // Content units are the measuring face's pixels (the face is opened at the content size).
    std::size_t start = 0;
    while (true) {
        std::size_t nl = opt_.text.find('\n', start);
        // With no further newline the count is npos, which takes the rest. A trailing newline
        // yields one more empty line: "a\n" has two.
        std::string para = opt_.text.substr(start, nl == std::string::npos ? nl : nl - start);
        if (opt_.width > 0) text::wrapParagraph(para, opt_.width, chain, lines_);
        else lines_.push_back(para);
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    double widest = 0;
    for (const auto& l : lines_) widest = std::max(widest, double(text::measure(l, chain)));
    // A wrapped text keeps its full wrap width even if its lines are shorter, which gives centre
    // and right alignment room to act.
    boxW_ = opt_.width > 0 ? opt_.width : widest;
    boxH_ = double(TTF_FontLineSkip(chain.primary())) * static_cast<double>(lines_.size());
    // Empty text still holds one empty line, so it keeps a line's height while its width is zero.
    if (opt_.text.empty()) boxW_ = 0;
}

// A limit of zero or less means no limit. The size drops by 1 per step and never below half of
// what it was on entry: 15 stops at 8, since 7 is under 7.5. The smaller size is kept even when
// the result is false.
bool Text::shrinkToFit(double maxW, double maxH) {
    auto fits = [&] { return (maxW <= 0 || boxW_ <= maxW) && (maxH <= 0 || boxH_ <= maxH); };
    const double floor = opt_.fontSize / 2;
    while (!fits() && opt_.fontSize - 1 >= floor) {
        opt_.fontSize -= 1;
        layout();
    }
    return fits();
}

void Text::setOutlineWidth(double w) {
    if (w == opt_.outlineWidth) return;
    opt_.outlineWidth = w;
    dirty_ = true;
}

// Repaints the lines found by layout without breaking them again, so the breaks do not depend on
// the pixel scale.
void Text::rebuildTexture(Renderer& r) const {
    double s = r.pixelScale() > 0 ? r.pixelScale() : 1.0;
    tex_.reset();
    outlineTex_.reset();
    // Scale and generation are recorded before the early returns, so draw compares against this
    // attempt even if it paints nothing.
    texScale_ = s;
    texGeneration_ = r.generation();
    dirty_ = false;
    if (opt_.text.empty() || boxW_ <= 0) return;
    // The face is opened at the size it will have on screen: 20 units at scale 1.5 gives 30
    // pixels.
    int px = std::max(1, static_cast<int>(std::lround(opt_.fontSize * s)));
    text::Chain chain = text::chainFor(fontFile_, px);
    if (!chain.primary()) return;
    const int skip = TTF_FontLineSkip(chain.primary());
    const int ascent = TTF_FontAscent(chain.primary());
    const int below = skip - ascent;  // room under the baseline in one line
    const int outline =
        opt_.outlineWidth > 0 ? std::max(1, static_cast<int>(std::lround(opt_.outlineWidth * s))) : 0;

    std::vector<std::vector<text::Run>> lineRuns;
    int padTop = 0, padBottom = 0;
    for (const auto& line : lines_) {
        lineRuns.push_back(text::splitRuns(line, chain));
        for (const auto& run : lineRuns.back()) {
            // Fallback faces may be taller than the primary one, whose metrics set the line
            // spacing. With skip 30 and ascent 24, 6 pixels lie below the baseline; a run with
            // ascent 27 and descent -9 (negative below the baseline) needs 3 more at the top and 3
            // at the bottom.
            padTop = std::max(padTop, TTF_FontAscent(run.font) - ascent);
            padBottom = std::max(padBottom, -TTF_FontDescent(run.font) - below);
        }
    }
    padTop += outline;
    padBottom += outline;
    // A quarter of the size, rounded up, leaves room for ink past the box on both sides: 30 pixels
    // gives 33 / 4 = 8, plus the outline.
    const int padX = (px + 3) / 4 + outline;
    const int boxW = std::max(1, static_cast<int>(std::lround(boxW_ * s)));
    const int w = boxW + 2 * padX;
    const int h = std::max(1, skip * static_cast<int>(lines_.size())) + padTop + padBottom;

    // Paints every line in white with coverage as alpha; with `stroke` > 0 the glyphs' outlines
    // of that many pixels (the face draws them `stroke` pixels up and left of the glyph).
    auto paint = [&](int stroke) -> SDL_Surface* {
        SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!canvas) return nullptr;
        SDL_FillRect(canvas, nullptr, 0);
        const SDL_Color white{255, 255, 255, 255};
        for (std::size_t li = 0; li < lines_.size(); ++li) {
            const auto& runs = lineRuns[li];
            int lineW = 0;
            for (const auto& run : runs) lineW += text::runWidth(run);
            int x = padX + (opt_.align == TextAlign::Left     ? 0
                            : opt_.align == TextAlign::Center ? (boxW - lineW) / 2
                                                              : boxW - lineW);
            // All runs of a line share this baseline, whatever their own ascent.
            int baseline = padTop + skip * static_cast<int>(li) + ascent;
            for (const auto& run : runs) {
                int adv = text::runWidth(run);
                if (adv > 0) {
                    // Faces are shared by every text: the stroke is set only for this drawing.
                    if (stroke > 0) TTF_SetFontOutline(run.font, stroke);
                    SDL_Surface* g = TTF_RenderUTF8_Blended(run.font, run.text.c_str(), white);
                    if (stroke > 0) TTF_SetFontOutline(run.font, 0);
                    if (g) {
                        // Coverage adds up where glyphs of two runs overlap (italics); colour is
                        // made white again below.
                        SDL_SetSurfaceBlendMode(g, SDL_BLENDMODE_BLEND);
                        // Shifting by the stroke in both directions keeps outline and fill
                        // aligned: with baseline 40, ascent 24 and stroke 2 the top is at 14.
                        SDL_Rect dst{x - stroke, baseline - TTF_FontAscent(run.font) - stroke, g->w, g->h};
                        SDL_BlitSurface(g, nullptr, canvas, &dst);
                        SDL_FreeSurface(g);
                    }
                }
                x += adv;
            }
        }
        // White glyphs with their coverage as alpha; the text's colour is a colour modulation.
        for (int y = 0; y < h; ++y) {
            // Rows are stepped by pitch, in bytes, because a surface row may be longer than its
            // pixels.
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(canvas->pixels) + y * canvas->pitch);
            // Blending onto the cleared canvas darkens partly covered pixels. Setting the colour
            // bits restores white and leaves the alpha byte alone: 0x80808080 becomes 0x80ffffff.
            for (int x = 0; x < w; ++x) row[x] |= 0x00ffffffu;
        }
        return canvas;
    };

    SDL_Surface* fill = paint(0);
    if (!fill) return;
    tex_ = r.textureFromSurface(fill);
    SDL_FreeSurface(fill);
    // If the outline cannot be painted, the fill is still shown without it.
    if (outline > 0) {
        if (SDL_Surface* stroke = paint(outline)) {
            outlineTex_ = r.textureFromSurface(stroke);
            SDL_FreeSurface(stroke);
        }
    }
    // Back to content units, as draw places the texture in those: 12 pixels at scale 1.5 are 8
    // units.
    padX_ = padX / s;
    padTop_ = padTop / s;
    padBottom_ = padBottom / s;
    ++renders_;
}

void Text::draw(Renderer& r, const Affine& toScreen, float alphaMul) const {
    float a = alphaMul * alpha;
    if (a <= 0 || boxW_ <= 0 || opt_.text.empty()) return;
    // Culling comes before the rebuild, so a changed text outside the view is not repainted until
    // it comes into view.
    if (r.culled(boundsLeft() - padX_, boundsTop() - padTop_, boxW_ + 2 * padX_, boxH_ + padTop_ + padBottom_,
                 toScreen))
        return;
    double s = r.pixelScale() > 0 ? r.pixelScale() : 1.0;
    if (dirty_ || !tex_ || !tex_->valid() || texScale_ != s || texGeneration_ != r.generation())
        rebuildTexture(r);
    if (!tex_) return;
    // Computed after the rebuild, which may have changed the padding.
    const double x0 = boundsLeft() - padX_, y0 = boundsTop() - padTop_;
    const double w = boxW_ + 2 * padX_, h = boxH_ + padTop_ + padBottom_;
    // The outline goes underneath. Both textures come from canvases of the same size, so one
    // rectangle serves both.
    if (outlineTex_) r.drawTexture(*outlineTex_, nullptr, x0, y0, w, h, toScreen, outlineColor, a);
    r.drawTexture(*tex_, nullptr, x0, y0, w, h, toScreen, color, a);
}

TextRef newText(Group* parent, const TextOptions& options) {
    auto t = std::make_shared<Text>(options);
    Group* p = parent ? parent : Engine::get().defaultParent();
    // With neither a parent nor a default one, the text is in no group and lives only through the
    // returned reference.
    if (p) p->insert(t);
    return t;
}

TextRef newText(Group* parent, const std::string& s, const std::string& font, double size, Color color,
                double wrapWidth, TextAlign align) {
    TextOptions o;
    o.text = s;
    o.font = font;
    o.fontSize = size;
    o.color = color;
    o.width = wrapWidth;
    o.align = align;
    return newText(parent, o);
}

}  // namespace engine
