// The six heroes and their wardrobes. Item names and slot order are those of the wardrobe shop:
// slot k of a layer is entry k of that layer's list.
#include "hero.h"

namespace herogen {

namespace {

// Garment colours, named as in the item names.
const Colour kBlue = hex(0x3d7be0), kOrange = hex(0xf48c2a), kGreen = hex(0x52b84a),
             kPurple = hex(0x8a58c9), kYellow = hex(0xf6cb2f), kRed = hex(0xdd3b35),
             kWhite = hex(0xf1f1ec), kBlack = hex(0x3b3b47), kBrown = hex(0x9b6434),
             kPink = hex(0xf27bb0), kLightBlue = hex(0x80cdf2), kGreener = hex(0x15805a),
             kBlueish = hex(0x46a6b8), kBluerer = hex(0x2a40a8), kGreenie = hex(0xaee07a);
// Trim colours.
const Colour kCream = hex(0xfff6dc), kNavy = hex(0x28306a), kGold = hex(0xf7c53b),
             kGrey = hex(0xb9b9c4), kDarkGrey = hex(0x55555f), kTeal = hex(0x2fb3a3),
             kLilac = hex(0xd6c2f2), kMint = hex(0xc9f2dc), kCoral = hex(0xff8a73);
// Hair colours.
const Colour kHairBlack = hex(0x2b2730), kHairBlonde = hex(0xf4d05e), kHairWhite = hex(0xf2f2f4),
             kHairBrown = hex(0x6b3f22), kHairGinger = hex(0xe2702f), kHairDark = hex(0x47281c),
             kHairGrey = hex(0xc9c9cf), kHairChestnut = hex(0x8a4a26);

// Converted from play units to sheet pixels: 5 pt at scale 0.65 is 5 / 0.65, about 7.69 pixels.
// Art raised by 7.69 pixels stands 7.69 * 0.65 = 5 pt higher in play, which cancels the lowered
// sprite and keeps the feet in line with the top and head layers. If either the sprite offset or
// the scale changes in the game, this value has to change with it.
constexpr double kRaise14 = 5.0 / 0.65;  // legs sprite 5 pt lower in play, at scale 0.65
// Same conversion, about 1.54 pixels. It goes with soleY 190 in those two builds, while the builds
// that use the larger raise have soleY 196.
constexpr double kRaise56 = 1.0 / 0.65;  // 1 pt for heroes 5 and 6

// Fills in what is the same for every top, so a table row holds only name, kind, variant, main and
// accent colour. Shoes stay value-initialised, since only legs items use them. The kind is not
// checked against the layer: passing a hat or trousers kind here would still compile.
Item top(const char* n, Kind k, int v, Colour m, Colour a) {
  // Designated initialisers must follow the order in which Item declares its fields, so reordering
  // the struct means reordering these three helpers too.
  return {.name = n, .layer = Layer::Top, .kind = k, .style = v, .main = m, .accent = a, .shoes = {}};
}
// Here s is a Style enumerator such as Spiky, which converts implicitly to the int in Item; the
// tops and legs pass a plain 0, 1 or 2 in the same place. The number therefore means nothing
// without the kind beside it. The accent may be left out, as the beards and most of the hair do;
// it is then a value-initialised Colour.
Item head(const char* n, Kind k, int s, Colour m, Colour a = {}) {
  return {.name = n, .layer = Layer::Head, .kind = k, .style = s, .main = m, .accent = a, .shoes = {}};
}
// The last three arguments are all of type Colour, so the compiler cannot catch a swap: the order
// is garment, trim, shoes. For example, Brek's shortsblack is black with orange trim and orange
// shoes.
Item legs(const char* n, Kind k, int v, Colour m, Colour a, Colour shoes) {
  return {.name = n, .layer = Layer::Legs, .kind = k, .style = v, .main = m, .accent = a, .shoes = shoes};
}

// Builds the whole table in one pass. Each hero is a Build followed by one push_back that copies
// it in beside three item lists. The order of the push_back calls sets the index, so hero 1 of the
// comments is entry 0 and hero 6 is entry 5.
std::vector<Hero> makeHeroes() {
  using K = Kind;
  // Each push_back may move the heroes already stored, so no pointer or reference into hs should
  // be kept until the table is complete.
  std::vector<Hero> hs;

  // 1 Brek: the cheerful lead, medium build, big grin.
  Build brek{.soleY = 196, .legsRaise = kRaise14, .centreX = 146,
             .ankleH = 7, .thigh = 32, .shin = 31, .thighW = 15, .shinW = 12, .footLen = 22,
             .torsoLen = 44, .waistHalf = 17, .chestFront = 19, .chestBack = 17,
             .bellyFront = 17, .shoulderBack = 16,
             .neckLen = 6, .neckW = 10, .headR = 31, .jaw = 0.3,
             .upperArm = 24, .foreArm = 22, .armW = 10, .handR = 6.5,
             .skin = hex(0xf6c7a0), .brows = hex(0x5a3420), .lips = hex(0xc0504a),
             .girl = false, .freckles = false, .bigNose = false, .naturalHair = kHairBrown, .moustache = false};
  // Tops come in three kinds of three, numbered 0 to 2 within the kind, so the variant equals the
  // slot modulo 3: slot 4 is hoodyblue, the second hoody, variant 1. Legs follow the same pattern
  // with two kinds. Moving a row changes which shop slot it fills. The build's leg parts add up to
  // 7 + 31 + 32 = 70, which puts the hip of a straight leg at about row 196 - 70 = 126. A Build
  // field left out of such a list would silently become zero or false.
  hs.push_back({.name = "brek", .build = brek,
                .tops = {top("tshirtblue", K::TShirt, 0, kBlue, kWhite),
                         top("tshirtorange", K::TShirt, 1, kOrange, kYellow),
                         top("tshirtgreen", K::TShirt, 2, kGreen, kWhite),
                         top("hoodypurple", K::Hoody, 0, kPurple, kYellow),
                         top("hoodyblue", K::Hoody, 1, kBlue, kGrey),
                         top("hoodygreen", K::Hoody, 2, kGreen, kWhite),
                         top("blouseyellow", K::Blouse, 0, kYellow, kWhite),
                         top("blousepurple", K::Blouse, 1, kPurple, kLilac),
                         top("blousered", K::Blouse, 2, kRed, kNavy)},
                .heads = {head("hairblack", K::Hair, Spiky, kHairBlack),
                          head("hairblonde", K::Hair, Quiff, kHairBlonde),
                          head("hairwhite", K::Hair, Mop, kHairWhite),
                          head("hatblue", K::Hat, Cap, kBlue, kWhite),
                          head("hatorange", K::Hat, Beanie, kOrange, kCream),
                          head("hatgreen", K::Hat, Bucket, kGreen, kDarkGrey)},
                .legs = {legs("shortsgreen", K::Shorts, 0, kGreen, kWhite, kRed),
                         legs("shortspurple", K::Shorts, 1, kPurple, kLilac, kWhite),
                         legs("shortsblack", K::Shorts, 2, kBlack, kOrange, kOrange),
                         legs("trousersbrown", K::Trousers, 0, kBrown, kCream, kWhite),
                         legs("trousersyellow", K::Trousers, 1, kYellow, kNavy, kNavy),
                         legs("trouserspurple", K::Trousers, 2, kPurple, kLilac, hex(0x6b3b1c))}});

  // 2 Talvo: tall and lanky, calm smile.
  Build talvo{.soleY = 196, .legsRaise = kRaise14, .centreX = 146,
              .ankleH = 7, .thigh = 34, .shin = 33, .thighW = 13, .shinW = 11, .footLen = 23,
              .torsoLen = 45, .waistHalf = 15, .chestFront = 17, .chestBack = 15,
              .bellyFront = 15, .shoulderBack = 15,
              .neckLen = 7, .neckW = 9, .headR = 28, .jaw = 0.45,
              .upperArm = 27, .foreArm = 25, .armW = 9, .handR = 6,
              .skin = hex(0xa86a45), .brows = hex(0x24160f), .lips = hex(0x7a3a2a),
              .girl = false, .freckles = false, .bigNose = false, .naturalHair = kHairBlack, .moustache = false};
  // Only five head items here, against six for Brek. Head lists hold between four and six entries
  // depending on the hero, so loops must use the list's size and not a fixed count. Names are
  // unique only within one hero's layer: hatblue is a Fedora here but a Cap for Brek and a Beanie
  // for Hurlan, so a lookup by name needs the hero as well.
  hs.push_back({.name = "talvo", .build = talvo,
                .tops = {top("tshirtgreen", K::TShirt, 0, kGreen, kYellow),
                         top("tshirtorange", K::TShirt, 1, kOrange, kWhite),
                         top("tshirtyellow", K::TShirt, 2, kYellow, kRed),
                         top("hoodyblue", K::Hoody, 0, kBlue, kWhite),
                         top("hoodywhite", K::Hoody, 1, kWhite, kRed),
                         top("hoodypurple", K::Hoody, 2, kPurple, kGold),
                         top("blouseyellow", K::Blouse, 0, kYellow, kBlue),
                         top("blousegreen", K::Blouse, 1, kGreen, kMint),
                         top("blousepurple", K::Blouse, 2, kPurple, kGold)},
                .heads = {head("haircutone", K::Hair, HighTop, kHairBlack),
                          head("haircuttwo", K::Hair, Curls, kHairDark),
                          head("hatyellow", K::Hat, BackCap, kYellow, kNavy),
                          head("hatblue", K::Hat, Fedora, kBlue, kNavy),
                          head("hatpink", K::Hat, WoolCap, kPink, hex(0xffc2dc))},
                .legs = {legs("shortsblue", K::Shorts, 0, kBlue, kWhite, kWhite),
                         legs("shortsgreen", K::Shorts, 1, kGreen, hex(0x2f7a2a), kOrange),
                         legs("shortspink", K::Shorts, 2, kPink, kWhite, kBlue),
                         legs("trousersblue", K::Trousers, 0, kBlue, kCream, kRed),
                         legs("trousersbrown", K::Trousers, 1, kBrown, kGold, kBlack),
                         legs("trouserspurple", K::Trousers, 2, kPurple, kLilac, kWhite)}});

  // 3 Pindle: short and round, bald, rosy; the beards are his.
  Build pindle{.soleY = 196, .legsRaise = kRaise14, .centreX = 146,
               .ankleH = 7, .thigh = 26, .shin = 25, .thighW = 16, .shinW = 13, .footLen = 22,
               .torsoLen = 44, .waistHalf = 21, .chestFront = 21, .chestBack = 18,
               .bellyFront = 27, .shoulderBack = 17,
               .neckLen = 3, .neckW = 12, .headR = 31, .jaw = 0.1,
               .upperArm = 22, .foreArm = 20, .armW = 10.5, .handR = 6.8,
               .skin = hex(0xf4bc9c), .brows = hex(0x8a8a94), .lips = hex(0xc25a50),
               .girl = false, .freckles = false, .bigNose = true, .naturalHair = kHairGrey, .moustache = true};
  // The one build whose belly reaches further forward than the chest, 27 against 21. The legs add
  // up to only 7 + 25 + 26 = 58, so a straight leg puts the hip at about row 138, twelve lower
  // than Brek's, while the soles stay on the same row. The tops start with blouses, not T-shirts,
  // so a slot number alone does not tell the kind. The beards take the head slots that hair fills
  // for the other heroes, and the hats rely on naturalHair and the moustache flag.
  hs.push_back({.name = "pindle", .build = pindle,
                .tops = {top("blousegreener", K::Blouse, 0, kGreener, kCream),
                         top("blouseblack", K::Blouse, 1, kBlack, kRed),
                         top("blousegreen", K::Blouse, 2, kGreen, kGold),
                         top("tshirtblue", K::TShirt, 0, kBlue, kYellow),
                         top("tshirtyellow", K::TShirt, 1, kYellow, kRed),
                         top("tshirtlightblue", K::TShirt, 2, kLightBlue, kNavy),
                         top("hoodygreen", K::Hoody, 0, kGreen, kCream),
                         top("hoodypink", K::Hoody, 1, kPink, kWhite),
                         top("hoodypurple", K::Hoody, 2, kPurple, kLightBlue)},
                .heads = {head("beardone", K::Beard, FullBeard, kHairChestnut),
                          head("beardtwo", K::Beard, PointBeard, kHairWhite),
                          head("hatgreen", K::Hat, FlatCap, kGreen, hex(0x2f7a2a)),
                          head("hatred", K::Hat, Bowler, kRed, kBlack),
                          head("hatpink", K::Hat, TopHat, kPink, kPurple)},
                .legs = {legs("shortspurple", K::Shorts, 0, kPurple, kGold, kBrown),
                         legs("shortsred", K::Shorts, 1, kRed, kWhite, kBlack),
                         legs("shortsgreen", K::Shorts, 2, kGreen, kCream, kRed),
                         legs("trousersblack", K::Trousers, 0, kBlack, kGrey, kRed),
                         legs("trousersorange", K::Trousers, 1, kOrange, kWhite, kBlue),
                         legs("trouserspink", K::Trousers, 2, kPink, kPurple, kWhite)}});

  // 4 Hurlan: the big strong one, broad shoulders, square jaw.
  Build hurlan{.soleY = 196, .legsRaise = kRaise14, .centreX = 146,
               .ankleH = 7, .thigh = 32, .shin = 31, .thighW = 18, .shinW = 14, .footLen = 24,
               .torsoLen = 48, .waistHalf = 21, .chestFront = 25, .chestBack = 21,
               .bellyFront = 21, .shoulderBack = 21,
               .neckLen = 5, .neckW = 14, .headR = 29, .jaw = 0.95,
               .upperArm = 26, .foreArm = 24, .armW = 13, .handR = 7.6,
               .skin = hex(0xd49a6a), .brows = hex(0x2a1a12), .lips = hex(0xa3533e),
               .girl = false, .freckles = false, .bigNose = false, .naturalHair = kHairBlack, .moustache = false};
  // The leg lengths and sole row equal Brek's, so the hip height is the same; the bulk comes from
  // the widths, the chest and the longer torso. The hair items share their names with Brek's but
  // not their styles: hairblonde is a Mohawk here and a Quiff there.
  hs.push_back({.name = "hurlan", .build = hurlan,
                .tops = {top("tshirtorange", K::TShirt, 0, kOrange, kNavy),
                         top("tshirtblue", K::TShirt, 1, kBlue, kYellow),
                         top("tshirtpurple", K::TShirt, 2, kPurple, kWhite),
                         top("hoodyyellow", K::Hoody, 0, kYellow, kNavy),
                         top("hoodypurple", K::Hoody, 1, kPurple, kGrey),
                         top("hoodyred", K::Hoody, 2, kRed, kWhite),
                         top("blousebrown", K::Blouse, 0, kBrown, kCream),
                         top("blouseblue", K::Blouse, 1, kBlue, kNavy),
                         top("blouseblueish", K::Blouse, 2, kBlueish, kWhite)},
                .heads = {head("hairblack", K::Hair, Crew, kHairBlack),
                          head("hairblonde", K::Hair, Mohawk, kHairBlonde),
                          head("hairwhite", K::Hair, ManBun, kHairWhite),
                          head("hatred", K::Hat, Bandana, kRed, kWhite),
                          head("hatpink", K::Hat, Cap, kPink, kPurple),
                          head("hatblue", K::Hat, Beanie, kBlue, kLightBlue)},
                .legs = {legs("shortsgreen", K::Shorts, 0, kGreen, kYellow, kBlack),
                         legs("shortsblue", K::Shorts, 1, kBlue, kNavy, kRed),
                         legs("shortspurple", K::Shorts, 2, kPurple, kWhite, kYellow),
                         legs("trousersblack", K::Trousers, 0, kBlack, kGrey, kWhite),
                         legs("trousersblue", K::Trousers, 1, kBlue, kWhite, kRed),
                         legs("trouserspink", K::Trousers, 2, kPink, kPurple, kBrown)}});

  // 5 Lumika: slim, freckled, bright.
  Build lumika{.soleY = 190, .legsRaise = kRaise56, .centreX = 146,
               .ankleH = 6, .thigh = 31, .shin = 31, .thighW = 13, .shinW = 10, .footLen = 20,
               .torsoLen = 41, .waistHalf = 14, .chestFront = 17, .chestBack = 15,
               .bellyFront = 14, .shoulderBack = 14,
               .neckLen = 7, .neckW = 8.5, .headR = 30, .jaw = 0.1,
               .upperArm = 23, .foreArm = 21, .armW = 8.5, .handR = 5.5,
               .skin = hex(0xfcdcc4), .brows = hex(0xb0562a), .lips = hex(0xd8525a),
               .girl = true, .freckles = true, .bigNose = false, .naturalHair = kHairGinger, .moustache = false};
  // For the band and the tiara, main is the hair colour and accent the ornament's, whereas for a
  // hat main is the hat itself. Both items here use the Shoulder style, yet the tiara comes with
  // blonde hair and the handband with ginger, so the hair colour must be read from the item and
  // not from naturalHair. Skirts replace shorts and trousers but keep the two groups of variants 0
  // to 2.
  hs.push_back({.name = "lumika", .build = lumika,
                .tops = {top("blousepink", K::Blouse, 0, kPink, kWhite),
                         top("blousegreen", K::Blouse, 1, kGreen, kYellow),
                         top("blousegreener", K::Blouse, 2, kGreener, kWhite),
                         top("hoodypurple", K::Hoody, 0, kPurple, kPink),
                         top("hoodypink", K::Hoody, 1, kPink, kWhite),
                         top("hoodyblue", K::Hoody, 2, kBlue, kYellow),
                         top("tshirtred", K::TShirt, 0, kRed, kWhite),
                         top("tshirtgreen", K::TShirt, 1, kGreen, kPink),
                         top("tshirtbrown", K::TShirt, 2, kBrown, kCream)},
                .heads = {head("haircutone", K::Hair, Ponytail, kHairGinger, kPink),
                          head("haircuttwo", K::Hair, Bob, kHairChestnut),
                          head("handband", K::Band, Shoulder, kHairGinger, kTeal),
                          head("tiara", K::Tiara, Shoulder, kHairBlonde, kPink)},
                .legs = {legs("skirtonegreen", K::SkirtOne, 0, kGreen, kWhite, kRed),
                         legs("skirtoneblue", K::SkirtOne, 1, kBlue, kWhite, kYellow),
                         legs("skirtoneblack", K::SkirtOne, 2, kBlack, kPink, kPink),
                         legs("skirttwopurple", K::SkirtTwo, 0, kPurple, kLilac, kWhite),
                         legs("skirttwopink", K::SkirtTwo, 1, kPink, kWhite, kRed),
                         legs("skirttwored", K::SkirtTwo, 2, kRed, kGold, kBlack)}});

  // 6 Ferolin: curly-haired, warm, lively.
  Build ferolin{.soleY = 190, .legsRaise = kRaise56, .centreX = 146,
                .ankleH = 6, .thigh = 31, .shin = 31, .thighW = 14, .shinW = 11, .footLen = 21,
                .torsoLen = 42, .waistHalf = 15, .chestFront = 18, .chestBack = 16,
                .bellyFront = 15, .shoulderBack = 15,
                .neckLen = 7, .neckW = 9, .headR = 30, .jaw = 0.2,
                .upperArm = 24, .foreArm = 22, .armW = 9, .handR = 5.8,
                .skin = hex(0x96603d), .brows = hex(0x1e100a), .lips = hex(0x5a2422),
                .girl = true, .freckles = false, .bigNose = false, .naturalHair = kHairDark, .moustache = false};
  // The head list starts with haircuttwo, ahead of haircutone. Slots follow position and not the
  // number in the name, so sorting these rows would put the wrong picture in a shop slot.
  hs.push_back({.name = "ferolin", .build = ferolin,
                .tops = {top("hoodypink", K::Hoody, 0, kPink, kWhite),
                         top("hoodyblue", K::Hoody, 1, kBlue, kYellow),
                         top("hoodyorange", K::Hoody, 2, kOrange, kCream),
                         top("blouseblue", K::Blouse, 0, kBlue, kWhite),
                         top("blousepurple", K::Blouse, 1, kPurple, kGold),
                         top("blousebluerer", K::Blouse, 2, kBluerer, kLightBlue),
                         top("tshirtorange", K::TShirt, 0, kOrange, kWhite),
                         top("tshirtgreen", K::TShirt, 1, kGreen, kYellow),
                         top("tshirtyellow", K::TShirt, 2, kYellow, kCoral)},
                .heads = {head("haircuttwo", K::Hair, LongCurls, kHairDark),
                          head("haircutone", K::Hair, TopBun, kHairDark, kGold),
                          head("handband", K::Band, LongCurls, kHairDark, kYellow),
                          head("tiara", K::Tiara, Braid, kHairDark, kBlue)},
                .legs = {legs("skirtoneblue", K::SkirtOne, 0, kBlue, kWhite, kWhite),
                         legs("skirtonepurple", K::SkirtOne, 1, kPurple, kGold, kGold),
                         legs("skirtonepink", K::SkirtOne, 2, kPink, kWhite, kPurple),
                         legs("skirttwogreen", K::SkirtTwo, 0, kGreen, kWhite, kBrown),
                         legs("skirttwoyellow", K::SkirtTwo, 1, kYellow, kOrange, kOrange),
                         legs("skirttwogreenie", K::SkirtTwo, 2, kGreenie, kGreener, kGreener)}});
  // Six heroes with 54 tops, 30 heads and 36 legs items, 120 in all.
  return hs;
}

}  // namespace

// Hands out a reference to one shared, read-only table. Since nothing changes it after it is
// built, references to its heroes and items stay valid for the rest of the run, and callers need
// no copy.
const std::vector<Hero>& heroes() {
  // Built on the first call and reused afterwards; the language makes this initialisation
  // thread-safe. The colour constants above are read at that moment and are sure to be set from
  // main onwards, so avoid calling this from a static initialiser in another source file.
  static const std::vector<Hero> hs = makeHeroes();
  return hs;
}

}  // namespace herogen
