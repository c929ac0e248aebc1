#pragma once
// The authoring form of a level: one item per line, in the words a level designer uses, and the
// proving route that a scripted player follows through it. levelmake turns it into the level
// text with the game's own writer.
//
//   # a comment; blank lines are skipped
//   block d5x4blocks 1282.6 636      image of the block folder, x and y of its bottom centre
//   coin 1109.6 293.1                 collectables by kind (coin, star, thrower), their centre
//   trap spikes 3351.4 512            traps by image (spikes, spikegear, roundtrap, spikevertical)
//   scenery dtreeone 900 514          scenery by image
//   enemy snail 2206.9 318 [-2]       enemies by kind (bird, snail, turtle, boar,
//                                     spikehorizontal); the speed defaults to the kind's own
//   flag 5916 516.26666259766         the end flag (flag, or sensor for the end sensor)
//   length 20000                      the level length (20000 when not given)
//   jump 593 / double 2778            the route: tap once (or twice, 12 frames apart) when the
//   usestar 0                         world has scrolled this far, or press the star button; a
//                                     distance of 0 or less acts while the world still waits
//                                     for the start (the tutorial hints)
//   route wide                        the route words after it make the route on a wide screen
//                                     (2400 × 1080: 1422 points across, 5.69 points a frame);
//                                     without it the one route serves every screen
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "levelformat/levelfile.h"

namespace game::levelmake {

enum class RouteAction {
    jump,        // one tap on the jump area
    doubleJump,  // a tap, and a second one 12 frames later
    star,        // a press of the star button
};

struct RouteTap {
    double distance = 0;  // points of world scrolled (distChange) at which to act
    RouteAction action = RouteAction::jump;
    int line = 0;  // where it stands in the source
};

struct Source {
    levels::Level level;
    std::vector<RouteTap> route;      // in source order, which is distance order
    std::vector<RouteTap> wideRoute;  // after `route wide`; empty when `route` serves wide screens too
    bool hasWideRoute = false;
    const std::vector<RouteTap>& wide() const { return hasWideRoute ? wideRoute : route; }
};

struct SourceResult {
    std::optional<Source> source;
    int line = 0;  // where the fault is, when the text was refused
    std::string message;
    bool ok() const { return source.has_value(); }
    std::string describe() const { return "line " + std::to_string(line) + ": " + message; }
};

// Reads an authoring text. Refuses unknown words, images or kinds, missing or extra numbers,
// route distances that go backwards within a route, and a second `route wide`.
SourceResult parseSource(std::string_view text);

// The level text of a source, written by the game's writer; nothing (and why) when it cannot be
// written.
std::optional<std::string> levelTextOf(const Source& source, std::string* why = nullptr);

// The enemy speed that the level editor's catalogue gives each kind, by the level type name
// ("enemybee" -2.2, "shadow" -2, "mouse" -0.7, "boar" -2.4, "spikehorizontal" -2).
double catalogueSpeed(std::string_view enemyType);

}  // namespace game::levelmake
