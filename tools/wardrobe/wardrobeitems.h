// The kinds and styles of the heroes' wardrobe items: one list for the hero layer sheets
// (herogen) and the wardrobe shop's row pictures (artgen), so both draw the same items.
#pragma once

namespace wardrobeitems {

enum class Kind {
    TShirt,
    Hoody,
    Blouse,  // tops
    Shorts,
    Trousers,
    SkirtOne,
    SkirtTwo,  // legs
    Hair,
    Hat,
    Beard,
    Band,
    Tiara  // head items
};

// Hair cuts, hats and beards (the style of a head item).
enum Style {
    Spiky,
    Quiff,
    Mop,
    HighTop,
    Curls,
    Crew,
    Mohawk,
    ManBun,
    Ponytail,
    Bob,
    Shoulder,
    LongCurls,
    TopBun,
    Braid,
    Cap,
    Beanie,
    Bucket,
    BackCap,
    Fedora,
    WoolCap,
    FlatCap,
    Bowler,
    TopHat,
    Bandana,
    FullBeard,
    PointBeard,
};

}  // namespace wardrobeitems
