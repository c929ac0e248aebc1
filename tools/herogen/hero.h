// The six heroes: body builds, wardrobe items, poses and the drawing of one layer frame.
//
// All art is designed facing right (forward = +x, y down) in a 284 x 236 frame; the sheet writer
// mirrors it, so that the sheets face left and the game's mirrored sprites run to the right.
#pragma once

#include "geom.h"
#include "wardrobeitems.h"

#include <string>
#include <vector>

namespace herogen {

// Frame geometry of every hero sheet.
constexpr int kFrameW = 284;
constexpr int kFrameH = 236;
constexpr int kColumns = 7;
constexpr int kFrames = 52;
constexpr int kSheetW = kFrameW * kColumns;  // 1988
constexpr int kSheetH = kFrameH * 8;         // 1888
constexpr int kPerAction = 13;

enum class Layer { Top, Head, Legs };
// In frame order: frames 1-13 lose, 14-26 idle, 27-39 jump, 40-52 run.
enum class Action { Lose, Idle, Jump, Run };

// Wardrobe item kinds and the styles of head items, shared with the shop's pictures.
using wardrobeitems::Kind;
using wardrobeitems::Style;
using enum wardrobeitems::Style;

struct Item {
    std::string name;
    Layer layer;
    Kind kind;
    int style;      // variant within the kind (0, 1, 2) or a Style for head items
    Colour main;    // the garment's (or hair's) colour
    Colour accent;  // trims, prints, bands
    Colour shoes;   // legs items: the shoes worn with them
};

struct Build {
    double soleY;      // sole row of the shared skeleton in the top and head sheets
    double legsRaise;  // the legs sheets are drawn this much higher (their sprite is lowered in play)
    double centreX;    // hip joint column when standing
    double ankleH, thigh, shin, thighW, shinW, footLen;
    double torsoLen, waistHalf, chestFront, chestBack, bellyFront, shoulderBack;
    double neckLen, neckW, headR, jaw;  // jaw: 0 round .. 1 square
    double upperArm, foreArm, armW, handR;
    Colour skin, brows, lips;
    bool girl;
    bool freckles;
    bool bigNose;
    Colour naturalHair;  // hair shown under hats
    bool moustache;      // drawn with every hat (Pindle's)
};

struct Hero {
    std::string name;  // lower case, also the sheet folder
    Build build;
    std::vector<Item> tops, heads, legs;
};

const std::vector<Hero>& heroes();

enum class Face { Smile, Blink, Effort, Joy, Hurt, Dizzy };

struct ArmPose {
    double shoulder = 0;  // upper arm angle against the torso: 0 hangs, + swings forward
    double elbow = 0;     // forearm flex: + bends the forearm forwards/up
};
struct LegPose {
    double hip = 0;   // thigh angle against the pelvis: 0 hangs, + swings forward
    double knee = 0;  // shin flex: + bends the shin backwards
    double foot = 0;  // foot pitch against the pelvis: + points the toes down
};

struct Pose {
    Vec hip;               // hip joint, frame coordinates of the top sheet
    double pelvis = 0;     // turn of the pelvis (clockwise +)
    double torso = 0;      // turn of the torso (clockwise +: leans forward)
    double neck = 0;       // extra turn of neck and head
    double head = 0;       // extra turn of the head alone
    double breath = 0;     // 0..1 chest rise
    double hairSwing = 0;  // loose hair and hat tails swing back by this angle
    ArmPose arm[2];        // 0 near, 1 far
    LegPose leg[2];
    Face face = Face::Smile;
};

struct Skeleton {
    Vec hip;
    double pelvisRot = 0, torsoRot = 0, headRot = 0;
    Vec hipJoint[2], knee[2], ankle[2];
    double footRot[2] = {0, 0};
    Vec shoulder[2], elbow[2], wrist[2];
    Vec neckBase, neckTop, headCentre;
    double breath = 0, hairSwing = 0;
    Face face = Face::Smile;
    int step = 0;  // step of the action, 0..12
};

Pose poseFor(const Build& b, Action a, int n);  // n = 0..12
Skeleton skeletonFor(const Build& b, const Pose& p);

// Frame numbering and names.
Action actionOf(int frame);  // frame 1..52
int stepOf(int frame);       // 0..12 within the action
std::string frameName(int frame, Layer layer);

// Draws one frame of one layer item in design coordinates (facing right, legs not raised).
void drawTop(cairo_t* cr, const Hero& h, const Item& it, const Skeleton& s);
void drawHead(cairo_t* cr, const Hero& h, const Item& it, const Skeleton& s);
void drawLegs(cairo_t* cr, const Hero& h, const Item& it, const Skeleton& s);

// Draws frame 1..52 of an item into a frame-sized area at the origin, exactly as on the sheet:
// mirrored to face left, legs art raised.
void drawSheetFrame(cairo_t* cr, const Hero& h, const Item& it, int frame);

}  // namespace herogen
