// The head layer: only hair, hats, beards, hair bands and tiaras, placed on the shared skeleton's
// head. Shapes are given in head radii, x forward, y down, from the head's centre.
#include "hero.h"

namespace herogen {

namespace {

using Pts = std::vector<Vec>;

// Shapes are written for a head of radius 1 around the origin, and this turns them into drawing
// units: with r = 40, {0.5, -0.5} becomes (20, -20). Outline and strand widths do not pass through
// here, so they stay the same whatever the head size.
Pts scaled(double r, const Pts& p) {
    Pts out;
    out.reserve(p.size());
    for (Vec v : p) out.push_back(v * r);
    return out;
}

// Points turned by `a` about `pivot` (tails and loose ends that swing).
Pts swung(const Pts& p, Vec pivot, double a) {
    // A positive angle turns clockwise on screen, so a point hanging below the pivot moves
    // backwards (-x) and a negative angle brings it forwards. Points and pivot must be in the same
    // units; the callers here swing in head radii and scale afterwards.
    Pts out;
    for (Vec v : p) out.push_back(pivot + rotate(v - pivot, a));
    return out;
}

// Takes points that are already scaled. The lambda holds its own copy of them, and drawUnion runs
// it twice, once for the ink and once for the fill. Being a union of one, the shape gets its own
// complete outline and covers whatever was painted before it, which is why the order of calls
// decides what lies in front.
void smoothShape(cairo_t* cr, const Pts& p, Colour c, double tension = 1.0, double line = kLine) {
    drawUnion(cr, {region([=](cairo_t* c2) { smoothClosed(c2, p, tension); })}, c, line);
}
// Same as smoothShape but with straight edges, for spikes and hard corners. The round line join in
// drawUnion still softens the outer ink at the tips.
void sharpShape(cairo_t* cr, const Pts& p, Colour c, double line = kLine) {
    drawUnion(cr, {region([=](cairo_t* c2) { polygon(c2, p); })}, c, line);
}
// Returns the shape unpainted, so that it can share one outline with other pieces in a single
// drawUnion call.
Piece smoothPiece(Pts p, double tension = 1.0) {
    return region([p = std::move(p), tension](cairo_t* c) { smoothClosed(c, p, tension); });
}
// Centre and radius are in drawing units, not head radii, so callers multiply both by r first.
Piece circlePiece(Vec c, double rad) {
    return region([=](cairo_t* c2) { ellipse(c2, c, rad, rad); });
}

// Lines of hair: darker on light hair, lighter on dark hair.
Colour strandColour(Colour hair) {
    // Weighted brightness picks the direction of the contrast. Hair of (0.9, 0.8, 0.4) scores
    // 0.786 and its lines are darkened to 72 percent; hair of (0.2, 0.1, 0.1) scores 0.13 and its
    // lines move 30 percent towards white. The slight transparency lets the hair colour tint the
    // line.
    const double lum = 0.3 * hair.r + 0.59 * hair.g + 0.11 * hair.b;
    return lum > 0.45 ? withAlpha(darker(hair, 0.72), 0.9) : withAlpha(lighter(hair, 0.3), 0.9);
}
// Lines come in head radii and are scaled here, unlike the shapes given to smoothShape. They are
// painted straight onto the picture, so this has to follow the hair shape or the fill would cover
// them. A line with fewer than two points draws nothing.
void strands(cairo_t* cr, double r, Colour hair, const std::vector<Pts>& lines) {
    for (const Pts& l : lines) inkCurve(cr, scaled(r, l), 1.6, strandColour(hair));
}
// A translucent, lightened ellipse laid over finished hair or a hat. Position and radii are in
// head radii. There is no save and restore around it, so the highlight colour stays set on the
// context and later code must choose its own.
void shine(cairo_t* cr, double r, Colour hair, Vec c, double rx, double ry, double rot) {
    cairo_new_path(cr);
    ellipse(cr, c * r, rx * r, ry * r, rot);
    setColour(cr, withAlpha(lighter(hair, 0.55), 0.45));
    cairo_fill(cr);
}

// ---- Hair cuts ------------------------------------------------------------------------------

void hairSpiky(cairo_t* cr, double r, Colour c) {
    // The outline starts at the front hairline and runs over the crown to the back, alternating
    // between notches near radius 1 and tips further out, such as (0.68, -0.74) and then (0.76,
    // -1.06). The last six points come back along the hairline above the face. Keep that direction
    // when adding a spike, or the outline will cross itself.
    sharpShape(cr, scaled(r, {{0.50, -0.50},  {0.88, -0.60},  {0.68, -0.74},  {0.76, -1.06},  {0.38, -0.96},
                              {0.16, -1.30},  {-0.10, -1.02}, {-0.46, -1.22}, {-0.56, -0.92}, {-0.98, -0.96},
                              {-0.90, -0.62}, {-1.20, -0.42}, {-0.99, -0.22}, {-1.02, 0.16},  {-0.70, 0.04},
                              {-0.52, -0.24}, {-0.22, -0.44}, {0.04, -0.40},  {0.18, -0.52},  {0.34, -0.44}}),
               c);
    // Each short stroke starts inside the hair and points towards the outline, following the
    // direction of the spikes.
    strands(cr, r, c,
            {{{0.1, -0.75}, {0.3, -0.9}}, {{-0.4, -0.8}, {-0.25, -0.95}}, {{-0.75, -0.5}, {-0.85, -0.7}}});
    shine(cr, r, c, {0.05, -0.88}, 0.2, 0.06, -0.3);
}

void hairQuiff(cairo_t* cr, double r, Colour c) {
    // The curve passes through each listed point, and each segment also looks at one neighbour on
    // either side. Moving a single point therefore bends four segments, two before it and two
    // after it. The front bulge comes from (1.02, -0.88), which lies well outside the unit head.
    smoothShape(cr,
                scaled(r, {{0.46, -0.46},
                           {0.80, -0.62},
                           {1.02, -0.88},
                           {0.86, -1.10},
                           {0.46, -1.22},
                           {0.0, -1.14},
                           {-0.52, -1.02},
                           {-0.92, -0.66},
                           {-1.06, -0.20},
                           {-0.96, 0.20},
                           {-0.70, 0.06},
                           {-0.50, -0.26},
                           {-0.12, -0.48},
                           {0.20, -0.52}}),
                c);
    strands(cr, r, c,
            {{{0.0, -0.62}, {0.45, -0.95}, {0.9, -0.96}},
             {{-0.35, -0.72}, {0.05, -1.0}, {0.5, -1.1}},
             {{-0.8, -0.45}, {-0.6, -0.8}}});
}

void hairMop(cairo_t* cr, double r, Colour c) {
    Pts p;
    // Shaggy outline: small scallops along the top and back.
    for (int k = 0; k <= 22; ++k) {
        // y grows downwards, so negative angles lie above the centre. The sweep goes from -36
        // degrees at the upper front, over the top, to about -205 degrees, which is behind the
        // head and below its centre.
        const double psi = -0.20 * kPi - k * (0.94 * kPi / 22);
        // Even steps sit at radius 1.17 and odd ones at 1.07, which makes the scallops. With 22 as
        // the last step, both ends of the rim fall on an outer bump.
        const double rr = 1.13 + (k % 2 ? -0.06 : 0.04);
        p.push_back({rr * std::cos(psi), rr * 0.98 * std::sin(psi)});
    }
    // The rim ended at the back, so these points run from back to front along the hairline. Listed
    // the other way, the closed outline would cross itself.
    const Pts inner{{-0.76, 0.22}, {-0.60, 0.04}, {-0.50, -0.22}, {-0.20, -0.40}, {-0.02, -0.36},
                    {0.12, -0.46}, {0.30, -0.40}, {0.46, -0.50},  {0.66, -0.46},  {0.80, -0.58}};
    p.insert(p.end(), inner.begin(), inner.end());
    sharpShape(cr, scaled(r, p), c);
    strands(cr, r, c,
            {{{-0.1, -0.6}, {0.15, -0.85}}, {{-0.55, -0.55}, {-0.4, -0.85}}, {{0.4, -0.65}, {0.55, -0.85}}});
}

void hairHighTop(cairo_t* cr, double r, Colour c) {
    // The low tension of 0.45 keeps the curve close to straight lines between the points, so the
    // top stays flat and its corners stay tight. At the default of 1 the block would swell into a
    // dome.
    smoothShape(cr,
                scaled(r, {{0.52, -0.46},
                           {0.74, -0.66},
                           {0.80, -1.22},
                           {0.64, -1.30},
                           {-0.54, -1.30},
                           {-0.78, -1.20},
                           {-0.96, -0.62},
                           {-1.00, -0.10},
                           {-0.78, 0.12},
                           {-0.52, -0.22},
                           {-0.15, -0.44},
                           {0.22, -0.50}}),
                c, 0.45);
    // Texture dots.
    setColour(cr, strandColour(c));
    // Five dots in the upper row and four in the lower, which is shifted by half a column. For k =
    // 7 the column is 2 and the row 1, giving x = -0.55 + 0.56 + 0.14 = 0.15 and y = -0.88. The
    // colour set before the loop holds throughout, since ellipse touches nothing but the path and
    // the matrix.
    for (int k = 0; k < 9; ++k) {
        cairo_new_path(cr);
        ellipse(cr, Vec{-0.55 + (k % 5) * 0.28 + (k / 5) * 0.14, -1.1 + (k / 5) * 0.22} * r, 0.035 * r,
                0.035 * r);
        cairo_fill(cr);
    }
    // Faded sides.
    inkCurve(cr, scaled(r, {{-0.9, -0.55}, {-0.3, -0.62}, {0.55, -0.62}}), 1.6, strandColour(c));
}

void hairCurls(cairo_t* cr, double r, Colour c) {
    // The base shape fills the middle and the circles added below make the bumpy rim. They go
    // through one drawUnion, so the outlines inside the mass are painted over and just the outer
    // edge stays inked.
    std::vector<Piece> pieces{smoothPiece(scaled(r, {{0.56, -0.46},
                                                     {0.70, -0.80},
                                                     {0.2, -1.1},
                                                     {-0.6, -0.98},
                                                     {-1.0, -0.5},
                                                     {-0.98, 0.08},
                                                     {-0.7, 0.04},
                                                     {-0.5, -0.26},
                                                     {-0.1, -0.46},
                                                     {0.3, -0.52}}))};
    for (int k = 0; k <= 10; ++k) {
        // Eleven circles spread from the upper front to behind the head. Neighbours are about 0.28
        // apart and 0.4 across, so they overlap and leave no gaps; fewer steps or a smaller radius
        // could open the rim.
        const double psi = -0.22 * kPi - k * (0.88 * kPi / 10);
        pieces.push_back(circlePiece(Vec{1.0 * std::cos(psi), 0.98 * std::sin(psi)} * r, 0.2 * r));
    }
    // One more, slightly smaller curl carries the rim down behind the head, past the end of the
    // sweep.
    pieces.push_back(circlePiece(Vec{-0.86, 0.1} * r, 0.17 * r));
    drawUnion(cr, pieces, c);
    // Open arcs on a smaller ring suggest curls inside the mass. Six steps divided by 5 put the
    // last one exactly at -180 degrees, straight behind the centre.
    for (int k = 0; k < 6; ++k) {
        const double psi = -0.3 * kPi - k * (0.7 * kPi / 5);
        const Vec ctr = Vec{0.72 * std::cos(psi), 0.72 * std::sin(psi)} * r;
        // Without a fresh path, cairo_arc would draw a line from any leftover current point to the
        // start of the arc.
        cairo_new_path(cr);
        cairo_arc(cr, ctr.x, ctr.y, 0.09 * r, 0.3, 4.0);
        setColour(cr, strandColour(c));
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
    }
}

void hairCrew(cairo_t* cr, double r, Colour c) {
    // The upper and back points stay within about 1.2 head radii of the centre, which is what
    // makes the cut look short. The points from (-0.72, 0.00) onwards trace the hairline back to
    // the front.
    smoothShape(cr,
                scaled(r, {{0.56, -0.48},
                           {0.72, -0.74},
                           {0.40, -1.07},
                           {-0.22, -1.12},
                           {-0.80, -0.88},
                           {-1.07, -0.32},
                           {-0.98, 0.06},
                           {-0.72, 0.00},
                           {-0.50, -0.26},
                           {-0.10, -0.46},
                           {0.30, -0.52}}),
                c);
    setColour(cr, strandColour(c));
    for (int k = 0; k < 12; ++k) {
        cairo_new_path(cr);
        // Two rows of six, the second shifted by 0.12, with k % 3 nudging the heights so the
        // stubble does not look ruled. For k = 8 this gives x = -0.8 + 0.52 + 0.12 = -0.16 and y =
        // -0.88 + 0.3 + 0.08 = -0.50.
        ellipse(cr, Vec{-0.8 + (k % 6) * 0.26 + (k / 6) * 0.12, -0.88 + (k / 6) * 0.3 + (k % 3) * 0.04} * r,
                0.03 * r, 0.03 * r);
        cairo_fill(cr);
    }
}

// Needs the skin colour as well, because the sides are a blend: 45 percent hair and 55 percent
// skin, with a thinner outline than the crest.
void hairMohawk(cairo_t* cr, double r, Colour c, Colour skin) {
    // Shaved sides.
    smoothShape(cr,
                scaled(r, {{0.56, -0.48},
                           {0.72, -0.74},
                           {0.40, -1.04},
                           {-0.22, -1.08},
                           {-0.80, -0.86},
                           {-1.04, -0.32},
                           {-0.96, 0.04},
                           {-0.72, 0.0},
                           {-0.5, -0.26},
                           {-0.1, -0.46},
                           {0.30, -0.52}}),
                mix(c, skin, 0.55), 1.0, 2.0);
    // Painted after the sides so that the crest and its full outline lie on top. The points zigzag
    // from front to back, and the last two return underneath to close the strip.
    sharpShape(cr,
               scaled(r, {{0.62, -0.74},
                          {0.80, -1.08},
                          {0.44, -1.00},
                          {0.34, -1.36},
                          {0.04, -1.06},
                          {-0.16, -1.40},
                          {-0.34, -1.04},
                          {-0.64, -1.28},
                          {-0.68, -0.90},
                          {-1.02, -0.94},
                          {-0.86, -0.62},
                          {-0.30, -0.88},
                          {0.20, -0.90}}),
               c);
    strands(cr, r, c, {{{0.0, -0.95}, {0.2, -1.15}}, {{-0.45, -0.92}, {-0.38, -1.12}}});
}

void hairManBun(cairo_t* cr, double r, Colour c) {
    // The bun is its own shape, painted before the hair. The hair then covers its lower part, and
    // the ink line between the two survives; in one shared union that line would vanish.
    drawUnion(cr, {circlePiece(Vec{-0.80, -0.98} * r, 0.27 * r)}, c);
    smoothShape(cr,
                scaled(r, {{0.56, -0.46},
                           {0.74, -0.74},
                           {0.38, -1.08},
                           {-0.30, -1.10},
                           {-0.86, -0.80},
                           {-1.06, -0.30},
                           {-0.96, 0.10},
                           {-0.70, 0.02},
                           {-0.50, -0.26},
                           {-0.10, -0.46},
                           {0.30, -0.52}}),
                c);
    // The tie comes after both shapes because it crosses the seam between bun and hair. Its colour
    // is fixed rather than taken from the item.
    drawUnion(cr, {tube(scaled(r, {{-0.66, -0.86}, {-0.76, -0.78}}), 0.12 * r)}, hex(0x6b3f22), 2.0);
    strands(cr, r, c,
            {{{0.5, -0.62}, {0.0, -0.9}, {-0.6, -0.85}}, {{0.3, -0.5}, {-0.2, -0.68}, {-0.8, -0.55}}});
}

// Tail and strand turn about the same pivot by the same angle, so the strand stays inside the
// tail. The angle is in radians and is used as given; the caller does the damping.
void ponytail(cairo_t* cr, double r, Colour c, Colour tie, double swing) {
    const Vec pivot{-0.95, -0.62};
    const Pts tail = swung({{-0.92, -0.74},
                            {-1.30, -0.80},
                            {-1.56, -0.46},
                            {-1.58, 0.06},
                            {-1.40, 0.50},
                            {-1.34, 0.08},
                            {-1.16, -0.30},
                            {-0.92, -0.48}},
                           pivot, swing);
    smoothShape(cr, scaled(r, tail), c);
    strands(cr, r, c, {swung({{-1.1, -0.62}, {-1.38, -0.4}, {-1.44, 0.0}}, pivot, swing)});
    // The tie sits on the pivot, the one spot that does not move when the tail turns, so it keeps
    // covering the joint at any swing.
    drawUnion(cr, {region([=](cairo_t* c2) { ellipse(c2, pivot * r, 0.09 * r, 0.15 * r, 0.3); })}, tie, 2.0);
}

void hairPonytail(cairo_t* cr, double r, const Item& it, double swing) {
    // The tail is painted first so that the hair shape after it overlaps the root. Half the swing
    // is passed on: a hair swing of 0.4 turns the tail by 0.2 radians.
    ponytail(cr, r, it.main, it.accent, 0.5 * swing);
    smoothShape(cr,
                scaled(r, {{0.62, -0.34},
                           {0.88, -0.60},
                           {0.62, -0.96},
                           {0.05, -1.12},
                           {-0.60, -0.98},
                           {-1.00, -0.56},
                           {-1.04, -0.06},
                           {-0.82, 0.18},
                           {-0.56, -0.06},
                           {-0.42, -0.30},
                           {-0.05, -0.46},
                           {0.28, -0.40}}),
                it.main);
    strands(cr, r, it.main,
            {{{0.55, -0.45}, {0.3, -0.8}, {-0.3, -0.95}}, {{0.1, -0.5}, {-0.3, -0.75}, {-0.85, -0.62}}});
    shine(cr, r, it.main, {0.0, -0.86}, 0.24, 0.06, -0.15);
}

void hairBob(cairo_t* cr, double r, Colour c) {
    // The outline goes over the crown, down the back to y = 0.82 and up again just behind the
    // centre line, from (-0.10, 0.56) to (-0.02, -0.38). That return edge leaves the face
    // uncovered, so points moved forward there would hide it.
    smoothShape(cr,
                scaled(r, {{0.72, -0.36},
                           {0.90, -0.62},
                           {0.60, -1.02},
                           {0.0, -1.14},
                           {-0.62, -1.02},
                           {-1.06, -0.56},
                           {-1.12, 0.10},
                           {-1.02, 0.62},
                           {-0.70, 0.82},
                           {-0.30, 0.76},
                           {-0.10, 0.56},
                           {-0.14, 0.04},
                           {-0.02, -0.38},
                           {0.30, -0.42},
                           {0.52, -0.38}}),
                c, 0.9);
    strands(cr, r, c,
            {{{-0.2, -0.8}, {-0.6, -0.5}, {-0.75, 0.5}}, {{0.3, -0.85}, {-0.2, -0.6}, {-0.35, 0.55}}});
    shine(cr, r, c, {-0.1, -0.88}, 0.26, 0.07, -0.1);
}

void hairShoulder(cairo_t* cr, double r, Colour c, double swing) {
    const Vec pivot{-0.8, 0.0};
    // The outline is built from three runs in drawing order: crown and back, loose ends, then the
    // front edge upwards. Just the middle run swings, and the smooth curve absorbs the bend where
    // the runs meet.
    Pts p{{0.72, -0.36},  {0.90, -0.62},  {0.60, -1.02}, {0.0, -1.14},
          {-0.62, -1.02}, {-1.08, -0.56}, {-1.16, 0.20}};
    // With a swing of 0.4 the angle is 0.14 radians, and the lowest point (-0.94, 1.30) moves back
    // to about (-1.12, 1.27). The gain is kept low since the neighbouring points stay put, and a
    // large turn would fold the outline.
    const Pts ends = swung({{-1.14, 0.88}, {-0.94, 1.30}, {-0.66, 1.06}, {-0.42, 0.70}}, pivot, 0.35 * swing);
    p.insert(p.end(), ends.begin(), ends.end());
    const Pts rest{{-0.16, 0.50}, {-0.14, 0.04}, {-0.02, -0.38}, {0.30, -0.42}, {0.52, -0.38}};
    p.insert(p.end(), rest.begin(), rest.end());
    smoothShape(cr, scaled(r, p), c, 0.9);
    // Strands and shine do not follow the swing, so they are placed for hair that hangs nearly
    // still.
    strands(cr, r, c,
            {{{-0.3, -0.8}, {-0.75, -0.3}, {-0.85, 0.8}}, {{0.3, -0.85}, {-0.3, -0.5}, {-0.45, 0.6}}});
    shine(cr, r, c, {-0.1, -0.88}, 0.26, 0.07, -0.1);
}

void hairLongCurls(cairo_t* cr, double r, Colour c, double swing) {
    const Vec pivot{-0.8, 0.1};
    // A fixed base closes the gaps behind the curls, which are added in two groups: a ring round
    // the crown and a row that hangs down. Everything is collected first and painted as one union,
    // so a curl does not show its inner outline.
    std::vector<Piece> pieces{smoothPiece(scaled(r, {{0.56, -0.44},
                                                     {0.74, -0.80},
                                                     {0.2, -1.12},
                                                     {-0.7, -0.98},
                                                     {-1.1, -0.4},
                                                     {-1.1, 0.6},
                                                     {-0.5, 0.9},
                                                     {-0.3, 0.3},
                                                     {-0.4, -0.2},
                                                     {-0.1, -0.46},
                                                     {0.3, -0.5}}))};
    for (int k = 0; k <= 9; ++k) {
        // Ten circles run from the upper front to just below the centre at the back, near (-1.01,
        // 0.13), where the hanging row takes over.
        const double psi = -0.24 * kPi - k * (0.80 * kPi / 9);
        pieces.push_back(circlePiece(Vec{1.02 * std::cos(psi), 1.0 * std::sin(psi)} * r, 0.26 * r));
    }
    // Swinging the centres is enough, as a circle looks the same however it is turned. The base
    // shape does not move with them, so a strong swing would pull the curls away from it.
    for (Vec v : swung({{-1.12, 0.12}, {-1.10, 0.52}, {-0.96, 0.90}, {-0.66, 1.10}, {-0.40, 0.96}}, pivot,
                       0.3 * swing))
        pieces.push_back(circlePiece(v * r, 0.25 * r));
    drawUnion(cr, pieces, c);
    setColour(cr, strandColour(c));
    cairo_set_line_width(cr, 1.5);
    // Fixed spots for the curl marks. Colour and line width are set once before the loop, because
    // nothing inside it changes them.
    for (Vec v : {Vec{-0.3, -0.85}, Vec{0.2, -0.9}, Vec{-0.75, -0.55}, Vec{-0.85, 0.2}, Vec{-0.8, 0.7},
                  Vec{-0.55, -0.2}}) {
        cairo_new_path(cr);
        cairo_arc(cr, v.x * r, v.y * r, 0.09 * r, 0.5, 4.2);
        cairo_stroke(cr);
    }
}

void hairTopBun(cairo_t* cr, double r, const Item& it) {
    // The bun goes down before the hair, in a separate union, so that the hair overlaps it with a
    // visible ink edge.
    drawUnion(cr, {circlePiece(Vec{-0.64, -0.94} * r, 0.30 * r)}, it.main);
    smoothShape(cr,
                scaled(r, {{0.58, -0.44},
                           {0.76, -0.70},
                           {0.42, -1.04},
                           {-0.20, -1.10},
                           {-0.80, -0.86},
                           {-1.05, -0.36},
                           {-0.98, 0.05},
                           {-0.72, 0.00},
                           {-0.50, -0.26},
                           {-0.10, -0.46},
                           {0.30, -0.50}}),
                it.main);
    // The band across the foot of the bun takes the item's accent colour and is painted last of
    // the three so that it hides the seam.
    drawUnion(cr, {tube(scaled(r, {{-0.42, -0.82}, {-0.56, -0.72}}), 0.13 * r)}, it.accent, 2.0);
    strands(cr, r, it.main,
            {{{0.5, -0.55}, {0.0, -0.92}, {-0.45, -0.85}}, {{0.2, -0.5}, {-0.3, -0.7}, {-0.6, -0.6}}});
    setColour(cr, strandColour(it.main));
    cairo_set_line_width(cr, 1.5);
    cairo_new_path(cr);
    // The arc shares the bun's centre and has half its radius, so it reads as a coil inside it.
    // Move the bun and this centre has to move too.
    cairo_arc(cr, -0.64 * r, -0.94 * r, 0.15 * r, 0.8, 4.6);
    cairo_stroke(cr);
}

void hairBraid(cairo_t* cr, double r, Colour c, Colour tie, double swing) {
    const Vec pivot{-0.92, -0.1};
    std::vector<Piece> links;
    for (int k = 0; k < 5; ++k) {
        // Each link hangs 0.22 lower and 0.02 further back than the one before; the fifth has the
        // offset (-0.20, 1.10). All are turned by the same angle about the pivot, so the braid
        // swings as one stiff piece.
        const Vec v = pivot + rotate(Vec{-0.12 - 0.02 * k, 0.22 + 0.22 * k}, 0.4 * swing);
        // The capture by value matters: v is gone after this pass of the loop, but the closure
        // runs later, when the links are drawn.
        links.push_back(region([=](cairo_t* c2) { ellipse(c2, v * r, 0.15 * r, 0.13 * r, 0.4); }));
    }
    // One drawUnion per link, not one for them all. Each link then covers the lower edge of the
    // link above and keeps its own outline, which gives the plaited look.
    for (const Piece& p : links) drawUnion(cr, {p}, c, 2.2);
    // Uses the same 0.4 factor as the links, so the tie stays at the bottom of the braid as it
    // swings.
    const Vec end = pivot + rotate(Vec{-0.24, 1.32}, 0.4 * swing);
    // The tie's length comes from offsets in drawing units and does not grow with the head, while
    // its thickness does.
    drawUnion(cr, {tube({end * r + Vec{-2, -2}, end * r + Vec{2, 1}}, 0.12 * r)}, tie, 2.0);
    // Painted after the braid, so the hair covers the top link where it leaves the head.
    smoothShape(cr,
                scaled(r, {{0.60, -0.40},
                           {0.84, -0.62},
                           {0.55, -1.02},
                           {0.0, -1.12},
                           {-0.62, -1.0},
                           {-1.04, -0.56},
                           {-1.06, -0.04},
                           {-0.82, 0.14},
                           {-0.56, -0.06},
                           {-0.42, -0.30},
                           {-0.05, -0.46},
                           {0.28, -0.42}}),
                c);
    strands(cr, r, c,
            {{{0.35, -0.95}, {0.3, -0.7}, {0.55, -0.45}}, {{0.25, -0.96}, {-0.4, -0.8}, {-0.9, -0.3}}});
}

// ---- Pieces worn with hats ------------------------------------------------------------------

void tuftsUnderHat(cairo_t* cr, double r, const Build& b) {
    // The colour comes from the build, because a hat item's main colour is that of the hat.
    const Colour c = b.naturalHair;
    if (b.moustache) {  // a ring of hair around the back of a bald head
        smoothShape(cr,
                    scaled(r, {{-0.56, -0.40},
                               {-0.96, -0.44},
                               {-1.10, 0.00},
                               {-0.96, 0.36},
                               {-0.70, 0.22},
                               {-0.62, -0.10}}),
                    c);
        return;
    }
    // Hair behind the head. Its upper edge is meant to disappear under the hat, so this must be
    // painted before the hat is.
    smoothShape(
        cr,
        scaled(r,
               {{-0.66, -0.42}, {-1.02, -0.40}, {-1.08, 0.04}, {-0.92, 0.26}, {-0.74, 0.04}, {-0.56, -0.26}}),
        c);
    // A smaller patch close to the centre line, with a thinner outline to suit its size.
    smoothShape(cr, scaled(r, {{-0.22, -0.42}, {-0.02, -0.42}, {0.0, -0.12}, {-0.12, -0.14}}), c, 0.8, 2.2);
}

void moustache(cairo_t* cr, double r, Colour c, bool curled) {
    // The points follow the outline: along the upper edge to the front, round the tip, then back
    // along the lower edge. The order of the push_back calls is therefore the shape itself.
    Pts p{{0.52, 0.38}, {0.64, 0.24}, {0.86, 0.20}, {1.04, 0.25}};
    // Two extra points lift the tip to (1.22, 0.10), higher than the upper edge behind it. The
    // plain version has one point at (1.12, 0.40), so its end droops.
    if (curled) {
        p.push_back({1.22, 0.10});
        p.push_back({1.24, 0.30});
    } else {
        p.push_back({1.12, 0.40});
    }
    p.push_back({0.96, 0.38});
    p.push_back({0.82, 0.42});
    p.push_back({0.64, 0.46});
    smoothShape(cr, scaled(r, p), c, 0.9, 2.4);
}

// ---- Hats ----------------------------------------------------------------------------------

void hat(cairo_t* cr, double r, const Item& it, const Build& b, double swing) {
    const Colour c = it.main, a = it.accent;
    // Hair goes down first so that the hat covers its upper edge. Bandana is left out because its
    // own case makes the same call; without this test the tufts would be painted twice.
    if (it.style != Bandana) tuftsUnderHat(cr, r, b);
    switch (it.style) {
        case Cap:
            // The crown is painted first and the peak over it, so the peak's whole outline shows
            // in front. The seam, button and badge follow, since the crown's fill would cover
            // them.
            smoothShape(cr,
                        scaled(r, {{0.72, -0.40},
                                   {0.76, -0.80},
                                   {0.28, -1.12},
                                   {-0.40, -1.08},
                                   {-0.92, -0.68},
                                   {-1.04, -0.22},
                                   {-0.50, -0.36}}),
                        c, 0.9);
            smoothShape(cr,
                        scaled(r, {{0.42, -0.50},
                                   {1.05, -0.58},
                                   {1.48, -0.46},
                                   {1.42, -0.32},
                                   {0.90, -0.30},
                                   {0.50, -0.36}}),
                        darker(c, 0.85), 0.8);
            inkCurve(cr, scaled(r, {{0.0, -1.1}, {0.3, -0.85}, {0.5, -0.45}}), 1.6);
            drawUnion(cr, {circlePiece(Vec{0.05, -1.12} * r, 0.08 * r)}, a, 1.8);
            drawUnion(cr, {circlePiece(Vec{0.42, -0.70} * r, 0.15 * r)}, a, 1.8);
            break;
        case BackCap:
            // The reverse of the forward cap: the peak points backwards and is painted first, so
            // the crown hides the place where they join.
            smoothShape(cr,
                        scaled(r, {{-0.56, -0.50},
                                   {-1.10, -0.60},
                                   {-1.50, -0.48},
                                   {-1.44, -0.34},
                                   {-1.00, -0.30},
                                   {-0.60, -0.36}}),
                        darker(c, 0.85), 0.8);
            smoothShape(cr,
                        scaled(r, {{0.74, -0.42},
                                   {0.78, -0.82},
                                   {0.30, -1.12},
                                   {-0.40, -1.08},
                                   {-0.90, -0.70},
                                   {-1.02, -0.26},
                                   {-0.40, -0.38}}),
                        c, 0.9);
            // The strap opening shows a little hair at the front.
            smoothShape(cr, scaled(r, {{0.34, -0.44}, {0.48, -0.66}, {0.70, -0.62}, {0.74, -0.44}}),
                        b.naturalHair, 0.8, 2.0);
            // The strap runs along the top of the hair patch, so it has to be painted after it. It
            // uses the accent colour instead of ink.
            inkLine(cr, scaled(r, {{0.40, -0.66}, {0.72, -0.66}}), 3.0, a);
            drawUnion(cr, {circlePiece(Vec{0.0, -1.12} * r, 0.08 * r)}, a, 1.8);
            break;
        case Beanie:
        case WoolCap: {
            // Both knitted styles share the cuff and its ribs. The slouching one has an outline
            // that sags back to x = -1.30 and a slightly lighter cuff; the other gets a pompom and
            // two knit lines.
            const bool slouch = it.style == WoolCap;
            if (slouch)
                smoothShape(cr,
                            scaled(r, {{0.74, -0.40},
                                       {0.82, -0.86},
                                       {0.35, -1.20},
                                       {-0.40, -1.24},
                                       {-1.00, -1.04},
                                       {-1.30, -0.70},
                                       {-1.16, -0.42},
                                       {-1.02, -0.12},
                                       {-0.30, -0.32}}),
                            c);
            else
                smoothShape(cr,
                            scaled(r, {{0.74, -0.40},
                                       {0.80, -0.82},
                                       {0.35, -1.16},
                                       {-0.35, -1.16},
                                       {-0.88, -0.85},
                                       {-1.08, -0.30},
                                       {-1.05, -0.05},
                                       {-0.30, -0.30}}),
                            c);
            // The cuff is painted over the lower edge of the cap. Its three points are repeated as
            // numbers in the rib loop below, so the two must change together.
            std::vector<Piece> cuff{
                tube(scaled(r, {{-1.02, -0.14}, {-0.30, -0.36}, {0.78, -0.46}}), 0.26 * r)};
            drawUnion(cr, cuff, slouch ? lighter(a, 0.1) : a);
            for (double t = -0.9; t < 0.8; t += 0.16) {
                // Finds the cuff's centre height at x = t on its two straight parts, which span
                // 0.72 and 1.08. At t = 0.22 the second part applies: 0.52 / 1.08 is 0.48, so y is
                // about -0.41. The ribs reach 0.1 either way, inside the cuff's half width of
                // 0.13.
                const double y =
                    t < -0.3 ? mix(-0.14, -0.36, (t + 1.02) / 0.72) : mix(-0.36, -0.46, (t + 0.3) / 1.08);
                inkLine(cr, scaled(r, {{t, y - 0.1}, {t, y + 0.1}}), 1.2, withAlpha(kInk, 0.45));
            }
            if (!slouch) {
                // The pompom follows the cap so that it sits in front of the top edge.
                drawUnion(cr, {circlePiece(Vec{-0.02, -1.18} * r, 0.17 * r)}, a);
                inkCurve(cr, scaled(r, {{-0.5, -1.0}, {-0.2, -0.55}}), 1.4, strandColour(c));
                inkCurve(cr, scaled(r, {{0.2, -1.05}, {0.35, -0.55}}), 1.4, strandColour(c));
            }
            break;
        }
        case Bucket:
            smoothShape(cr,
                        scaled(r, {{0.66, -0.50},
                                   {0.62, -0.96},
                                   {0.20, -1.16},
                                   {-0.40, -1.14},
                                   {-0.74, -0.90},
                                   {-0.80, -0.50}}),
                        c, 0.8);
            drawUnion(cr, {tube(scaled(r, {{-0.76, -0.60}, {0.0, -0.64}, {0.64, -0.62}}), 0.15 * r)}, a, 2.0);
            // The brim comes last and covers the lower edges of both crown and band, so the hat
            // appears to be pulled down into it.
            smoothShape(cr,
                        scaled(r, {{-1.24, -0.16},
                                   {-0.84, -0.50},
                                   {0.0, -0.56},
                                   {0.86, -0.52},
                                   {1.28, -0.20},
                                   {1.12, -0.10},
                                   {0.40, -0.32},
                                   {-0.40, -0.32},
                                   {-1.10, -0.04}}),
                        darker(c, 0.9), 0.8);
            break;
        case Fedora:
            // The brim is a full ellipse, painted first; the crown then hides its middle and
            // leaves the two sides showing. The turn of -0.06 radians lifts the front end by about
            // 0.08 head radii.
            drawUnion(cr, {region([=](cairo_t* c2) {
                          ellipse(c2, Vec{0.05, -0.48} * r, 1.36 * r, 0.17 * r, -0.06);
                      })},
                      darker(c, 0.85));
            // The dent in the top is the point (0.00, -1.12) between two higher ones at y = -1.24.
            // A tension of 0.6 keeps the sides fairly straight.
            smoothShape(cr,
                        scaled(r, {{-0.72, -0.52},
                                   {-0.68, -1.12},
                                   {-0.30, -1.24},
                                   {0.00, -1.12},
                                   {0.28, -1.24},
                                   {0.64, -1.16},
                                   {0.74, -0.52}}),
                        c, 0.6);
            drawUnion(cr, {tube(scaled(r, {{-0.70, -0.64}, {0.0, -0.66}, {0.72, -0.64}}), 0.17 * r)}, a, 2.0);
            break;
        case FlatCap:
            // The peak goes first, so the body of the cap overlaps its rear end.
            smoothShape(cr, scaled(r, {{0.55, -0.50}, {1.22, -0.52}, {1.28, -0.40}, {0.62, -0.38}}),
                        darker(c, 0.85), 0.8);
            smoothShape(cr,
                        scaled(r, {{-0.98, -0.30},
                                   {-0.90, -0.82},
                                   {-0.25, -1.10},
                                   {0.55, -0.98},
                                   {1.08, -0.66},
                                   {1.02, -0.50},
                                   {0.50, -0.42},
                                   {-0.30, -0.30}}),
                        c, 0.8);
            inkCurve(cr, scaled(r, {{-0.2, -1.06}, {0.3, -0.8}, {0.95, -0.58}}), 1.5, withAlpha(kInk, 0.6));
            drawUnion(cr, {circlePiece(Vec{-0.2, -1.08} * r, 0.07 * r)}, a, 1.6);
            // Tweed flecks.
            setColour(cr, withAlpha(a, 0.8));
            // Two rows of five, with odd k dropped by 0.06. For k = 7 the fleck lands at x =
            // -0.06, y = -0.46. There is no clip here, so larger offsets would put flecks outside
            // the cap.
            for (int k = 0; k < 10; ++k) {
                cairo_new_path(cr);
                ellipse(cr, Vec{-0.7 + (k % 5) * 0.32, -0.8 + (k / 5) * 0.28 + (k % 2) * 0.06} * r, 0.035 * r,
                        0.035 * r);
                cairo_fill(cr);
            }
            break;
        case Bowler:
            // Brim first, crown over its middle, then the band across the foot of the crown. The
            // shine has to wait until the crown is painted.
            drawUnion(cr, {region([=](cairo_t* c2) {
                          ellipse(c2, Vec{0.0, -0.46} * r, 1.04 * r, 0.14 * r);
                      })},
                      darker(c, 0.85));
            smoothShape(cr,
                        scaled(r, {{-0.76, -0.48},
                                   {-0.80, -0.95},
                                   {-0.40, -1.36},
                                   {0.30, -1.38},
                                   {0.76, -1.00},
                                   {0.78, -0.48}}),
                        c, 0.9);
            drawUnion(cr, {tube(scaled(r, {{-0.78, -0.58}, {0.0, -0.6}, {0.78, -0.58}}), 0.16 * r)}, a, 2.0);
            shine(cr, r, c, {0.1, -1.15}, 0.25, 0.07, -0.2);
            break;
        case TopHat: {
            drawUnion(cr, {region([=](cairo_t* c2) {
                          ellipse(c2, Vec{0.02, -0.50} * r, 1.08 * r, 0.14 * r);
                      })},
                      darker(c, 0.85));
            // Kept in a variable because the same outline is painted here and then reused as the
            // clip for the band.
            const Pts body = scaled(r, {{-0.66, -0.52}, {-0.74, -1.64}, {0.80, -1.64}, {0.70, -0.52}});
            sharpShape(cr, body, c);
            // A cairo clip can only be narrowed, so the save and restore are what remove it again.
            // Without them everything drawn later would be cut to the hat's body.
            cairo_save(cr);
            cairo_new_path(cr);
            polygon(cr, body);
            cairo_clip(cr);
            setColour(cr, a);
            // The rectangle is wider than the hat and the clip trims it to the slanted sides. It
            // spans y = -0.84 to -0.60, the same heights as the two ink lines that follow, so
            // these numbers belong together.
            cairo_rectangle(cr, -r, -0.84 * r, 2 * r, 0.24 * r);
            cairo_fill(cr);
            cairo_restore(cr);
            inkLine(cr, scaled(r, {{-0.7, -0.84}, {0.76, -0.84}}), 1.6);
            inkLine(cr, scaled(r, {{-0.68, -0.60}, {0.72, -0.60}}), 1.6);
            // The lid covers the flat top edge of the body. Its centre and width come from the top
            // corners: -0.74 and 0.80 have their middle at 0.03 and a half width of 0.77.
            drawUnion(cr, {region([=](cairo_t* c2) {
                          ellipse(c2, Vec{0.03, -1.64} * r, 0.77 * r, 0.1 * r);
                      })},
                      darker(c, 0.8), 2.2);
            shine(cr, r, c, {0.45, -1.2}, 0.06, 0.3, 0.0);
            break;
        }
        case Bandana: {
            // The tufts are the bottom layer; the tails, the cap with its dots and finally the
            // knot are painted over them.
            tuftsUnderHat(cr, r, b);
            const Vec knot{-1.04, -0.38};
            // The tails lie behind the knot, so the negative factor makes a positive swing lower
            // them: at 0.5 the upper tip drops from y = -0.58 to about -0.43. Both turn about the
            // knot, which hides their inner ends.
            for (const Pts& tail : {Pts{{-1.04, -0.42}, {-1.52, -0.58}, {-1.46, -0.30}},
                                    Pts{{-1.02, -0.34}, {-1.42, -0.06}, {-1.22, 0.02}}})
                sharpShape(cr, scaled(r, swung(tail, knot, -0.6 * swing)), darker(c, 0.9), 2.4);
            const Pts cap = scaled(r, {{0.68, -0.38},
                                       {0.78, -0.78},
                                       {0.30, -1.10},
                                       {-0.40, -1.08},
                                       {-0.92, -0.72},
                                       {-1.06, -0.30},
                                       {-0.40, -0.32}});
            smoothShape(cr, cap, c, 0.9);
            cairo_save(cr);
            cairo_new_path(cr);
            // The clip must repeat the cap's points and its tension of 0.9, or the dots would
            // spill over the edge or stop short of it.
            smoothClosed(cr, cap, 0.9);
            cairo_clip(cr);
            setColour(cr, a);
            // Three rows of four dots, the middle row shifted by 0.22. For k = 6 the dot is at x =
            // -0.85 + 0.90 + 0.22 = 0.27, y = -0.75. Dots that cross the edge are cut by the clip.
            for (int k = 0; k < 12; ++k) {
                cairo_new_path(cr);
                ellipse(cr, Vec{-0.85 + (k % 4) * 0.45 + (k / 4 % 2) * 0.22, -1.0 + (k / 4) * 0.25} * r,
                        0.05 * r, 0.05 * r);
                cairo_fill(cr);
            }
            cairo_restore(cr);
            // Last, so that it covers the place where both tails meet the cap.
            drawUnion(cr, {circlePiece(knot * r, 0.13 * r)}, c, 2.4);
            break;
        }
        default: break;
    }
    // Common to the hat styles and painted after them, so the moustache lies in front. It keeps
    // the natural hair colour, matching the ring from tuftsUnderHat.
    if (b.moustache) moustache(cr, r, b.naturalHair, false);
}

// ---- Beards --------------------------------------------------------------------------------

void beard(cairo_t* cr, double r, const Item& it, double swing) {
    // A beard item carries the hair colour itself, whereas hats take it from the build. The ring
    // below has the same points as the bald one in tuftsUnderHat, so a change to one should be
    // made to the other.
    const Colour c = it.main;
    // The ring of hair around the back of his bald head.
    smoothShape(
        cr,
        scaled(r,
               {{-0.56, -0.40}, {-0.96, -0.44}, {-1.10, 0.00}, {-0.96, 0.36}, {-0.70, 0.22}, {-0.62, -0.10}}),
        c);
    // The full beard is a fixed shape and ignores the swing. Any other style takes the long,
    // pointed form in the else branch.
    if (it.style == FullBeard) {
        smoothShape(cr,
                    scaled(r, {{-0.10, -0.22},
                               {0.02, -0.20},
                               {0.06, 0.28},
                               {0.30, 0.56},
                               {0.60, 0.62},
                               {0.88, 0.55},
                               {1.02, 0.48},
                               {1.04, 0.68},
                               {0.90, 0.94},
                               {0.52, 1.10},
                               {0.06, 1.04},
                               {-0.22, 0.80},
                               {-0.24, 0.36},
                               {-0.16, 0.00}}),
                    c, 0.9);
        strands(cr, r, c,
                {{{0.2, 0.76}, {0.32, 0.96}}, {{0.55, 0.74}, {0.6, 0.98}}, {{-0.05, 0.6}, {0.05, 0.85}}});
        // The moustache follows the beard because the two overlap and its outline has to stay
        // visible.
        moustache(cr, r, c, false);
    } else {
        const Vec pivot{0.6, 0.7};
        // Three runs again: down the front edge, round the loose tip, and back up behind. Just the
        // tip swings.
        Pts p{{-0.08, -0.20}, {0.02, -0.20}, {0.10, 0.35}, {0.32, 0.60},
              {0.62, 0.64},   {0.90, 0.56},  {1.00, 0.50}, {1.00, 0.80}};
        // The tip hangs below the pivot, so the negative factor sends it forwards when the swing
        // is positive. At 0.4 the angle is -0.1 radians and the lowest point moves from (0.72,
        // 1.72) to about (0.82, 1.70).
        const Pts tip = swung({{0.88, 1.20}, {0.72, 1.72}, {0.48, 1.24}}, pivot, -0.25 * swing);
        p.insert(p.end(), tip.begin(), tip.end());
        const Pts rest{{0.14, 0.95}, {-0.12, 0.55}, {-0.14, 0.0}};
        p.insert(p.end(), rest.begin(), rest.end());
        smoothShape(cr, scaled(r, p), c, 0.9);
        // The first strand lies in the tip and turns with it, so its pivot and factor must match
        // those above. The second lies higher up and stays still.
        strands(cr, r, c,
                {swung({{0.5, 0.85}, {0.62, 1.3}}, pivot, -0.25 * swing), {{0.25, 0.8}, {0.4, 1.1}}});
        moustache(cr, r, c, true);
    }
}

// ---- Bands and tiaras ----------------------------------------------------------------------

void hairBand(cairo_t* cr, double r, Colour c) {
    // One bent tube from the side of the head up over the top, with rounded ends. It is painted on
    // finished hair.
    std::vector<Piece> p{tube(
        scaled(r, {{-0.34, -0.10}, {-0.42, -0.50}, {-0.22, -0.90}, {0.14, -1.06}, {0.46, -0.98}}), 0.17 * r)};
    drawUnion(cr, p, c, 2.4);
    // A small bow at the side.
    const Vec k = Vec{-0.36, -0.16} * r;
    // The bow's centre k is already scaled, so the corner offsets are multiplied by r one by one.
    // Both triangles start at k and the circle covers that shared corner; as one union they get a
    // single outline.
    drawUnion(cr,
              {region([=](cairo_t* c2) {
                   polygon(c2, {k, k + Vec{-0.3 * r, -0.2 * r}, k + Vec{-0.28 * r, 0.14 * r}});
               }),
               region([=](cairo_t* c2) {
                   polygon(c2, {k, k + Vec{0.2 * r, -0.26 * r}, k + Vec{0.24 * r, 0.06 * r}});
               }),
               circlePiece(k, 0.07 * r)},
              c, 2.0);
}

void tiara(cairo_t* cr, double r, Colour gem, Colour hair) {
    // Gold shows on dark hair, silver on light hair.
    const double lum = 0.3 * hair.r + 0.59 * hair.g + 0.11 * hair.b;
    // The limit here is 0.55, not the 0.45 used for strands, so hair with a brightness of 0.5 gets
    // a gold tiara but darkened strands.
    const Colour gold = lum > 0.55 ? hex(0xdfe6f2) : hex(0xf7c53b);
    // The points zigzag along the top from back to front, with the tallest peak at x = 0.24, then
    // return along the lower edge to close the shape.
    const Pts crown = scaled(r, {{-0.30, -0.94},
                                 {-0.10, -1.02},
                                 {-0.04, -1.22},
                                 {0.10, -1.06},
                                 {0.24, -1.34},
                                 {0.38, -1.04},
                                 {0.52, -1.16},
                                 {0.56, -0.94},
                                 {0.66, -0.84},
                                 {0.30, -0.92},
                                 {-0.04, -0.90},
                                 {-0.32, -0.84}});
    sharpShape(cr, crown, gold, 2.2);
    // The gems sit below the three peaks, the largest under the tallest, so they should move with
    // the crown's points.
    drawUnion(cr, {circlePiece(Vec{0.24, -1.02} * r, 0.08 * r)}, gem, 1.6);
    drawUnion(cr, {circlePiece(Vec{-0.04, -0.98} * r, 0.045 * r)}, gem, 1.2);
    drawUnion(cr, {circlePiece(Vec{0.5, -0.96} * r, 0.045 * r)}, gem, 1.2);
}

}  // namespace

// Draws the head layer for one item. The item's kind decides whether its style is read as a hair
// cut, a hat or a beard, so kind and style have to match; a style its kind does not know adds no
// shape of its own.
void drawHead(cairo_t* cr, const Hero& h, const Item& it, const Skeleton& s) {
    const Build& b = h.build;
    const double r = b.headR;
    const double swing = s.hairSwing;
    cairo_save(cr);
    // Moving before turning makes the head rotate about its own centre. From here on the origin is
    // that centre, which the drawing functions above rely on.
    cairo_translate(cr, s.headCentre.x, s.headCentre.y);
    cairo_rotate(cr, s.headRot);
    // Bands and tiaras are worn on a hair cut, so they share the hair branch and are added after
    // it. For them the main colour is the hair and the accent is the band or gem.
    switch (it.kind) {
        case Kind::Hair:
        case Kind::Band:
        case Kind::Tiara:
            switch (it.style) {
                case Spiky: hairSpiky(cr, r, it.main); break;
                case Quiff: hairQuiff(cr, r, it.main); break;
                case Mop: hairMop(cr, r, it.main); break;
                case HighTop: hairHighTop(cr, r, it.main); break;
                case Curls: hairCurls(cr, r, it.main); break;
                case Crew: hairCrew(cr, r, it.main); break;
                case Mohawk: hairMohawk(cr, r, it.main, b.skin); break;
                case ManBun: hairManBun(cr, r, it.main); break;
                // Ponytail, top bun and braid take their tie from the accent as well, so under a
                // band or tiara the tie matches it.
                case Ponytail: hairPonytail(cr, r, it, swing); break;
                case Bob: hairBob(cr, r, it.main); break;
                case Shoulder: hairShoulder(cr, r, it.main, swing); break;
                case LongCurls: hairLongCurls(cr, r, it.main, swing); break;
                case TopBun: hairTopBun(cr, r, it); break;
                case Braid: hairBraid(cr, r, it.main, it.accent, swing); break;
                default: break;
            }
            if (it.kind == Kind::Band) hairBand(cr, r, it.accent);
            // The hair colour goes along because it decides between gold and silver.
            if (it.kind == Kind::Tiara) tiara(cr, r, it.accent, it.main);
            break;
        case Kind::Hat: hat(cr, r, it, b, swing); break;
        case Kind::Beard: beard(cr, r, it, swing); break;
        default: break;
    }
    // The cases leave by break rather than return, so this line is reached for kinds without a
    // drawing too, and the caller gets its transform back.
    cairo_restore(cr);
}

}  // namespace herogen
