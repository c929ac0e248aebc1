// Text in pixels: Greek and English glyphs, the fallback face for characters a face lacks, sizes
// that follow setText at once, wrapping and alignment, and the cached drawing.
#include <gtest/gtest.h>

#include "engine/shapes.h"
#include "engine/text.h"
#include "render_fixture.h"

using namespace engine;
using namespace rendertest;

namespace {

const std::string kLatinOnly = std::string(RENDER_FIXTURES) + "/latin-boxes.ttf";
const char* const kGreek = "Ρυθμίσεις";

struct Ink {
    int pixels = 0;
    int runs = 0;  // separate stretches of inked columns
    int left = -1, right = -1, top = -1, bottom = -1;
};

class TextTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        savedFallbacks = text::fallbackFonts();
    }
    void TearDown() override {
        text::setFallbackFonts(savedFallbacks);
        RenderTest::TearDown();
    }
    // The ink of the last frame inside a box of pixels.
    Ink ink(int x0, int y0, int x1, int y1) const {
        Ink k;
        bool prev = false;
        for (int x = x0; x < x1; ++x) {
            bool col = false;
            for (int y = y0; y < y1; ++y) {
                Color c = px(x, y);
                if (c.r + c.g + c.b > 1.2f) {
                    col = true;
                    ++k.pixels;
                    if (k.top < 0 || y < k.top) k.top = y;
                    k.bottom = std::max(k.bottom, y);
                }
            }
            if (col) {
                if (k.left < 0) k.left = x;
                k.right = x;
                if (!prev) ++k.runs;
            }
            prev = col;
        }
        return k;
    }
    // The ink inside a text's box (in pixels of the frame), with a margin.
    Ink inkOf(const Text& t, int margin = 4) const {
        Affine m = engine->renderer().contentToPixels() * t.contentTransform();
        Vec2 a = m.apply({t.boundsLeft(), t.boundsTop()});
        Vec2 b = m.apply({t.boundsLeft() + t.width(), t.boundsTop() + t.height()});
        return ink(static_cast<int>(a.x) - margin, static_cast<int>(a.y) - margin,
                   static_cast<int>(b.x) + margin, static_cast<int>(b.y) + margin);
    }
    std::vector<std::string> savedFallbacks;
};

TEST_F(TextTest, GreekInALatinOnlyFaceComesFromTheFallbackFace) {
    start();
    // Without fallbacks the Latin-only face draws nothing for Greek: the fixture is what it says.
    text::setFallbackFonts({});
    auto bare = newText(nullptr, kGreek, kLatinOnly, 40);
    bare->setPosition(480, 100);
    draw();
    EXPECT_EQ(inkOf(*bare).pixels, 0);
    bare->removeSelf();

    text::setFallbackFonts({kDejaVu});
    auto greek = newText(nullptr, kGreek, kLatinOnly, 40);
    greek->setPosition(480, 100);
    auto reference = newText(nullptr, kGreek, kDejaVu, 40);
    reference->setPosition(480, 300);
    auto mixed = newText(nullptr, std::string("Settings ") + kGreek, kLatinOnly, 40);
    mixed->setPosition(480, 500);
    draw();
    Ink g = inkOf(*greek), r = inkOf(*reference);
    EXPECT_EQ(greek->width(), reference->width());
    EXPECT_GE(g.runs, 8);
    EXPECT_EQ(g.runs, r.runs);
    EXPECT_NEAR(g.pixels, r.pixels, r.pixels / 50 + 5);
    EXPECT_NEAR(g.right - g.left, r.right - r.left, 2);

    // "Settings " in boxes, then the Greek: eight solid boxes, a gap, then the Greek glyphs.
    Ink m = inkOf(*mixed);
    EXPECT_GE(m.runs, 8 + 8);
    Affine toPx = engine->renderer().contentToPixels() * mixed->contentTransform();
    int boxesEnd = static_cast<int>(toPx.apply({mixed->boundsLeft(), 0}).x + 8 * 24);
    Ink boxes = ink(static_cast<int>(toPx.apply({mixed->boundsLeft(), 0}).x), 470, boxesEnd, 530);
    EXPECT_EQ(boxes.runs, 8);
    Ink tail = ink(boxesEnd + 12, 470, m.right + 2, 530);
    EXPECT_NEAR(tail.pixels, r.pixels, r.pixels / 20 + 5);
}

