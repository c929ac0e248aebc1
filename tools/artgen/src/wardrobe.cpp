// The wardrobe shop's row pictures: each garment, hair cut or hat on its own, on a soft round
// ground that reads on the dark shop panel. Kinds, styles and colours are those the hero layer
// sheets wear (the same item names), so a picture shows what the hero will put on.
#include "art.h"

#include <cmath>

#include "wardrobeitems.h"

namespace artgen {

namespace {

using wardrobeitems::Kind;
using wardrobeitems::Style;
using enum wardrobeitems::Style;

// One row picture. For hair, hats and beards style picks the shape from Style. Band and Tiara
// items use style for the hair underneath, main for that hair's colour and accent for the band or
// the jewel. An accent of 0 appears with hair and beard shapes that paint nothing in the accent.
struct Item {
    const char* name;
    Kind kind;
    // The same int holds two kinds of value, so kind must be checked first: 1 means the second
    // variant of a T-shirt but is an unrelated Style on a hat.
    int style;  // variant 0..2 of a garment, or a Style
    std::uint32_t main, accent;
};

// The hero string becomes part of the picture path. skin colours the head under hair, hats and
// beards, while naturalHair and moustache matter just for hat pictures, where the hero's own hair
// shows.
struct HeroLook {
    const char* hero;
    std::uint32_t skin, naturalHair;
    bool moustache;
    std::vector<Item> tops, legs, heads;
};

// Garment colours, as named in the item names.
constexpr std::uint32_t Blue = 0x3d7be0, Orange = 0xf48c2a, Green = 0x52b84a, Purple = 0x8a58c9,
                        Yellow = 0xf6cb2f, Red = 0xdd3b35, White = 0xf1f1ec, Black = 0x3b3b47,
                        Brown = 0x9b6434, Pink = 0xf27bb0, LightBlue = 0x80cdf2, Greener = 0x15805a,
                        Blueish = 0x46a6b8, Bluerer = 0x2a40a8, Greenie = 0xaee07a;
constexpr std::uint32_t Cream = 0xfff6dc, Navy = 0x28306a, Gold = 0xf7c53b, Grey = 0xb9b9c4,
                        DarkGrey = 0x55555f, Teal = 0x2fb3a3, Lilac = 0xd6c2f2, Mint = 0xc9f2dc,
                        Coral = 0xff8a73;
constexpr std::uint32_t HairBlack = 0x2b2730, HairBlonde = 0xf4d05e, HairWhite = 0xf2f2f4,
                        HairBrown = 0x6b3f22, HairGinger = 0xe2702f, HairDark = 0x47281c, HairGrey = 0xc9c9cf,
                        HairChestnut = 0x8a4a26;

using K = Kind;

// The table is a function-local static, built on the first call and never changed.
// registerWardrobe hands out references to its elements, so it has to stay alive and unmoved for
// as long as the registered pictures may be drawn.
const std::vector<HeroLook>& looks() {
    static const std::vector<HeroLook> v = {
        {"brek",
         0xf6c7a0,
         HairBrown,
         false,
         {{"tshirtblue", K::TShirt, 0, Blue, White},
          {"tshirtorange", K::TShirt, 1, Orange, Yellow},
          {"tshirtgreen", K::TShirt, 2, Green, White},
          {"hoodypurple", K::Hoody, 0, Purple, Yellow},
          {"hoodyblue", K::Hoody, 1, Blue, Grey},
          {"hoodygreen", K::Hoody, 2, Green, White},
          {"blouseyellow", K::Blouse, 0, Yellow, White},
          {"blousepurple", K::Blouse, 1, Purple, Lilac},
          {"blousered", K::Blouse, 2, Red, Navy}},
         {{"shortsgreen", K::Shorts, 0, Green, White},
          {"shortspurple", K::Shorts, 1, Purple, Lilac},
          {"shortsblack", K::Shorts, 2, Black, Orange},
          {"trousersbrown", K::Trousers, 0, Brown, Cream},
          {"trousersyellow", K::Trousers, 1, Yellow, Navy},
          {"trouserspurple", K::Trousers, 2, Purple, DarkGrey}},
         {{"hairblack", K::Hair, Spiky, HairBlack, 0},
          {"hairblonde", K::Hair, Quiff, HairBlonde, 0},
          {"hairwhite", K::Hair, Mop, HairWhite, 0},
          {"hatblue", K::Hat, Cap, Blue, White},
          {"hatorange", K::Hat, Beanie, Orange, Cream},
          {"hatgreen", K::Hat, Bucket, Green, DarkGrey}}},
        {"talvo",
         0xa86a45,
         HairBlack,
         false,
         {{"tshirtgreen", K::TShirt, 0, Green, Yellow},
          {"tshirtorange", K::TShirt, 1, Orange, White},
          {"tshirtyellow", K::TShirt, 2, Yellow, Red},
          {"hoodyblue", K::Hoody, 0, Blue, White},
          {"hoodywhite", K::Hoody, 1, White, Red},
          {"hoodypurple", K::Hoody, 2, Purple, Gold},
          {"blouseyellow", K::Blouse, 0, Yellow, Blue},
          {"blousegreen", K::Blouse, 1, Green, Mint},
          {"blousepurple", K::Blouse, 2, Purple, Gold}},
         {{"shortsblue", K::Shorts, 0, Blue, White},
          {"shortsgreen", K::Shorts, 1, Green, 0x2f7a2a},
          {"shortspink", K::Shorts, 2, Pink, White},
          {"trousersblue", K::Trousers, 0, Blue, Cream},
          {"trousersbrown", K::Trousers, 1, Brown, Gold},
          {"trouserspurple", K::Trousers, 2, Purple, DarkGrey}},
         {{"haircutone", K::Hair, HighTop, HairBlack, 0},
          {"haircuttwo", K::Hair, Curls, HairDark, 0},
          {"hatyellow", K::Hat, BackCap, Yellow, Navy},
          {"hatblue", K::Hat, Fedora, Blue, Navy},
          {"hatpink", K::Hat, WoolCap, Pink, 0xffc2dc}}},
        {"pindle",
         0xf4bc9c,
         HairGrey,
         true,
         {{"blousegreener", K::Blouse, 0, Greener, Cream},
          {"blouseblack", K::Blouse, 1, Black, Red},
          {"blousegreen", K::Blouse, 2, Green, Gold},
          {"tshirtblue", K::TShirt, 0, Blue, Yellow},
          {"tshirtyellow", K::TShirt, 1, Yellow, Red},
          {"tshirtlightblue", K::TShirt, 2, LightBlue, Navy},
          {"hoodygreen", K::Hoody, 0, Green, Cream},
          {"hoodypink", K::Hoody, 1, Pink, White},
          {"hoodypurple", K::Hoody, 2, Purple, LightBlue}},
         {{"shortspurple", K::Shorts, 0, Purple, Gold},
          {"shortsred", K::Shorts, 1, Red, White},
          {"shortsgreen", K::Shorts, 2, Green, Cream},
          {"trousersblack", K::Trousers, 0, Black, Grey},
          {"trousersorange", K::Trousers, 1, Orange, White},
          {"trouserspink", K::Trousers, 2, Pink, Purple}},
         {{"beardone", K::Beard, FullBeard, HairChestnut, 0},
          {"beardtwo", K::Beard, PointBeard, HairWhite, 0},
          {"hatgreen", K::Hat, FlatCap, Green, 0x2f7a2a},
          {"hatred", K::Hat, Bowler, Red, Black},
          {"hatpink", K::Hat, TopHat, Pink, Purple}}},
        {"hurlan",
         0xd49a6a,
         HairBlack,
         false,
         {{"tshirtorange", K::TShirt, 0, Orange, Navy},
          {"tshirtblue", K::TShirt, 1, Blue, Yellow},
          {"tshirtpurple", K::TShirt, 2, Purple, White},
          {"hoodyyellow", K::Hoody, 0, Yellow, Navy},
          {"hoodypurple", K::Hoody, 1, Purple, Grey},
          {"hoodyred", K::Hoody, 2, Red, White},
          {"blousebrown", K::Blouse, 0, Brown, Cream},
          {"blouseblue", K::Blouse, 1, Blue, Navy},
          {"blouseblueish", K::Blouse, 2, Blueish, White}},
         {{"shortsgreen", K::Shorts, 0, Green, Yellow},
          {"shortsblue", K::Shorts, 1, Blue, Navy},
          {"shortspurple", K::Shorts, 2, Purple, White},
          {"trousersblack", K::Trousers, 0, Black, Grey},
          {"trousersblue", K::Trousers, 1, Blue, White},
          {"trouserspink", K::Trousers, 2, Pink, Purple}},
         {{"hairblack", K::Hair, Crew, HairBlack, 0},
          {"hairblonde", K::Hair, Mohawk, HairBlonde, 0},
          {"hairwhite", K::Hair, ManBun, HairWhite, 0},
          {"hatred", K::Hat, Bandana, Red, White},
          {"hatpink", K::Hat, Cap, Pink, Purple},
          {"hatblue", K::Hat, Beanie, Blue, LightBlue}}},
        {"lumika",
         0xfcdcc4,
         HairGinger,
         false,
         {{"blousepink", K::Blouse, 0, Pink, White},
          {"blousegreen", K::Blouse, 1, Green, Yellow},
          {"blousegreener", K::Blouse, 2, Greener, White},
          {"hoodypurple", K::Hoody, 0, Purple, Pink},
          {"hoodypink", K::Hoody, 1, Pink, White},
          {"hoodyblue", K::Hoody, 2, Blue, Yellow},
          {"tshirtred", K::TShirt, 0, Red, White},
          {"tshirtgreen", K::TShirt, 1, Green, Pink},
          {"tshirtbrown", K::TShirt, 2, Brown, Cream}},
         {{"skirtonegreen", K::SkirtOne, 0, Green, White},
          {"skirtoneblue", K::SkirtOne, 1, Blue, White},
          {"skirtoneblack", K::SkirtOne, 2, Black, Pink},
          {"skirttwopurple", K::SkirtTwo, 0, Purple, Lilac},
          {"skirttwopink", K::SkirtTwo, 1, Pink, White},
          {"skirttwored", K::SkirtTwo, 2, Red, Gold}},
         {{"haircutone", K::Hair, Ponytail, HairGinger, Pink},
          {"haircuttwo", K::Hair, Bob, HairChestnut, 0},
          {"handband", K::Band, Shoulder, HairGinger, Teal},
          {"tiara", K::Tiara, Shoulder, HairBlonde, Pink}}},
        {"ferolin",
         0x7d4a2e,
         HairDark,
         false,
         {{"hoodypink", K::Hoody, 0, Pink, White},
          {"hoodyblue", K::Hoody, 1, Blue, Yellow},
          {"hoodyorange", K::Hoody, 2, Orange, Cream},
          {"blouseblue", K::Blouse, 0, Blue, White},
          {"blousepurple", K::Blouse, 1, Purple, Gold},
          {"blousebluerer", K::Blouse, 2, Bluerer, LightBlue},
          {"tshirtorange", K::TShirt, 0, Orange, White},
          {"tshirtgreen", K::TShirt, 1, Green, Yellow},
          {"tshirtyellow", K::TShirt, 2, Yellow, Coral}},
         {{"skirtoneblue", K::SkirtOne, 0, Blue, White},
          {"skirtonepurple", K::SkirtOne, 1, Purple, Gold},
          {"skirtonepink", K::SkirtOne, 2, Pink, White},
          {"skirttwogreen", K::SkirtTwo, 0, Green, White},
          {"skirttwoyellow", K::SkirtTwo, 1, Yellow, Orange},
          {"skirttwogreenie", K::SkirtTwo, 2, Greenie, Greener}},
         {{"haircuttwo", K::Hair, LongCurls, HairDark, 0},
          {"haircutone", K::Hair, TopBun, HairDark, Gold},
          {"handband", K::Band, LongCurls, HairDark, Yellow},
          {"tiara", K::Tiara, Braid, HairDark, Blue}}},
    };
    return v;
}

// Outline of the head, neck, ears and face. Garments and hair take their outline from ink() of
// their own colour instead, so they stay distinct from the skin.
const Rgb kLine = hex(0x2a2238);
constexpr double kLw = 4;

// The soft round ground behind every picture.
void ground(cairo_t* cr, double w, double h) {
    // The radius stops 3 short of the edge: in a 120 picture it is 57, and the 3 wide rim reaches
    // 58.5, so the rim is not cut off by the picture border.
    circle(cr, w / 2, h / 2, w / 2 - 3);
    fillRadial(cr, w / 2, h * 0.42, 4, hex(0xffffff), w / 2, hex(0xdde6f5));
    // The circle is laid down again for the rim, as cairo's ordinary fill clears the current path.
    circle(cr, w / 2, h / 2, w / 2 - 3);
    stroke(cr, hex(0x9fb0cc), 3);
}

// Shared look of the clothes: lit, shaded and outline tones are all derived from one colour. The
// shape comes in as a function, not a finished path, so that it can be replayed for several
// passes.
void garment(cairo_t* cr, const PathFn& path, Rgb c) {
    drawCel(cr, path, {c, lighter(c, 0.3), darker(c, 0.22), ink(c), kLw, 4, 5});
}

// --- Tops (a flat-lay, 120 x 120 picture) ------------------------------------------------------

void tshirt(cairo_t* cr, const Item& it) {
    const Rgb m = hex(it.main), a = hex(it.accent);
    // The outline is a lambda because it is needed three times: for the shaded shape, as the limit
    // for the details in inside(), and for the final stroke. It mirrors about x = 60 (10 pairs
    // with 110, 32 with 88), so a moved point needs its partner moved too.
    auto body = [&] {
        poly(cr, {{44, 22},
                  {28, 28},
                  {10, 46},
                  {22, 60},
                  {32, 54},
                  {32, 100},
                  {88, 100},
                  {88, 54},
                  {98, 60},
                  {110, 46},
                  {92, 28},
                  {76, 22},
                  {70, 28},
                  {60, 31},
                  {50, 28}});
    };
    garment(cr, body, m);
    inside(cr, body, [&] {
        // The accent lands in a different place per variant: a chest band for 1, a star for 2, and
        // the collar further down for 0. The band is drawn the full 120 wide and the body shape
        // trims it to the torso.
        if (it.style == 1) {
            cairo_rectangle(cr, 0, 60, 120, 12);
            fill(cr, a);
        } else if (it.style == 2) {
            starPath(cr, 60, 66, 15, 6.5, 5, 0, 0.2);
            fillStroke(cr, a, ink(m), 2.5);
        }
        // Sleeve hems.
        poly(cr, {{10, 46}, {22, 60}, {26, 56}, {14, 43}});
        poly(cr, {{110, 46}, {98, 60}, {94, 56}, {106, 43}});
        // One fill colours both hems, since the two polygons are gathered in the same path first.
        fill(cr, darker(m, 0.15));
    });
    // The hems and the band run up to the edge and over the inner half of the outline, so the
    // outline is stroked again on top of them.
    body();
    stroke(cr, ink(m), kLw);
    // Collar.
    cairo_new_path(cr);
    // At its middle the curve reaches y = (22 + 3*34 + 3*34 + 22) / 8 = 31, which is the lowest
    // point of the neckline in body. Change the two together.
    cairo_move_to(cr, 44, 22);
    cairo_curve_to(cr, 48, 34, 72, 34, 76, 22);
    stroke(cr, ink(m), kLw + 5);
    // The same curve is stroked twice, 9 wide in ink and then 5 wide in colour, which leaves an
    // ink edge of 2 on both sides of the collar.
    cairo_move_to(cr, 44, 22);
    cairo_curve_to(cr, 48, 34, 72, 34, 76, 22);
    // Variants 1 and 2 already carry the accent on the chest, so their collar is a pale tone of
    // the shirt.
    stroke(cr, it.style == 0 ? a : lighter(m, 0.35), 5);
}

// Variants differ in which part takes the accent: 0 the front pocket, 1 the cuffs and waistband, 2
// the hood. The remaining parts get darker shades of the main colour.
void hoody(cairo_t* cr, const Item& it) {
    const Rgb m = hex(it.main), a = hex(it.accent);
    // Hood behind the neck.
    auto hood = [&] { ellipse(cr, 60, 26, 24, 15); };
    // The hood goes first so that the body covers its lower part. It spans y 11 to 41, and the
    // neckline dips from 24 to 34, which leaves the upper part in view.
    garment(cr, hood, it.style == 2 ? a : darker(m, 0.1));
    auto body = [&] {
        poly(cr, {{42, 24},
                  {26, 30},
                  {12, 56},
                  {8, 94},
                  {22, 96},
                  {28, 64},
                  {32, 60},
                  {32, 102},
                  {88, 102},
                  {88, 60},
                  {92, 64},
                  {98, 96},
                  {112, 94},
                  {108, 56},
                  {94, 30},
                  {78, 24},
                  {60, 34}});
    };
    garment(cr, body, m);
    // The rectangles are deliberately larger than the cloth and are trimmed by the body shape: the
    // waistband reaches y 104 while the hem is at 102.
    inside(cr, body, [&] {
        // Cuffs and waistband.
        cairo_rectangle(cr, 0, 88, 30, 10);
        cairo_rectangle(cr, 90, 88, 30, 10);
        cairo_rectangle(cr, 30, 94, 60, 10);
        fill(cr, it.style == 1 ? a : darker(m, 0.16));
    });
    body();
    stroke(cr, ink(m), kLw);
    // Front pocket and drawstrings.
    poly(cr, {{40, 70}, {80, 70}, {86, 90}, {34, 90}});
    fillStroke(cr, it.style == 0 ? a : darker(m, 0.08), ink(m), 3);
    // The strings spread slightly outwards: the one at 54 ends at 52, the one at 66 at 68. They
    // stop at y 56, clear of the pocket that starts at 70. Both are drawn as a 5 wide ink line
    // with a 2.5 wide coloured line on top.
    for (double x : {54.0, 66.0}) {
        cairo_move_to(cr, x, 36);
        cairo_line_to(cr, x + (x < 60 ? -2 : 2), 56);
        stroke(cr, ink(m), 5);
        cairo_move_to(cr, x, 36);
        cairo_line_to(cr, x + (x < 60 ? -2 : 2), 56);
        stroke(cr, it.style == 0 ? lighter(a, 0.2) : a, 2.5);
    }
}

// The accent goes to the collar for variant 0, the cuffs for 1 and a belt for 2, and in all three
// to the buttons.
void blouse(cairo_t* cr, const Item& it) {
    const Rgb m = hex(it.main), a = hex(it.accent);
    auto body = [&] {
        poly(cr, {{42, 22},
                  {26, 28},
                  {12, 52},
                  {12, 80},
                  {24, 82},
                  {28, 58},
                  {32, 56},
                  {30, 100},
                  {90, 100},
                  {88, 56},
                  {92, 58},
                  {96, 82},
                  {108, 80},
                  {108, 52},
                  {94, 28},
                  {78, 22},
                  {60, 30}});
    };
    garment(cr, body, m);
    inside(cr, body, [&] {
        cairo_rectangle(cr, 0, 74, 30, 9);
        cairo_rectangle(cr, 90, 74, 30, 9);
        fill(cr, it.style == 1 ? a : darker(m, 0.15));
        if (it.style == 2) {
            // A belt.
            cairo_rectangle(cr, 30, 80, 60, 8);
            fill(cr, a);
        }
    });
    // Stroked after the cuffs and belt, which would otherwise cover the inner half of the outline.
    body();
    stroke(cr, ink(m), kLw);
    // Placket with buttons.
    cairo_move_to(cr, 60, 32);
    cairo_line_to(cr, 60, 100);
    stroke(cr, ink(m), 2.5);
    // The spacing is uneven to leave room for the belt of variant 2, which fills y 80 to 88. With
    // radius 3 the buttons at 72 and 92 end at 75 and start again at 89.
    for (double y : {44.0, 58.0, 72.0, 92.0}) {
        circle(cr, 64, y, 3);
        fillStroke(cr, a, ink(m), 1.5);
    }
    // Pointed collar.
    for (double side : {-1.0, 1.0}) {
        // side mirrors the collar wing about x = 60: -1 puts its outer corners at x 42 and 44, +1
        // at 78 and 76. Both wings meet at the top of the placket.
        poly(cr, {{60, 32}, {60 + side * 18, 21}, {60 + side * 16, 40}});
        fillStroke(cr, it.style == 0 ? a : lighter(m, 0.4), ink(m), 3);
    }
}

// --- Legs --------------------------------------------------------------------------------------

void legsGarment(cairo_t* cr, const Item& it) {
    // Shorts and trousers share one drawing and differ just in the height of the hem, so details
    // near the hem must be measured from bottom and not from fixed numbers.
    const Rgb m = hex(it.main), a = hex(it.accent);
    const bool shorts = it.kind == K::Shorts;
    const double bottom = shorts ? 74 : 108;
    auto body = [&] {
        // The point at 60, 46 is where the legs part. It has to stay above bottom, which is 74 at
        // the least, or the legs would turn inside out.
        poly(cr, {{30, 20}, {90, 20}, {96, bottom}, {64, bottom}, {60, 46}, {56, bottom}, {24, bottom}});
    };
    garment(cr, body, m);
    inside(cr, body, [&] {
        if (it.style == 0) {
            // Side stripes.
            poly(cr, {{30, 30}, {35, 30}, {30, bottom}, {24, bottom}});
            poly(cr, {{90, 30}, {85, 30}, {90, bottom}, {96, bottom}});
            fill(cr, a);
        } else if (it.style == 1) {
            // Turn-ups 10 high that end at the hem: y 64 to 74 on shorts, 98 to 108 on trousers.
            // The rectangle also crosses the gap between the legs, where the body shape hides it.
            cairo_rectangle(cr, 0, bottom - 10, 120, 10);
            fill(cr, a);
        } else {
            // Variant 2 gets two patch pockets, mirrored about x = 60: 34 to 50 and 70 to 86.
            rrect(cr, 34, 34, 16, 14, 3);
            rrect(cr, 70, 34, 16, 14, 3);
            fillStroke(cr, a, ink(m), 2);
        }
    });
    body();
    stroke(cr, ink(m), kLw);
    // Waistband with a button and belt loops.
    rrect(cr, 28, 16, 64, 12, 3);
    fillStroke(cr, darker(m, 0.12), ink(m), 3);
    circle(cr, 60, 22, 3);
    fillStroke(cr, hex(0xf7c53b), ink(m), 1.5);
    cairo_move_to(cr, 60, 28);
    // The fly stops at 44, just above the point at 46 where the legs part.
    cairo_line_to(cr, 60, 44);
    stroke(cr, ink(m), 2.5);
}

// SkirtOne is a single flared shape whose details are trimmed to it. SkirtTwo is built from two
// overlapping tiers, and its details are placed to fit without trimming. Both end with the same
// waistband over the top edge.
void skirt(cairo_t* cr, const Item& it) {
    const Rgb m = hex(it.main), a = hex(it.accent);
    if (it.kind == K::SkirtOne) {
        auto body = [&] {
            cairo_new_sub_path(cr);
            cairo_move_to(cr, 36, 28);
            cairo_line_to(cr, 84, 28);
            cairo_line_to(cr, 104, 96);
            cairo_curve_to(cr, 80, 104, 40, 104, 16, 96);
            cairo_close_path(cr);
        };
        garment(cr, body, m);
        inside(cr, body, [&] {
            if (it.style == 0) {
                // The band is taller than needed, y 88 to 108. The curved hem reaches about y 102
                // in the middle and cuts it to shape.
                cairo_rectangle(cr, 0, 88, 120, 20);
                fill(cr, a);
            } else if (it.style == 1) {
                for (int k = 0; k < 9; ++k) {
                    // Three rows of three dots, the middle row shifted by half a step. For k = 4
                    // that gives row 1, column 1: x = 30 + 28 + 14 = 72, y = 46 + 18 = 64. Dots
                    // near the slanted sides are trimmed by the skirt shape.
                    circle(cr, 30 + (k % 3) * 28 + (k / 3 % 2) * 14, 46 + (k / 3) * 18, 4);
                    fill(cr, a);
                }
            } else {
                for (double x : {44.0, 60.0, 76.0}) {
                    cairo_move_to(cr, x, 32);
                    // Pleats fan out with the flare: the line from 44 ends at 44 - 16*0.6 = 34.4,
                    // the middle one stays at 60. All three are collected in one path and stroked
                    // together.
                    cairo_line_to(cr, x + (x - 60) * 0.6, 100);
                }
                stroke(cr, withAlpha(a, 0.9), 3);
            }
        });
        body();
        stroke(cr, ink(m), kLw);
    } else {
        // Two tiers with a frill.
        auto tier = [&](double y0, double y1, double x0, double x1, Rgb c) {
            auto p = [&] {
                cairo_new_sub_path(cr);
                cairo_move_to(cr, 60 - x0, y0);
                cairo_line_to(cr, 60 + x0, y0);
                cairo_line_to(cr, 60 + x1, y1);
                for (int k = 6; k >= 0; --k) {
                    // The frill runs from right to left, so it carries on from the right hem
                    // corner. With x1 = 36 the curves end at x = 96, 84, 72 and so on down to 24,
                    // and they sag about 5 below y1.
                    double x = 60 - x1 + (2 * x1) * k / 6.0;
                    cairo_curve_to(cr, x + x1 / 12, y1 + 7, x + x1 / 12, y1 + 7, x, y1);
                }
                cairo_close_path(cr);
            };
            garment(cr, p, c);
        };
        // The lower tier has to come first: it starts at y 58, and the upper tier with its frill
        // hangs over that edge from 62 down.
        tier(58, 98, 34, 46, it.style == 1 ? a : darker(m, 0.08));
        tier(28, 62, 26, 36, m);
        if (it.style == 2) {
            cairo_rectangle(cr, 34, 52, 52, 6);
            fill(cr, a);
        }
        if (it.style == 0) {
            for (int k = 0; k < 5; ++k) {
                circle(cr, 40 + k * 10, 80, 3);
                fill(cr, a);
            }
        }
    }
    rrect(cr, 34, 20, 52, 11, 4);
    // The waistband takes the accent except on variant 0 of SkirtOne, where the accent is already
    // on the hem. It covers the top edge of both skirts at y 28.
    fillStroke(cr, it.style == 0 && it.kind == K::SkirtOne ? darker(m, 0.15) : a, ink(m), 3);
}

// --- Head items, worn by a head of the hero's skin -------------------------------------------

void headBase(cairo_t* cr, Rgb skin) {
    // Painted from back to front: neck, ears, head, then the face. The head reaches down to y 94
    // and so hides the top of the neck, which starts at 86.
    rrect(cr, 50, 86, 20, 22, 6);
    fillStroke(cr, darker(skin, 0.1), kLine, 3);
    for (int side : {-1, 1}) {
        // The ears are centred at x 29 and 91, about on the edge of the head, so the head painted
        // next hides their inner halves.
        ellipse(cr, 60 + side * 31, 66, 7, 10);
        fillStroke(cr, skin, kLine, 3);
    }
    auto head = [&] { ellipse(cr, 60, 62, 30, 32); };
    drawCel(cr, head, {skin, lighter(skin, 0.25), darker(skin, 0.15), kLine, 3, 0, 4});
    for (int side : {-1, 1}) {
        circle(cr, 60 + side * 11, 64, 3.2);
        fill(cr, kLine);
    }
    // cairo_arc joins its start to the current point with a line if there is one. Clearing the
    // path keeps a stray line from the last eye out of the mouth.
    cairo_new_path(cr);
    // In cairo y grows downwards, so angles from 25 to 155 degrees trace the lower part of the
    // circle, which makes a smile.
    cairo_arc(cr, 60, 72, 9, rad(25), rad(155));
    stroke(cr, kLine, 3);
}

// Draws hair over a head already painted by headBase, and relies on its centre (60, 62) and size.
// The accent is used just for the ties of Ponytail and TopBun.
void hairPiece(cairo_t* cr, int style, Rgb c, Rgb accent) {
    const Rgb line = ink(c);
    auto paint = [&](const PathFn& p) {
        drawCel(cr, p, {c, lighter(c, 0.3), darker(c, 0.2), line, 3.5, 3, 3});
    };
    auto cap = [&] {  // hair close to the skull, with the forehead free
        cairo_new_sub_path(cr);
        // From 180 to 360 degrees the arc passes over the top of the head. Its radius of 33 is a
        // little more than the head's 30 by 32, so no skin shows around the hair. The two curves
        // then come back along the hairline.
        cairo_arc(cr, 60, 62, 33, rad(180), rad(360));
        cairo_curve_to(cr, 93, 56, 80, 42, 60, 44);
        cairo_curve_to(cr, 40, 42, 27, 56, 27, 62);
        cairo_close_path(cr);
    };
    switch (style) {
        case Spiky:
            paint([&] {
                cap();
                for (int k = 0; k < 7; ++k) {
                    // Seven spikes fan from 200 to 338 degrees. Their tips lie at radius 50 and
                    // their feet at 28, inside the cap's 33, so no gap opens between spike and
                    // hair.
                    double a = rad(200 + k * 23.0);
                    poly(cr, {{60 + 28 * std::cos(a - 0.25), 62 + 28 * std::sin(a - 0.25)},
                              {60 + 50 * std::cos(a), 62 + 50 * std::sin(a)},
                              {60 + 28 * std::cos(a + 0.25), 62 + 28 * std::sin(a + 0.25)}});
                }
            });
            break;
        case Quiff:
            paint([&] {
                cap();
                smooth(cr, {{30, 50}, {40, 22}, {70, 14}, {96, 26}, {86, 44}, {60, 40}}, true);
            });
            break;
        case Mop:
            paint([&] {
                blob(cr, 60, 46, 36, 22, 9, 4);
                // The fringe circles reach down to y 53, which leaves the eyes at 64 free.
                for (int k = 0; k < 5; ++k) circle(cr, 36 + k * 12, 46, 7);
            });
            break;
        case HighTop:
            paint([&] {
                cap();
                rrect(cr, 32, 12, 56, 44, 10);
            });
            break;
        case Curls:
            paint([&] {
                cap();
                for (int k = 0; k < 9; ++k) {
                    // Nine curls from 190 to 350 degrees in steps of 20. At radius 32 the centres
                    // are about 11 apart, less than the curl width of 20, so they overlap into a
                    // closed row.
                    double a = rad(190 + k * 20.0);
                    circle(cr, 60 + 32 * std::cos(a), 60 + 32 * std::sin(a), 10);
                }
            });
            break;
        case Crew:
            paint([&] {
                cairo_new_sub_path(cr);
                // A tighter arc than in cap, radius 31 against 33, so this cut lies flatter on the
                // head.
                cairo_arc(cr, 60, 62, 31, rad(185), rad(355));
                cairo_curve_to(cr, 88, 52, 76, 44, 60, 46);
                cairo_curve_to(cr, 44, 44, 32, 52, 29, 59);
                cairo_close_path(cr);
            });
            break;
        case Mohawk:
            paint([&] {
                for (int k = 0; k < 5; ++k) {
                    double x = 44 + k * 8;
                    // The middle spike is the tallest: the tip is at y 6 for k = 2, at 12 for its
                    // neighbours and at 18 for the outer two. The rounded strip below covers the
                    // feet at y 40.
                    poly(cr, {{x - 6, 40}, {x + 2, 6 + std::fabs(k - 2) * 6}, {x + 8, 40}});
                }
                rrect(cr, 44, 28, 34, 18, 8);
            });
            break;
        case ManBun:
            paint([&] {
                cap();
                circle(cr, 60, 22, 13);
            });
            // The tie sits where the bun, which ends at y 35, meets the cap. It is a darker tone
            // of the hair, so this style needs no accent.
            circle(cr, 60, 34, 3);
            fill(cr, darker(c, 0.4));
            break;
        case Ponytail:
            paint([&] {
                cap();
                smooth(cr, {{86, 40}, {104, 44}, {110, 70}, {100, 96}, {92, 70}, {88, 52}}, true);
            });
            rrect(cr, 88, 40, 14, 9, 4);
            fillStroke(cr, accent, ink(accent), 2.5);
            break;
        case Bob:
            paint([&] {
                // One closed outline: over the top, down the right side to y 84, back up the inner
                // edge at x 84, across the fringe and down the left. The inner edges at 36 and 84
                // keep the face open.
                cairo_new_sub_path(cr);
                cairo_arc(cr, 60, 60, 37, rad(180), rad(360));
                cairo_line_to(cr, 97, 84);
                cairo_curve_to(cr, 90, 90, 84, 88, 84, 80);
                cairo_line_to(cr, 84, 54);
                cairo_curve_to(cr, 70, 48, 50, 48, 36, 54);
                cairo_line_to(cr, 36, 80);
                cairo_curve_to(cr, 36, 88, 30, 90, 23, 84);
                cairo_close_path(cr);
            });
            break;
        // These three share the same long curtain down to y 104, open between x 36 and 84 for the
        // face. LongCurls and Braid add their shapes to that same path, so they are painted
        // together with it.
        case Shoulder:
        case LongCurls:
        case Braid:
            paint([&] {
                cairo_new_sub_path(cr);
                cairo_arc(cr, 60, 60, 36, rad(180), rad(360));
                cairo_line_to(cr, 98, 104);
                cairo_line_to(cr, 84, 104);
                cairo_line_to(cr, 84, 54);
                cairo_curve_to(cr, 70, 46, 50, 46, 36, 54);
                cairo_line_to(cr, 36, 104);
                cairo_line_to(cr, 22, 104);
                cairo_close_path(cr);
                if (style == LongCurls)
                    for (int k = 0; k < 6; ++k) {
                        // Six circles per side, 9 apart with radius 8, give the outer edge a wavy
                        // look from y 52 down to 113.
                        circle(cr, 26, 60 + k * 9, 8);
                        circle(cr, 94, 60 + k * 9, 8);
                    }
                if (style == Braid)
                    for (int k = 0; k < 4; ++k) ellipse(cr, 98, 76 + k * 11, 8, 7);
            });
            break;
        case TopBun:
            paint([&] {
                cap();
                circle(cr, 60, 20, 16);
            });
            // Drawn after the hair so that the band, y 31 to 38, covers the spot where the bun
            // ends at y 36.
            rrect(cr, 48, 31, 24, 7, 3);
            fillStroke(cr, accent, ink(accent), 2.5);
            break;
        // Any style without a case of its own still gets plain short hair.
        default: paint(cap);
    }
}

// Draws a hat over the finished head. m is the body of the hat and a the trim. Within a case the
// order matters, as later parts cover the joins of earlier ones.
void hat(cairo_t* cr, int style, Rgb m, Rgb a) {
    const Rgb line = ink(m);
    auto paint = [&](const PathFn& p, Rgb c) {
        drawCel(cr, p, {c, lighter(c, 0.3), darker(c, 0.22), line, 3.5, 3, 4});
    };
    switch (style) {
        case Cap:
        case BackCap:
            paint(
                [&] {
                    cairo_new_sub_path(cr);
                    // A half circle closed by a straight line at y 52. Its top is at y 20, which
                    // is why the button sits at 21.
                    cairo_arc(cr, 60, 52, 32, rad(180), rad(360));
                    cairo_close_path(cr);
                },
                m);
            // The two caps share the dome. Cap gets a peak to the left, BackCap a small strap on
            // the front instead.
            if (style == Cap) {
                paint([&] { ellipse(cr, 46, 54, 30, 8, -6); }, a);
            } else {
                rrect(cr, 50, 40, 20, 10, 4);
                fillStroke(cr, a, line, 2.5);
            }
            circle(cr, 60, 21, 4);
            fillStroke(cr, a, line, 2);
            break;
        case Beanie:
        case WoolCap:
            paint(
                [&] {
                    cairo_new_sub_path(cr);
                    cairo_arc(cr, 60, 54, 32, rad(180), rad(360));
                    cairo_close_path(cr);
                    if (style == WoolCap) {
                        // The ear flaps start at y 54, the lower edge of the dome, and belong to
                        // the same path, so they take the same shading.
                        poly(cr, {{28, 54}, {40, 54}, {38, 80}, {30, 80}});
                        poly(cr, {{92, 54}, {80, 54}, {82, 80}, {90, 80}});
                    }
                },
                m);
            // The turned-up edge spans y 46 to 60 and hides both the straight lower edge of the
            // dome and the tops of the flaps at 54.
            rrect(cr, 26, 46, 68, 14, 6);
            fillStroke(cr, a, line, 3);
            blob(cr, 60, 18, 9, 9, 7, 2);
            fillStroke(cr, a, line, 2.5);
            if (style == WoolCap)
                for (int k = 0; k < 4; ++k) {
                    poly(cr, {{40 + k * 11.0, 38}, {45 + k * 11.0, 30}, {50 + k * 11.0, 38}});
                    fill(cr, a);
                }
            break;
        case Bucket:
            paint([&] { poly(cr, {{36, 24}, {84, 24}, {90, 50}, {30, 50}}); }, m);
            // The brim follows the crown and covers its lower edge at y 50. The ribbon comes last,
            // as the brim reaches up to y 42 and would hide part of it.
            paint([&] { ellipse(cr, 60, 52, 44, 10); }, darker(m, 0.05));
            rrect(cr, 31, 40, 58, 8, 2);
            fillStroke(cr, a, line, 2.5);
            break;
        case Fedora:
        case FlatCap:
        case Bowler:
            // FlatCap has neither round brim nor ribbon, so it is finished here and leaves the
            // switch before the parts shared by Fedora and Bowler.
            if (style == FlatCap) {
                paint(
                    [&] {
                        smooth(cr, {{26, 52}, {34, 30}, {62, 24}, {90, 32}, {96, 50}}, false);
                        cairo_close_path(cr);
                    },
                    m);
                paint([&] { ellipse(cr, 40, 52, 22, 6, -4); }, a);
                break;
            }
            // Here the brim comes before the crown, the reverse of Bucket, so the crown stands in
            // front of it.
            paint([&] { ellipse(cr, 60, 50, 46, 10); }, m);
            paint(
                [&] {
                    if (style == Bowler) {
                        cairo_new_sub_path(cr);
                        cairo_arc(cr, 60, 48, 26, rad(180), rad(360));
                        cairo_close_path(cr);
                    } else {
                        poly(cr, {{36, 48}, {40, 22}, {56, 28}, {64, 22}, {80, 22}, {84, 48}});
                    }
                },
                m);
            // The ribbon, x 35 to 85, fits both crowns: at y 38 the Bowler dome is 24 to either
            // side of the centre, so 36 to 84. A wider crown would need a wider ribbon.
            rrect(cr, 35, 38, 50, 9, 2);
            fillStroke(cr, a, line, 2.5);
            break;
        case TopHat:
            paint([&] { ellipse(cr, 60, 50, 42, 9); }, m);
            paint([&] { rrect(cr, 38, 6, 44, 44, 4); }, m);
            rrect(cr, 38, 36, 44, 9, 2);
            fillStroke(cr, a, line, 2.5);
            break;
        case Bandana:
            paint(
                [&] {
                    cairo_new_sub_path(cr);
                    cairo_arc(cr, 60, 54, 32, rad(180), rad(360));
                    cairo_close_path(cr);
                },
                m);
            // The two loose ends of the knot start at x 88, near the right edge of the dome, and
            // are filled together.
            poly(cr, {{88, 46}, {108, 40}, {104, 56}});
            poly(cr, {{88, 50}, {106, 62}, {92, 66}});
            fillStroke(cr, m, line, 3);
            for (int k = 0; k < 6; ++k) {
                circle(cr, 40 + (k % 3) * 20, 36 + (k / 3) * 10, 2.8);
                fill(cr, a);
            }
            break;
        // A style that is not a hat draws nothing here, which leaves the head and the hero's own
        // hair.
        default: break;
    }
}

// FullBeard runs from beside the ears at y 60 down to 108, below the chin at 94. Any other style
// gives the narrow pointed beard with its tip at y 116. Both are finished with a moustache in the
// beard colour.
void beard(cairo_t* cr, int style, Rgb c) {
    auto p = [&] {
        cairo_new_sub_path(cr);
        if (style == FullBeard) {
            cairo_move_to(cr, 30, 60);
            cairo_curve_to(cr, 30, 96, 46, 108, 60, 108);
            cairo_curve_to(cr, 74, 108, 90, 96, 90, 60);
            cairo_curve_to(cr, 82, 74, 74, 80, 60, 80);
            cairo_curve_to(cr, 46, 80, 38, 74, 30, 60);
        } else {
            cairo_move_to(cr, 42, 74);
            cairo_curve_to(cr, 46, 94, 56, 110, 60, 116);
            cairo_curve_to(cr, 64, 110, 74, 94, 78, 74);
            cairo_curve_to(cr, 70, 82, 50, 82, 42, 74);
        }
        cairo_close_path(cr);
    };
    drawCel(cr, p, {c, lighter(c, 0.3), darker(c, 0.2), ink(c), 3.5, 3, 3});
    // Moustache.
    for (int side : {-1, 1}) {
        // side flips both the position and the tilt, so the halves mirror each other. Centred at
        // 51 and 69 with half width 10, they just overlap in the middle.
        ellipse(cr, 60 + side * 9, 74, 10, 5, side * 12.0);
        fillStroke(cr, c, ink(c), 2.5);
    }
}

// The ground goes first, as everything else lies on it. Garments return from the switch, and the
// remaining kinds fall through to the part that paints a head.
void drawItem(cairo_t* cr, const HeroLook& h, const Item& it) {
    ground(cr, 120, 120);
    const Rgb m = hex(it.main), a = hex(it.accent);
    switch (it.kind) {
        case K::TShirt: tshirt(cr, it); return;
        case K::Hoody: hoody(cr, it); return;
        case K::Blouse: blouse(cr, it); return;
        case K::Shorts:
        case K::Trousers: legsGarment(cr, it); return;
        case K::SkirtOne:
        case K::SkirtTwo: skirt(cr, it); return;
        default: break;
    }
    // Head items sit on the hero's own head, a little smaller than the ground.
    cairo_save(cr);
    // The three calls shrink about the point (60, 64), which stays in place. A point at y goes to
    // 64 + 0.9 * (y - 64), so the beard tip at 116 ends at 110.8, inside the round ground.
    cairo_translate(cr, 60, 64);
    cairo_scale(cr, 0.9, 0.9);
    cairo_translate(cr, -60, -64);
    const Rgb skin = hex(h.skin);
    if (it.kind == K::Hair || it.kind == K::Band || it.kind == K::Tiara) {
        // Long hair falls behind the head.
        headBase(cr, skin);
        hairPiece(cr, it.style, m, a);
        // The band follows the hair, whose style and colour come from the same item. It is one arc
        // stroked twice, 12 wide in ink and 7 wide in the accent, leaving an edge of 2.5 on both
        // sides.
        if (it.kind == K::Band) {
            cairo_new_path(cr);
            cairo_arc(cr, 60, 60, 35, rad(200), rad(340));
            stroke(cr, ink(a), 12);
            cairo_arc(cr, 60, 60, 35, rad(200), rad(340));
            stroke(cr, a, 7);
        } else if (it.kind == K::Tiara) {
            poly(cr, {{36, 36}, {44, 22}, {52, 30}, {60, 14}, {68, 30}, {76, 22}, {84, 36}, {60, 30}});
            // The metal is the same gold on all tiaras. The item's accent colours just the jewel.
            fillStroke(cr, hex(0xf7c53b), hex(0x7a4a08), 2.5);
            circle(cr, 60, 24, 4);
            fillStroke(cr, a, ink(a), 1.5);
        }
    } else if (it.kind == K::Beard) {
        // The hero's own moustache is left out here, because beard() paints one in the beard
        // colour.
        headBase(cr, skin);
        beard(cr, it.style, m);
    } else {
        headBase(cr, skin);
        // A hero with a moustache shows it in place of the side tufts. Either way this comes
        // before the hat, so the hat can cover the tufts, which reach up to y 45.
        if (h.moustache) {
            for (int side : {-1, 1}) {
                ellipse(cr, 60 + side * 8, 74, 9, 4, side * 12.0);
                fillStroke(cr, hex(h.naturalHair), ink(hex(h.naturalHair)), 2);
            }
        } else {
            // A little of the hero's own hair shows under the hat.
            for (int side : {-1, 1}) {
                ellipse(cr, 60 + side * 26, 54, 7, 9);
                fillStroke(cr, hex(h.naturalHair), ink(hex(h.naturalHair)), 2);
            }
        }
        hat(cr, it.style, m, a);
    }
    cairo_restore(cr);
}

}  // namespace

// Registers one drawing function per item and paints nothing itself.
void registerWardrobe(Registry& r) {
    for (const HeroLook& h : looks()) {
        // The hero's name runs straight into the folder name, as in
        // graphics/brekshopitems/blouses/tshirtblue.png. The item name is the file name, so it
        // must be unique within its list.
        const std::string base = std::string("graphics/") + h.hero + "shopitems/";
        auto add = [&](const std::string& sub, const std::vector<Item>& items) {
            // The drawing function keeps references to the hero and the item. This holds after the
            // function returns because both live in the static table of looks(); a temporary copy
            // of a list would leave them dangling.
            for (const Item& it : items)
                r.image(base + sub + "/" + it.name + ".png", [&h, &it](cairo_t* cr, const ImageCtx& c) {
                    // The drawing code works in a fixed 120 by 120 space. A picture of 60 by 60
                    // gives a scale of 0.5, which also halves the line widths.
                    cairo_scale(cr, c.w / 120.0, c.h / 120.0);
                    drawItem(cr, h, it);
                });
        };
        // The folder names are broader than they sound: blouses holds all tops, trousers also
        // shorts and skirts, and hair also hats, beards, bands and tiaras.
        add("blouses", h.tops);
        add("trousers", h.legs);
        add("hair", h.heads);
    }
}

}  // namespace artgen
