// The contact sheet: every image and one frame of every sheet side by side, labelled, for
// looking over the art at a glance.
#pragma once

#include "manifest.h"

#include <string>

namespace artgen {

struct ContactOptions {
    std::string only;        // only paths containing this text
    int cell = 150;          // cell size in pixels
    bool allFrames = false;  // every frame of each sheet instead of the first
};

bool makeContactSheet(const Manifest& m, const std::string& resDir, const std::string& out,
                      const ContactOptions& o, std::string& err);

}  // namespace artgen