TEST_F(TextTest, GreekAndEnglishShowTheirGlyphsAtEveryScreenSize) {
    Ink at960[2];
    for (auto [w, h] : {std::pair{960, 640}, std::pair{1920, 960}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        start(w, h);
        auto greek = newText(nullptr, kGreek, kDejaVu, 30);
        greek->setPosition(480, 200);
        auto english = newText(nullptr, "Settings", kDejaVu, 30);
        english->setPosition(480, 400);
        ASSERT_TRUE(engine->screenshot(res / "text.png"));
        Ink g = inkOf(*greek), e = inkOf(*english);
        EXPECT_GE(g.runs, 8);
        EXPECT_GE(e.runs, 6);
        EXPECT_GT(g.pixels, 300);
        EXPECT_GT(e.pixels, 300);
        if (w == 960) {
            at960[0] = g;
            at960[1] = e;
        } else {
            // Drawn at the screen's resolution: the ink grows with the scale, and stays sharp.
            EXPECT_NEAR(g.right - g.left, 1.5 * (at960[0].right - at960[0].left), 4);
            EXPECT_NEAR(e.bottom - e.top, 1.5 * (at960[1].bottom - at960[1].top), 3);
            EXPECT_EQ(g.runs, at960[0].runs);
        }
    }
}

TEST_F(TextTest, SizesFollowTheTextAtOnce) {
    start();
    auto t = newText(nullptr, "x1", kDejaVu, 30);
    double w1 = t->width(), h1 = t->height();
    EXPECT_GT(w1, 10);
    EXPECT_GT(h1, 30);
    t->setText("x1000");
    EXPECT_GT(t->width(), w1 + 30);
    EXPECT_EQ(t->height(), h1);
    t->setText("Γλώσσα\nLanguage");
    EXPECT_EQ(t->lineCount(), 2u);
    EXPECT_EQ(t->height(), 2 * h1);
    t->setText("");
    EXPECT_EQ(t->width(), 0);
    draw();  // nothing to draw, nothing breaks

    // A face that does not exist falls back to the default one and still shows its text.
    auto fallback = newText(nullptr, "Menu", "fonts/NoSuchFace", 30);
    fallback->setPosition(480, 320);
    draw();
    EXPECT_GT(inkOf(*fallback).pixels, 100);
}

TEST_F(TextTest, WrapsAtBlanksAndAlignsItsLines) {
    start();
    const std::string words = "Collect all the coins of the level and reach the flag in time";
    auto centred = newText(nullptr, words, kDejaVu, 30, {1, 1, 1, 1}, 409, TextAlign::Center);
    centred->setPosition(480, 200);
    EXPECT_EQ(centred->width(), 409);
    ASSERT_GE(centred->lineCount(), 3u);
    std::string joined;
    for (const auto& l : centred->lines()) {
        EXPECT_FALSE(l.empty());
        EXPECT_NE(l.front(), ' ');
        joined += (joined.empty() ? "" : " ") + l;
    }
    EXPECT_EQ(joined, words);
    auto right = newText(nullptr, "Score\n10", kDejaVu, 30, {1, 1, 1, 1}, 300, TextAlign::Right);
    right->setPosition(480, 450);
    draw();

    // Each centred line has equal margins; nothing spills out of the box.
    Affine m = engine->renderer().contentToPixels() * centred->contentTransform();
    int left = static_cast<int>(m.apply({centred->boundsLeft(), 0}).x);
    int top = static_cast<int>(m.apply({0, centred->boundsTop()}).y);
    int lineH = static_cast<int>(centred->height() / centred->lineCount());
    for (std::size_t i = 0; i < centred->lineCount(); ++i) {
        int y0 = top + static_cast<int>(i) * lineH;
        Ink k = ink(left - 20, y0, left + 409 + 20, y0 + lineH);
        ASSERT_GT(k.pixels, 0) << "line " << i;
        EXPECT_GE(k.left, left);
        EXPECT_LE(k.right, left + 409);
        EXPECT_NEAR(k.left - left, left + 409 - 1 - k.right, 4) << "line " << i;
    }
    Affine mr = engine->renderer().contentToPixels() * right->contentTransform();
    int rEdge = static_cast<int>(mr.apply({right->boundsLeft() + 300, 0}).x);
    int rTop = static_cast<int>(mr.apply({0, right->boundsTop()}).y);
    int rLine = static_cast<int>(right->height() / 2);
    Ink first = ink(rEdge - 300, rTop, rEdge + 10, rTop + rLine);
    Ink second = ink(rEdge - 300, rTop + rLine, rEdge + 10, rTop + 2 * rLine);
    EXPECT_NEAR(first.right, rEdge - 1, 4);
    EXPECT_NEAR(second.right, rEdge - 1, 4);
    EXPECT_GT(second.left, first.left + 20);

    // Line breaks are kept as written, blanks included; a word wider than the box breaks up.
    auto label = newText(nullptr, "SAVE / LOAD TO\n ENABLE REMOVE", kDejaVu, 16);
    ASSERT_EQ(label->lineCount(), 2u);
    EXPECT_EQ(label->lines()[1], " ENABLE REMOVE");
    auto longWord = newText(nullptr, "Supercalifragilistic", kDejaVu, 30, {1, 1, 1, 1}, 100);
    EXPECT_GE(longWord->lineCount(), 3u);
    std::string rejoined;
    for (const auto& l : longWord->lines()) rejoined += l;
    EXPECT_EQ(rejoined, "Supercalifragilistic");
}

TEST_F(TextTest, UnchangedTextIsDrawnOnceAndColourIsFree) {
    start();
    auto t = newText(nullptr, "x10", kDejaVu, 40);
    t->setPosition(480, 320);
    draw();
    draw();
    draw();
    EXPECT_EQ(t->renderCount(), 1);
    Ink white = inkOf(*t);
    t->color = {1, 0, 0, 1};
    t->setText("x10");
    draw();
    EXPECT_EQ(t->renderCount(), 1);
    EXPECT_EQ(inkOf(*t).pixels, 0);  // red ink is not bright enough for the white count
    t->setText("x11");
    draw();
    EXPECT_EQ(t->renderCount(), 2);
    // A new screen size draws it again, at the new resolution.
    engine->resize(1920, 960);
    draw();
    EXPECT_EQ(t->renderCount(), 3);
    t->color = {1, 1, 1, 1};
    draw();
    EXPECT_GT(inkOf(*t).pixels, white.pixels * 1.8);  // 1.5² as much ink
}

}  // namespace

