// Poses of the shared skeleton: one per action and step, the same for every item of a hero, so
// that any top, head and legs of that hero line up frame by frame.
#include "hero.h"

#include <array>
#include <cstdio>

namespace herogen {

namespace {

// y grows downwards, so the ankle of a flat foot sits ankleH above the sole line. The result is
// the ankle target for any planted foot.
double groundAnkle(const Build& b) { return b.soleY - b.ankleH; }
double legLength(const Build& b) { return b.thigh + b.shin; }
// The hip sits half a unit lower than a fully straight leg would put it. The jump keys and the
// fall take their hip offsets from this point.
Vec standingHip(const Build& b) { return {b.centreX, groundAnkle(b) - legLength(b) + 0.5}; }

// Hip joints of the near and far leg, against the pelvis.
const Vec kHipOffset[2] = {{-2, 0}, {3, -1}};

// Both reach and skeletonFor take the leg's starting point from here. If they used different
// joints, angles solved by reach would no longer bring the ankle to its target.
Vec hipJoint(const Pose& p, int i) { return p.hip + rotate(kHipOffset[i], p.pelvis); }

// Places a leg so that its ankle reaches `ankle` with the knee pointing forward, the foot at
// `pitch` (clockwise turn of the foot on screen).
void reach(const Build& b, Pose& p, int i, Vec ankle, double pitch) {
    // Needs p.hip and p.pelvis to be final, because the joint depends on both. Changing either
    // after this call moves the foot off its target.
    const Vec j = hipJoint(p, i);
    const double l1 = b.thigh, l2 = b.shin;
    double d = length(ankle - j);
    // The lower bound keeps d above zero even when thigh and shin are equally long, so the
    // division below is defined. The upper bound keeps a trace of bend in the knee. For a target
    // out of reach, the ankle stops short of it.
    d = std::clamp(d, std::abs(l1 - l2) + 1.0, (l1 + l2) * 0.9995);
    const double line = limbAngle(j, ankle);
    // Law of cosines for the angle at the hip between the thigh and the line to the ankle. With
    // both bones 40 and d = 60, c = (1600 + 3600 - 1600) / 4800 = 0.75, so the thigh turns about
    // 0.72 rad away from that line.
    const double c = (l1 * l1 + d * d - l2 * l2) / (2 * l1 * d);
    // Adding the angle, rather than subtracting it, is what puts the knee in front. The clamp
    // keeps rounding from giving acos a value outside its domain.
    const double thigh = line + std::acos(std::clamp(c, -1.0, 1.0));
    const Vec knee = j + limbDir(thigh) * l1;
    const double shin = limbAngle(knee, ankle);
    // The angles are stored relative to the pelvis, in the form skeletonFor undoes: it subtracts
    // the pelvis turn from the hip angle and adds it to the foot. The foot therefore ends at
    // exactly `pitch`, however the pelvis leans.
    p.leg[i].hip = thigh + p.pelvis;
    p.leg[i].knee = thigh - shin;
    p.leg[i].foot = pitch - p.pelvis;
}

Pose lerpPose(const Pose& a, const Pose& b, double t) {
    // Fields that cannot be blended, such as the face, come from the nearer key, and b wins at t =
    // 0.5. The numeric ones are overwritten below. Angles are mixed as plain numbers without
    // wrapping, so neighbouring keys must not differ by a full turn.
    Pose r = t < 0.5 ? a : b;
    r.hip = lerp(a.hip, b.hip, t);
    r.pelvis = mix(a.pelvis, b.pelvis, t);
    r.torso = mix(a.torso, b.torso, t);
    r.neck = mix(a.neck, b.neck, t);
    r.head = mix(a.head, b.head, t);
    r.breath = mix(a.breath, b.breath, t);
    r.hairSwing = mix(a.hairSwing, b.hairSwing, t);
    for (int i = 0; i < 2; ++i) {
        r.arm[i].shoulder = mix(a.arm[i].shoulder, b.arm[i].shoulder, t);
        r.arm[i].elbow = mix(a.arm[i].elbow, b.arm[i].elbow, t);
        r.leg[i].hip = mix(a.leg[i].hip, b.leg[i].hip, t);
        r.leg[i].knee = mix(a.leg[i].knee, b.leg[i].knee, t);
        r.leg[i].foot = mix(a.leg[i].foot, b.leg[i].foot, t);
    }
    return r;
}

// A key pose given by angles; hip as an offset from the standing hip.
struct Key {
    // The jump table fills these fields by position, so reordering them would change the poses
    // without a compile error. A negative hy lifts the hip.
    double hx, hy, pelvis, torso, neck, head;
    double aN, eN, aF, eF;          // arms: shoulder, elbow (near, far)
    double lN, kN, fN, lF, kF, fF;  // legs: hip, knee, foot (near, far)
    double hair;
};

// Index 0 is the near limb and 1 the far one, as in the rest of the code. Breath is not part of a
// key and keeps the default from Pose.
Pose fromKey(const Build& b, const Key& k, Face f) {
    Pose p;
    p.hip = standingHip(b) + Vec{k.hx, k.hy};
    p.pelvis = k.pelvis;
    p.torso = k.torso;
    p.neck = k.neck;
    p.head = k.head;
    p.arm[0] = {k.aN, k.eN};
    p.arm[1] = {k.aF, k.eF};
    p.leg[0] = {k.lN, k.kN, k.fN};
    p.leg[1] = {k.lF, k.kF, k.fF};
    p.hairSwing = k.hair;
    p.face = f;
    return p;
}

// Run: a 12-step cycle, steps 0 and 12 are the same pose.
Pose runPose(const Build& b, int n) {
    const double ph = n / 12.0;
    const double L = legLength(b);
    const double ga = groundAnkle(b);
    Pose p;
    // The factor 4 pi gives two bobs per cycle, one for the stance of each foot. The peak at 0.18
    // falls close to the middle of a stance that lasts 0.38 of the cycle.
    const double bob = std::cos(4 * kPi * (ph - 0.18));  // 1 at mid-stance (lowest)
    // With y downwards, a positive bob lowers the hip: it is 0.875 L above the ankle line at
    // mid-stance and 0.935 L at the highest point.
    p.hip = {b.centreX - 4, ga - L * 0.905 + L * 0.03 * bob};
    p.pelvis = 0.06;
    p.torso = 0.2 + 0.03 * bob;
    p.neck = -0.08;
    p.head = -0.06 - 0.02 * bob;
    p.hairSwing = 0.3 - 0.12 * bob;
    p.face = Face::Smile;
    const double swing = 0.8;
    for (int i = 0; i < 2; ++i) {
        // The far leg runs half a cycle behind the near one. At n = 9 the near leg has q = 0.75
        // and is swinging, while the far leg wraps from 1.25 to 0.25 and is planted.
        const double q = std::fmod(ph + 0.5 * i, 1.0);
        // Arms swing against the legs: the near arm is back when the near foot strikes.
        const double a = -swing * std::cos(2 * kPi * (ph + 0.5 * i));
        p.arm[i].shoulder = a + 0.15;
        // Dividing by swing scales the forward part of the arm's movement to 0..1, so the elbow
        // goes from 1.35 behind the body to 1.8 at the front of the swing.
        p.arm[i].elbow = 1.35 + 0.45 * std::max(0.0, a) / swing;
        // The foot: planted from strike (in front) to push-off (behind), then carried forward high.
        Vec ankle;
        double pitch;
        // A stance shorter than half the cycle leaves moments with both feet off the ground. In
        // the 12 steps these are 5 and 11.
        const double stance = 0.38;
        if (q < stance) {
            const double t = q / stance;
            // The figure runs on the spot, so the planted foot slides back at constant speed from
            // 0.34 L in front of the hip to 0.42 L behind it. The swing branch starts and ends at
            // the same two offsets; change them together or the foot will jump.
            ankle = {p.hip.x + L * (0.34 - 0.76 * t), ga};
            pitch = mix(-0.12, 0.0, smooth(t * 3)) + 0.55 * smooth((t - 0.6) / 0.4);
            // As the heel comes up, the ankle rises with the pitch so that the toes stay near the
            // ground. The negative pitch at strike does not push the ankle below its line.
            ankle.y -= std::max(0.0, pitch) * b.footLen * 0.45;
        } else {
            // s runs from 0 up to but not including 1. The fractional powers below need this,
            // since the sine must not be negative. The power 0.75 moves the highest lift forward
            // to about s = 0.4, and the last height term carries on from the heel lift at
            // push-off.
            const double s = (q - stance) / (1 - stance);
            const double fwd = (1 - std::cos(kPi * s)) / 2;
            ankle = {p.hip.x + L * (-0.42 + 0.76 * fwd - 0.10 * std::sin(kPi * s) * (1 - s)),
                     ga - L * 0.56 * std::pow(std::sin(kPi * std::pow(s, 0.75)), 1.3) -
                         0.55 * b.footLen * 0.45 * (1 - smooth(s * 2.5))};
            pitch = mix(0.55, -0.15, smooth(s * 1.4));
        }
        reach(b, p, i, ankle, pitch);
    }
    return p;
}

// Stand: a breathing idle that loops over 12 steps.
Pose idlePose(const Build& b, int n) {
    const double ph = n / 12.0;
    const double w = std::sin(2 * kPi * ph);
    const double ga = groundAnkle(b);
    Pose p;
    // Breath goes from 0 at step 0 to 1 at step 6 and back to 0 at step 12, so the loop closes.
    // skeletonFor uses it to raise the shoulders and neck.
    p.breath = 0.5 - 0.5 * std::cos(2 * kPi * ph);
    p.hip = {b.centreX - 4, ga - legLength(b) * 0.975 + 0.6 * p.breath};
    p.pelvis = 0.02;
    p.torso = 0.04 + 0.012 * w;
    p.neck = 0.0;
    // The phase shift of 1.2 rad keeps the head from moving in time with the torso.
    p.head = 0.04 * std::sin(2 * kPi * ph + 1.2);
    p.hairSwing = 0.05 * w;
    p.arm[0] = {-0.28 + 0.04 * w, 0.22 + 0.05 * p.breath};
    p.arm[1] = {0.16 - 0.03 * w, 0.30};
    // The blink lasts a single step.
    p.face = n == 8 ? Face::Blink : Face::Smile;
    // hip.x is the same at every step, so both feet stay still while the knees take up the small
    // rise and fall of the hip.
    reach(b, p, 0, {p.hip.x + 9, ga}, 0);
    reach(b, p, 1, {p.hip.x - 6, ga}, 0);
    return p;
}

Pose jumpPose(const Build& b, int n) {
    const double L = legLength(b);
    const double ga = groundAnkle(b);
    // On the ground: crouch (0), push-off (1) and landing (12) place the feet.
    if (n == 0 || n == 12) {
        Pose p;
        // The hip drops by about a quarter of the leg length, and reach then folds the knees to
        // keep the feet on the ground. The landing is slightly shallower than the crouch.
        p.hip = standingHip(b) + Vec{n == 0 ? -2.0 : 0.0, L * (n == 0 ? 0.25 : 0.22)};
        p.pelvis = 0.1;
        p.torso = n == 0 ? 0.45 : 0.35;
        p.neck = -0.25;
        p.head = -0.05;
        p.arm[0] = n == 0 ? ArmPose{-0.9, 0.5} : ArmPose{0.8, 0.8};
        p.arm[1] = n == 0 ? ArmPose{-0.7, 0.5} : ArmPose{0.6, 0.8};
        p.face = Face::Effort;
        p.hairSwing = n == 0 ? 0.0 : -0.2;
        reach(b, p, 0, {p.hip.x + 11, ga}, 0);
        reach(b, p, 1, {p.hip.x - 6, ga}, 0);
        return p;
    }
    if (n == 1) {
        Pose p;
        // The hip is now 3 above standing height, which is more than a straight leg can span to
        // the ground. The ankle targets are therefore raised by 10 and 8, with a steep pitch that
        // puts the figure on its toes.
        p.hip = standingHip(b) + Vec{0, -3};
        p.pelvis = 0.05;
        p.torso = 0.22;
        p.neck = -0.12;
        p.arm[0] = {1.4, 0.45};
        p.arm[1] = {1.2, 0.5};
        p.face = Face::Effort;
        p.hairSwing = -0.15;
        reach(b, p, 0, {p.hip.x + 4, ga - 10}, 0.9);
        reach(b, p, 1, {p.hip.x - 5, ga - 8}, 0.8);
        return p;
    }
    // In the air: frames 3 to 11 never touch the ground line.
    static const std::array<std::pair<int, Key>, 6> keys{{
        {2, {0, -6, 0.05, 0.15, -0.1, 0, 1.7, 0.35, 2.3, 0.4, 0.05, 0.4, 0.6, -0.2, 0.6, 0.6, -0.2}},
        {3, {0, -1, 0.05, 0.08, -0.05, 0, 1.9, 0.25, 2.5, 0.4, 0.9, 1.5, 0.3, -0.15, 0.9, 0.6, -0.15}},
        {5, {0, -1, 0.08, 0.1, 0, 0, 1.95, 0.3, 2.3, 0.5, 1.3, 1.9, 0.2, 0.5, 1.6, 0.4, 0}},
        {7, {0, -1, 0.1, 0.18, 0, 0, 1.6, 0.55, 1.8, 0.8, 1.5, 2.1, 0.1, 1.1, 2.0, 0.3, 0.2}},
        {9, {0, -3, 0.06, 0.12, 0, 0, 1.8, 0.35, 2.1, 0.6, 1.0, 1.5, 0.2, 0.35, 1.2, 0.4, 0.35}},
        {11, {0, -4, 0.02, 0.05, 0.05, 0, 2.0, 0.3, 2.4, 0.5, 0.8, 1.3, 0.3, -0.1, 1.05, 0.5, 0.45}},
    }};
    const Face face = n <= 8 ? Face::Joy : Face::Smile;
    // The table must be sorted by step. A step that has its own key matches the earlier interval
    // first, at its end: n = 3 is found between 2 and 3 with an unsmoothed t of 1.
    for (size_t k = 0; k + 1 < keys.size(); ++k) {
        const auto& [n0, k0] = keys[k];
        const auto& [n1, k1] = keys[k + 1];
        if (n >= n0 && n <= n1) {
            // The cast avoids integer division: n = 4 lies halfway between keys 3 and 5 and gives
            // 0.5 before smoothing. Two keys with the same step would divide by zero.
            const double t = smooth(double(n - n0) / (n1 - n0));
            Pose p = lerpPose(fromKey(b, k0, face), fromKey(b, k1, face), t);
            p.face = face;
            return p;
        }
    }
    return fromKey(b, keys.back().second, face);
}

// Lose: hit from the front, falls on the back and lies dazed.
Pose losePose(const Build& b, int n) {
    const Vec stand = standingHip(b);
    // Hip height at which the back, chestBack behind the hip line, comes to rest near the sole
    // line.
    const double lyingY = b.soleY - b.chestBack - 6.5;
    // Hip: x offset and how far down towards lying (0 standing, 1 lying).
    struct K {
        // The rows below are filled by position, like Key, but the second value is a fraction of
        // the drop and not an offset.
        double hx, fall, pelvis, torso, neck, head, aN, eN, aF, eF, lN, kN, fN, lF, kF, fF, hair;
    };
    static const std::array<K, 13> keys{{
        {-2, 0.03, -0.12, -0.34, -0.18, -0.15, 1.15, 0.35, 2.2, 0.6, 0.75, 1, 0.1, 0.05, 0.15, 0, 0.2},
        {-5, 0.1, -0.3, -0.52, -0.2, -0.1, 1.35, 0.35, 2.4, 0.5, 0.9, 0.9, 0.1, 0.2, 0.3, 0.1, 0.3},
        {-9, 0.35, -0.62, -0.82, -0.15, 0, 1.5, 0.4, 2.6, 0.5, 1, 0.7, 0, 0.5, 0.5, 0, 0.4},
        {-12, 0.7, -1.02, -1.16, 0, 0, 1, 0.6, 2.8, 0.5, 1.1, 0.7, 0, 0.8, 0.7, 0, 0.4},
        {-14, 1, -1.45, -1.5, 0.3, 0.05, 0.6, 0.8, 3, 0.5, 1.25, 0.9, 0, 1, 0.8, 0, 0.2},
        {-14, 0.93, -1.4, -1.46, 0.35, 0.05, 0.45, 0.9, 3.05, 0.6, 1.05, 0.6, 0, 0.8, 0.7, 0, 0.1},
        {-14, 1, -1.55, -1.57, 0.42, 0.08, 0.3, 1, 3.1, 0.5, 0.6, 0.8, 0, 0.35, 0.4, 0, 0},
        {-14, 1, -1.56, -1.57, 0.45, 0.1, 0.26, 1, 3.1, 0.45, 0.45, 0.7, 0, 0.2, 0.3, 0, 0},
        {-14, 1, -1.57, -1.57, 0.45, 0.1, 0.24, 1, 3.1, 0.42, 0.4, 0.65, 0, 0.15, 0.25, 0, 0},
        {-14, 1, -1.57, -1.57, 0.45, 0.1, 0.23, 1, 3.1, 0.4, 0.38, 0.62, 0, 0.14, 0.24, 0, 0},
        {-14, 1, -1.57, -1.57, 0.45, 0.1, 0.23, 1, 3.1, 0.4, 0.36, 0.6, 0, 0.13, 0.23, 0, 0},
        {-14, 1, -1.57, -1.57, 0.45, 0.1, 0.23, 1, 3.1, 0.4, 0.35, 0.6, 0, 0.12, 0.22, 0, 0},
        {-14, 1, -1.57, -1.57, 0.45, 0.1, 0.23, 1, 3.1, 0.4, 0.35, 0.6, 0, 0.12, 0.22, 0, 0},
    }};
    // n must be 0 to 12, one row per step, because it is used as an index without a check. There
    // is no blending between rows.
    const K& k = keys[size_t(n)];
    Pose p;
    // A fall of 0.35 puts the hip 35% of the way down. The dip from 1 to 0.93 at step 5 is a small
    // bounce after the impact. The legs come straight from angles here, so nothing pins the feet
    // to the ground.
    p.hip = {stand.x + k.hx, mix(stand.y, lyingY, k.fall)};
    p.pelvis = k.pelvis;
    p.torso = k.torso;
    p.neck = k.neck;
    p.head = k.head;
    p.arm[0] = {k.aN, k.eN};
    p.arm[1] = {k.aF, k.eF};
    p.leg[0] = {k.lN, k.kN, k.fN};
    p.leg[1] = {k.lF, k.kF, k.fF};
    p.hairSwing = k.hair;
    // drawDaze relies on this split: the burst needs Hurt on the first two steps, and the circling
    // stars start with Dizzy at step 6.
    p.face = n <= 5 ? Face::Hurt : Face::Dizzy;
    return p;
}

}  // namespace

Pose poseFor(const Build& b, Action a, int n) {
    switch (a) {
        case Action::Lose: return losePose(b, n);
        case Action::Idle: return idlePose(b, n);
        case Action::Jump: return jumpPose(b, n);
        // runPose repeats after 12 steps, so step 12 is drawn with the pose of step 0.
        case Action::Run: return runPose(b, n % 12);
    }
    // Reached only if `a` holds a value outside the four actions.
    return idlePose(b, 0);
}

Skeleton skeletonFor(const Build& b, const Pose& p) {
    // Turns angles into points, working outwards from the hip so that each joint builds on the one
    // before. The step is not known here; drawSheetFrame sets it afterwards.
    Skeleton s;
    s.hip = p.hip;
    s.pelvisRot = p.pelvis;
    s.torsoRot = p.torso;
    s.breath = p.breath;
    s.hairSwing = p.hairSwing;
    s.face = p.face;
    for (int i = 0; i < 2; ++i) {
        s.hipJoint[i] = hipJoint(p, i);
        // Body turns are subtracted from limb angles. Lying with pelvis -1.57 and leg.hip 0.35,
        // the thigh angle becomes 1.92.
        const double thigh = p.leg[i].hip - p.pelvis;
        s.knee[i] = s.hipJoint[i] + limbDir(thigh) * b.thigh;
        const double shin = thigh - p.leg[i].knee;
        s.ankle[i] = s.knee[i] + limbDir(shin) * b.shin;
        s.footRot[i] = p.leg[i].foot + p.pelvis;
    }
    const double T = b.torsoLen;
    // Torso coordinates, with up negative. For a torso of 50 the shoulder is at y = -43, and a
    // full breath lifts it to -45.4.
    const Vec shoulderNear{-2, -T + 7 - 2.4 * p.breath};
    s.shoulder[0] = p.hip + rotate(shoulderNear, p.torso);
    s.shoulder[1] = p.hip + rotate(shoulderNear + Vec{6, -1}, p.torso);
    for (int i = 0; i < 2; ++i) {
        const double upper = p.arm[i].shoulder - p.torso;
        s.elbow[i] = s.shoulder[i] + limbDir(upper) * b.upperArm;
        // The elbow bend is added where the knee bend is subtracted, so the two joints fold in
        // opposite directions.
        s.wrist[i] = s.elbow[i] + limbDir(upper + p.arm[i].elbow) * b.foreArm;
    }
    s.neckBase = p.hip + rotate({3, -T + 2 - 1.8 * p.breath}, p.torso);
    s.neckTop = s.neckBase + rotate({0, -b.neckLen}, p.torso + p.neck);
    // Neck and head turns add up on top of the torso. The torso turn is absolute and does not
    // include the pelvis, so tilting the pelvis leaves the upper body as it is.
    s.headRot = p.torso + p.neck + p.head;
    s.headCentre = s.neckTop + rotate({-0.04 * b.headR, -0.80 * b.headR}, s.headRot);
    return s;
}

// Frames count from 1, so 1 is taken off before dividing. The enum values of Action must follow
// the order of the blocks in the sheet, which is also the order of the names in frameName.
Action actionOf(int frame) { return static_cast<Action>((frame - 1) / kPerAction); }
int stepOf(int frame) { return (frame - 1) % kPerAction; }

std::string frameName(int frame, Layer layer) {
    static const char* names[] = {"down", "idle", "jump", "run"};
    const Action a = actionOf(frame);
    // A lost fight is called "die" on the legs sheet and "down" on the other layers. The step in
    // the name counts from 0, as in Armature_idle_00 for the first idle frame.
    const char* n = a == Action::Lose && layer == Layer::Legs ? "die" : names[int(a)];
    char buf[32];
    std::snprintf(buf, sizeof buf, "Armature_%s_%02d", n, stepOf(frame));
    return buf;
}

}  // namespace herogen
