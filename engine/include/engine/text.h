#pragma once
// Text objects: a UTF-8 string in a TrueType face at a size, in a colour, aligned left, centre or
// right, optionally wrapped to a width.
//
// Fonts are named by path, resource-relative ("fonts/Roboto-Regular.ttf") or absolute; the
// extension may be left off (".ttf", then ".otf" is tried). "" or "default" is the default face,
// "default-bold" its bold face. A face that cannot be opened falls back to the default (logged
// once). A character the face lacks is drawn from the first fallback face that has it (DejaVu
// Sans, then the resource fonts), so Greek shows even in a Latin-only face.
//
// Layout is ours: lines break at '\n' and, with a wrap width, at blanks (a word longer than the
// width breaks between characters). height() = the face's line skip × the number of lines;
// width() = the wrap width when one is set, else the widest line. Both follow setText() at once.
// The drawing is cached in a texture and made again only when the text, face, size, wrap width,
// alignment, outline width or the screen's scale change; colour and alpha changes cost nothing.
//
// An outline (outlineWidth > 0) is a stroke of that width around every glyph in outlineColor,
// drawn behind the fill, so a text reads on light and dark backgrounds alike. It reaches past the
// text's box by its width and does not change width() or height().
#include <memory>
#include <string>
#include <vector>

#include "engine/display.h"
#include "engine/renderer.h"

namespace engine {

enum class TextAlign { Left, Center, Right };

struct TextOptions {
    std::string text;
    std::string font;      // "" = default face
    double fontSize = 20;  // content units
    Color color{1, 1, 1, 1};
    double width = 0;  // wrap width; 0 = no wrapping
    TextAlign align = TextAlign::Left;
    double outlineWidth = 0;  // content units; 0 = no outline
    Color outlineColor{0, 0, 0, 1};
};

class Text : public DisplayObject {
public:
    explicit Text(TextOptions options);

    const std::string& text() const { return opt_.text; }
    void setText(const std::string& s);
    const std::string& font() const { return opt_.font; }
    double fontSize() const { return opt_.fontSize; }
    void setFont(const std::string& font, double size);
    TextAlign align() const { return opt_.align; }
    void setAlign(TextAlign a);
    double wrapWidth() const { return opt_.width; }
    void setWrapWidth(double w);
    double outlineWidth() const { return opt_.outlineWidth; }
    void setOutlineWidth(double w);

    Color color{1, 1, 1, 1};
    Color outlineColor{0, 0, 0, 1};

    // The object this text must stay inside (its contentBounds), when it has one: a banner for its
    // title, a bubble for its line. A button's label is held by its button (the label's parent)
    // without this. Layout checks read it; drawing does not.
    WeakObject holder;

    // Makes the font smaller, a point at a time and never below half the size asked for, until
    // the box is at most maxW wide and maxH high (0: no limit). Wrapped texts keep their wrap
    // width and shrink in height. Returns true when it fits.
    bool shrinkToFit(double maxW, double maxH);

    double width() const override { return boxW_; }
    double height() const override { return boxH_; }
    // Text sizes follow from the text; setting one does nothing.
    void setSize(double, double) override {}
    std::size_t lineCount() const { return lines_.size(); }
    const std::vector<std::string>& lines() const { return lines_; }

    void draw(Renderer& r, const Affine& toScreen, float alpha) const override;

    // Times the drawing was made (benchmarks check that unchanged text is not drawn again).
    int renderCount() const { return renders_; }

private:
    void layout();
    void rebuildTexture(Renderer& r) const;

    TextOptions opt_;
    std::string fontFile_;  // the resolved face
    std::vector<std::string> lines_;
    double boxW_ = 0, boxH_ = 0;

    mutable TextureRef tex_;
    mutable TextureRef outlineTex_;  // null without an outline
    // The drawing reaches past the box by these margins (content units): room for fallback
    // glyphs taller than the face and for italic overhangs.
    mutable double padX_ = 0, padTop_ = 0, padBottom_ = 0;
    mutable double texScale_ = 0;
    mutable uint64_t texGeneration_ = 0;
    mutable bool dirty_ = true;
    mutable int renders_ = 0;
};

using TextRef = std::shared_ptr<Text>;

// Makes a text in `parent` (nullptr: the engine's default parent), anchored at its centre.
TextRef newText(Group* parent, const TextOptions& options);
TextRef newText(Group* parent, const std::string& text, const std::string& font, double size,
                Color color = {1, 1, 1, 1}, double wrapWidth = 0, TextAlign align = TextAlign::Left);

namespace text {
// The faces tried, in order, for a character the chosen face lacks. Paths as for fonts.
void setFallbackFonts(std::vector<std::string> fonts);
std::vector<std::string> fallbackFonts();
// The font file a name resolves to ("" when none can be found at all).
std::string resolveFont(const std::string& name);
// Font library set-up and the font cache (the renderer calls these).
void initFonts();
void closeFonts();
}  // namespace text

}  // namespace engine