namespace {

// Dark and bright pixels of the last frame in a box: on a mid-grey ground a white fill shows as
// bright, a black outline as dark.
struct Tones {
    int dark = 0, bright = 0;
};

TEST_F(TextTest, AnOutlineIsDrawnAroundTheFillWithoutChangingTheBox) {
    start();
    auto ground = newRect(nullptr, 960, 640);
    ground->setPosition(480, 320);
    ground->fill = {0.5f, 0.5f, 0.5f, 1};
    auto plain = newText(nullptr, "x10", kDejaVu, 40);
    plain->setPosition(300, 320);
    TextOptions o;
    o.text = "x10";
    o.font = kDejaVu;
    o.fontSize = 40;
    o.outlineWidth = 3;
    auto outlined = newText(nullptr, o);
    outlined->setPosition(660, 320);
    EXPECT_EQ(outlined->width(), plain->width());
    EXPECT_EQ(outlined->height(), plain->height());
    draw();

    auto tones = [&](const Text& t, int margin) {
        Affine m = engine->renderer().contentToPixels() * t.contentTransform();
        Vec2 a = m.apply({t.boundsLeft(), t.boundsTop()});
        Vec2 b = m.apply({t.boundsLeft() + t.width(), t.boundsTop() + t.height()});
        Tones k;
        for (int y = static_cast<int>(a.y) - margin; y < static_cast<int>(b.y) + margin; ++y)
            for (int x = static_cast<int>(a.x) - margin; x < static_cast<int>(b.x) + margin; ++x) {
                float sum = px(x, y).r + px(x, y).g + px(x, y).b;
                k.dark += sum < 0.6f;
                k.bright += sum > 2.7f;
            }
        return k;
    };
    const Tones p = tones(*plain, 6), q = tones(*outlined, 6);
    EXPECT_EQ(p.dark, 0) << "no outline, no dark ink";
    EXPECT_GT(q.dark, p.bright / 2) << "the outline rings every glyph";
    EXPECT_GT(q.bright, p.bright / 2) << "the fill stays in front of its outline";
    // The outline reaches past the box by its own width only.
    EXPECT_EQ(tones(*outlined, 12).dark, q.dark);

    // Its colour is free to change; a width of 0 takes it away.
    outlined->outlineColor = {1, 1, 1, 1};
    draw();
    EXPECT_EQ(tones(*outlined, 6).dark, 0);
    EXPECT_GT(tones(*outlined, 6).bright, q.bright + q.dark / 2);
    outlined->outlineColor = {0, 0, 0, 1};
    outlined->setOutlineWidth(0);
    draw();
    EXPECT_EQ(tones(*outlined, 6).dark, 0);
}

}  // namespace

namespace {

TEST_F(TextTest, ShrinkToFitMakesTheFontSmallerUntilTheBoxFitsButNotBelowHalf) {
    start();
    auto line = newText(nullptr, "SETTINGS", kDejaVu, 40);
    const double wide = line->width();
    // Already fits: nothing changes.
    EXPECT_TRUE(line->shrinkToFit(wide + 1, 0));
    EXPECT_EQ(line->fontSize(), 40);
    // Narrower: smaller, and just small enough (a point more would not fit).
    EXPECT_TRUE(line->shrinkToFit(wide * 0.7, 0));
    EXPECT_LT(line->fontSize(), 40);
    EXPECT_LE(line->width(), wide * 0.7);
    auto bigger = newText(nullptr, "SETTINGS", kDejaVu, line->fontSize() + 1);
    EXPECT_GT(bigger->width(), wide * 0.7);
    // Too small a room: it stops at half the size and says it does not fit.
    auto tiny = newText(nullptr, "SETTINGS", kDejaVu, 40);
    EXPECT_FALSE(tiny->shrinkToFit(10, 0));
    EXPECT_EQ(tiny->fontSize(), 20);
    // A wrapped text keeps its wrap width and shrinks in height.
    auto wrapped = newText(nullptr, "Don't ask me, I just follow Brek!", kDejaVu, 36, {1, 1, 1, 1}, 200);
    const double tall = wrapped->height();
    EXPECT_TRUE(wrapped->shrinkToFit(0, tall * 0.7));
    EXPECT_EQ(wrapped->width(), 200);
    EXPECT_LE(wrapped->height(), tall * 0.7);
}

}  // namespace
