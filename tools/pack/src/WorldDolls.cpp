// The three paper dolls (male, female, neutral) and the equipment that dresses them. Everything the
// game tints (skin, eyes, hair) is drawn near-white; equipment keeps its own colours. Every piece is
// drawn on one canvas around the figure's feet, cut to what it covers, and given the pivot that puts it
// back in place, so that all the layers of a doll sit at its origin.

#include "Json.h"
#include "Svg.h"
#include "WorldParts.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <stdexcept>

namespace corvel::pack {

namespace {

constexpr float DOLL_PIXELS_PER_UNIT = 500;
constexpr int CANVAS_W = 800, CANVAS_H = 1250;
// The feet stand 20 pixels above the canvas's lower edge, which leaves room for shoes and their
// outlines below the origin.
constexpr float ORIGIN_X = 400, ORIGIN_Y = 1230;  ///< the figure's feet, in canvas pixels from the top left
/// The head's centre: after the dolls are shown at 0.9 scale it sits at (-0.1, 1.88) units, where the
/// headshot camera looks, and head and hair fit the 0.58 units that it sees.
constexpr float HEAD_X = ORIGIN_X - 0.1f / 0.9f * DOLL_PIXELS_PER_UNIT;
// Dividing by 0.9 undoes the scale the doll is shown at: 1.88 / 0.9 * 500 = 1044.4 pixels above
// the feet, so the centre is at y 185.6, and x is 400 - 55.6 = 344.4. The body is centred on
// HEAD_X as well, so the whole figure stands left of its origin.
constexpr float HEAD_Y = ORIGIN_Y - 1.88f / 0.9f * DOLL_PIXELS_PER_UNIT;
// About 322 pixels, so 161 on each side of the head's centre; DrawDolls refuses hair that goes
// clearly beyond it.
constexpr float HEAD_BOX = 0.58f / 0.9f * DOLL_PIXELS_PER_UNIT;
/// How much room the dressed figure takes, in the doll's units: half its width about the head's centre,
/// with a held weapon and a little air, and its height above the feet.
constexpr float BODY_HALF_WIDTH = 0.6f, BODY_HEIGHT = 2.45f;

/// The proportions of one body type, in canvas pixels.
struct Build {
    // Lower case: it goes into archive names and the doll's file and node name, and DollTemplate
    // raises its first letter for the game's enumeration.
    const char* gender;
    // Measured from HEAD_X; TorsoPath uses them for its outline and Side derives its joints from
    // shoulder and hip.
    float shoulder, waist, hip;  ///< half widths
    float arm, thigh;            ///< widths at the top
    float neck;                  ///< half width
    float chest;                 ///< how far the shading of the chest curves (0 for a flat line)
};
// Positional values in the order of Build's fields: the male has shoulder 150, waist 108, hip 112,
// arm 66, thigh 104, neck 36 and chest 0. The row's index also sets the order of the finished
// archives and how far DrawDolls shifts the looks of its previews.
constexpr std::array<Build, 3> BUILDS = {{{"male", 150, 108, 112, 66, 104, 36, 0},
                                          {"female", 124, 88, 122, 56, 98, 28, 26},
                                          {"neutral", 137, 98, 116, 61, 101, 32, 10}}};

// One decimal keeps the path text short at a tenth of a pixel: 344.444 becomes 344.4. fmt writes a
// point in any locale here, which SVG needs.
std::string F(float v) {
    return fmt::format("{:.1f}", v);
}

/// Where the joints of one side are; `s` is 1 for the figure's left (the viewer's right), -1 for its right.
struct Side {
    // Multiplies each offset from the middle, so one formula serves both sides: the male's
    // shoulder joints are 116 pixels to either side of 344.4, at 460.4 and 228.4.
    float s;
    // A reference, so the Build must outlive the Side; DrawDolls passes rows of BUILDS, which last
    // for the whole run.
    const Build& b;
    float cx = HEAD_X;
    float ShoulderX() const { return cx + s * (b.shoulder - 34); }
    float ElbowX() const { return cx + s * (b.shoulder - 20); }
    float WristX() const { return cx + s * (b.shoulder - 14); }
    float HipX() const { return cx + s * (b.hip - 54); }
    // Hip and knee share an offset, so the thigh hangs straight; the ankle is 4 pixels further out
    // and the foot 16.
    float KneeX() const { return cx + s * (b.hip - 54); }
    float AnkleX() const { return cx + s * (b.hip - 50); }
    float FootX() const { return cx + s * (b.hip - 38); }
};
// Rows count down the canvas. BodyParts and Cut both place by these heights, which is what makes
// equipment line up with the limb under it.
constexpr float SHOULDER_Y = 380, ELBOW_Y = 565, WRIST_Y = 735, HAND_Y = 778, HIP_Y = 705, KNEE_Y = 962,
                ANKLE_Y = 1172, FOOT_Y = 1200;

/// A tapering limb from one point to another with rounded ends.
std::string Limb(float x1, float y1, float w1, float x2, float y2, float w2) {
    // Goes down the left edge, round the lower end, up the right edge and round the upper end. A
    // curve reaches half the way to its control point, so each end bulges by 0.275 of its width:
    // 18 pixels for a male shoulder 66 wide. Widths are measured across the canvas, so the shape
    // suits limbs that hang nearly upright.
    return fmt::format("M{} {} L{} {} Q{} {} {} {} L{} {} Q{} {} {} {} Z", F(x1 - w1 / 2), F(y1),
                       F(x2 - w2 / 2), F(y2), F(x2), F(y2 + w2 * 0.55f), F(x2 + w2 / 2), F(y2),
                       F(x1 + w1 / 2), F(y1), F(x1), F(y1 - w1 * 0.55f), F(x1 - w1 / 2), F(y1));
}

// `grow` widens the outline on each side so that clothes cover the skin's edge, while `top` and
// `bottom` move the neckline and hem. The waist stays at row 580 whatever they are: the cuirass
// asks for 8, 344 and 712 and lies 8 pixels outside the bare torso there.
std::string TorsoPath(const Build& b, float grow = 0, float top = 350, float bottom = 722) {
    const float cx = HEAD_X, sw = b.shoulder + grow, ww = b.waist + grow, hw = b.hip + grow;
    // Runs down one side, across the hem, up the other side and back over the neckline. Numbered
    // arguments let both sides share the same heights, such as {5} and {9}, so an argument put in
    // the middle shifts all later numbers.
    return fmt::format(
        "M{0} {1} Q{2} {3} {4} {5} L{6} 580 Q{7} 660 {8} {9} Q{10} {11} {12} {9} Q{13} 660 {14} 580 L{15} "
        "{5} "
        "Q{16} {3} {17} {1} Q{10} {18} {0} {1} Z",
        F(cx - sw + 32), F(top), F(cx - sw), F(top + 6), F(cx - sw + 4), F(top + 52), F(cx - ww),
        F(cx - hw - 6), F(cx - hw), F(bottom - 2), F(cx), F(bottom + 22), F(cx + hw), F(cx + hw + 6),
        F(cx + ww), F(cx + sw - 4), F(cx + sw), F(cx + sw - 32), F(top - 22));
}

/// An SVG document of the canvas with the gradients that the pieces fill with.
std::string Document(const std::string& body, const Gradient* equipment = nullptr) {
    // Shapes refer to these gradients by id, so the definitions must travel in the same document.
    // Skin and hair are near white because the tint is multiplied in later, and a darker base
    // would dull the colours.
    std::string defs =
        R"~(<linearGradient id="skin" x1="0%" y1="0%" x2="100%" y2="0%"><stop offset="0" stop-color="#dcd7e1"/>)~"
        R"~(<stop offset="0.45" stop-color="#ffffff"/><stop offset="0.72" stop-color="#f4f2f6"/>)~"
        R"~(<stop offset="1" stop-color="#cdc6d4"/></linearGradient>)~"
        R"~(<linearGradient id="hair" x1="0%" y1="0%" x2="0%" y2="100%"><stop offset="0" stop-color="#ffffff"/>)~"
        R"~(<stop offset="0.6" stop-color="#ebe8ee"/><stop offset="1" stop-color="#c9c3cf"/></linearGradient>)~";
    // Metal fills with "eq" and "sheen", which are defined only in this case, so a document with
    // equipment in it has to be given the gradient.
    if (equipment != nullptr) {
        defs +=
            fmt::format(R"~(<linearGradient id="eq" x1="0%" y1="0%" x2="35%" y2="100%">{}</linearGradient>)~",
                        SvgStops(*equipment));
        defs +=
            R"~(<linearGradient id="sheen" x1="0%" y1="0%" x2="100%" y2="0%"><stop offset="0" stop-color="#ffffff" stop-opacity="0"/>)~"
            R"~(<stop offset="0.4" stop-color="#ffffff" stop-opacity="0.35"/><stop offset="0.6" stop-color="#ffffff" stop-opacity="0"/></linearGradient>)~";
    }
    // The view box has the canvas's own size, so one SVG unit is one pixel and the constants above
    // can be used in paths as they are.
    return fmt::format(
        R"~(<svg xmlns="http://www.w3.org/2000/svg" width="{0}" height="{1}" viewBox="0 0 {0} {1}"><defs>{2}</defs>{3}</svg>)~",
        CANVAS_W, CANVAS_H, defs, body);
}

std::string SkinShape(const std::string& path) {
    // The raw string needs its own delimiter: url(#skin) followed by a quote contains the two
    // characters that end a plain one.
    return fmt::format(
        R"~(<path d="{}" fill="url(#skin)" stroke="#8d8494" stroke-width="4" stroke-linejoin="round"/>)~",
        path);
}

/// Equipment: the palette gradient, an ink outline and a band of sheen.
std::string Metal(const std::string& path) {
    // The outline is drawn once and the sheen is laid over it as a second fill of the same path.
    // Both gradients stretch over the bounds of the path they fill, so an item made of several
    // Metal shapes is lit shape by shape.
    return fmt::format(
        R"~(<path d="{0}" fill="url(#eq)" stroke="#17131f" stroke-width="4.5" stroke-linejoin="round"/>)~"
        R"~(<path d="{0}" fill="url(#sheen)"/>)~",
        path);
}

std::string AtHead(const std::string& content) {
    // Lets faces, hair and headgear be written about (0, 0): a point at (0, -140) lands at row
    // 45.6 of the canvas.
    return fmt::format(R"~(<g transform="translate({} {})">{}</g>)~", F(HEAD_X), F(HEAD_Y), content);
}

/// One drawn piece of a doll, cut to what it covers.
struct Piece {
    Image image;
    // Kept because the crop loses it: AsSprite needs it for the pivot, LayerAnchors and Centred
    // for the middle, and DrawTinted to put the piece back.
    Rect at;  ///< where it sat on the canvas
};

Piece Draw(const std::string& svg, const std::string& what) {
    Image canvas = RasteriseSvg(svg, CANVAS_W, CANVAS_H, what);
    Rect bounds = canvas.OpaqueBounds();
    // A drawing without a visible pixel has no bounds to cut to; stopping here names the piece,
    // where an empty sprite would just be missing from the doll.
    if (bounds.w == 0) throw std::runtime_error(fmt::format("{}: the piece draws nothing", what));
    // Leaves a clear pixel round the drawing, which keeps smoothed edges from ending hard when the
    // sprite is scaled: bounds at (100, 200) of 50 by 60 become (99, 199) of 52 by 62. The corner
    // is held at 0 or above.
    bounds = {std::max(0, bounds.x - 1), std::max(0, bounds.y - 1), bounds.w + 2, bounds.h + 2};
    return {canvas.Cropped(bounds), bounds};
}

SheetSprite AsSprite(const std::string& name, const Piece& piece) {
    // The pivot is the figure's origin measured in the piece, from its lower left.
    const float pivotX =
        (ORIGIN_X - static_cast<float>(piece.at.x)) / static_cast<float>(piece.image.Width());
    // Both pivots are shares of the piece's size and may lie outside 0 to 1, as a piece can be far
    // from the feet: one 250 high that ends at row 300 gets (300 - 1230) / 250 = -3.72.
    const float pivotY = (static_cast<float>(piece.at.y + piece.image.Height()) - ORIGIN_Y) /
                         static_cast<float>(piece.image.Height());
    return {name, piece.image, pivotX, pivotY};
}

// --- The body --------------------------------------------------------------------------------------

std::map<std::string, std::string> BodyParts(const Build& b) {
    // The keys are node names: they must match LAYERS and BODY_LAYERS, and LayerAnchors looks
    // limbs and torso up with at(), which throws for a missing one.
    std::map<std::string, std::string> parts;
    for (const float s : {1.0f, -1.0f}) {
        const Side side{s, b};
        const std::string n = s > 0 ? "Left" : "Right";
        // The upper arm ends 10 pixels below the elbow and the lower arm starts 10 above it at
        // nearly the same width (0.86 and 0.84 of the arm), so the joint shows no gap. The lower
        // arm is the later layer and covers the seam.
        parts[n + "ArmUpper"] =
            SkinShape(Limb(side.ShoulderX(), SHOULDER_Y, b.arm, side.ElbowX(), ELBOW_Y + 10, b.arm * 0.86f));
        parts[n + "ArmLower"] =
            SkinShape(Limb(side.ElbowX(), ELBOW_Y - 10, b.arm * 0.84f, side.WristX(), WRIST_Y, b.arm * 0.7f));
        // An oval about the wrist's x from row 734 to 824, so it starts level with the wrist at
        // 735. The offsets do not use `s`; both hands have the same outline.
        parts[n + "Hand"] = SkinShape(fmt::format(
            "M{0} {1} C{2} {1} {3} {4} {3} {5} C{3} {6} {7} {8} {0} {8} C{9} {8} {10} {6} {10} {5} "
            "C{10} {4} {11} {1} {0} {1} Z",
            F(side.WristX()), F(HAND_Y - 44), F(side.WristX() + 30), F(side.WristX() + 34), F(HAND_Y - 20),
            F(HAND_Y + 4), F(HAND_Y + 30), F(side.WristX() + 20), F(HAND_Y + 46), F(side.WristX() - 22),
            F(side.WristX() - 33), F(side.WristX() - 30)));
        // The same overlap at the knee: the thigh runs 10 pixels past it and the shin starts 12
        // above.
        parts[n + "LegUpper"] =
            SkinShape(Limb(side.HipX(), HIP_Y, b.thigh, side.KneeX(), KNEE_Y + 10, b.thigh * 0.72f));
        parts[n + "LegLower"] = SkinShape(
            Limb(side.KneeX(), KNEE_Y - 12, b.thigh * 0.74f, side.AnkleX(), ANKLE_Y, b.thigh * 0.5f));
        parts[n + "Foot"] = SkinShape(fmt::format(
            "M{0} {1} C{2} {1} {3} {4} {3} {5} C{3} {6} {7} {6} {0} {6} C{8} {6} {9} {5} {9} {4} Z",
            F(side.AnkleX() - 24), F(ANKLE_Y - 10), F(side.FootX() + s * 20), F(side.FootX() + s * 52),
            F(FOOT_Y - 12), F(FOOT_Y + 8), F(FOOT_Y + 28), F(side.FootX()), F(side.AnkleX() - 40),
            F(side.AnkleX() - 34)));
    }
    // The torso is lit from the front; soft lines give the chest, the collarbones and the navel.
    const std::string shade =
        R"~(fill="none" stroke="#a89fb0" stroke-width="3" stroke-linecap="round" opacity="0.7")~";
    // The chest lines bend to half of `chest` below row 468: 13 pixels for the female's 26, none
    // for the male. They are part of the torso's piece, so they take the skin tint with it.
    parts["Torso"] =
        SkinShape(TorsoPath(b)) +
        fmt::format(R"~(<path d="M{0} 468 Q{1} {2} {3} 468 M{4} 468 Q{5} {2} {6} 468" {7}/>)~"
                    R"~(<path d="M{8} 380 Q{9} 396 {10} 386 M{11} 386 Q{12} 396 {13} 380" {7}/>)~"
                    R"~(<circle cx="{10}" cy="600" r="4" fill="#b4acbc"/>)~",
                    F(HEAD_X - b.shoulder + 46), F(HEAD_X - 46), F(468 + b.chest), F(HEAD_X - 8),
                    F(HEAD_X + 8), F(HEAD_X + 46), F(HEAD_X + b.shoulder - 46), shade, F(HEAD_X - 90),
                    F(HEAD_X - 40), F(HEAD_X - 10), F(HEAD_X + 10), F(HEAD_X + 40), F(HEAD_X + 90));
    // Both ends are hidden: it starts at row 280, behind the chin at about 312, and its lower end
    // curves to about 382, behind the torso, whose neckline is near 340. This depends on Neck
    // coming before Torso and HeadBase in LAYERS.
    parts["Neck"] = SkinShape(fmt::format("M{0} 280 L{0} 372 Q{1} 392 {2} 372 L{2} 280 Z", F(HEAD_X - b.neck),
                                          F(HEAD_X), F(HEAD_X + b.neck)));
    // The head is 208 wide and runs from 124 above its centre to 126 below, plus an ear at either
    // side that reaches 121 from the middle. FACES and HAIRS have fixed coordinates that do not
    // follow a change made here.
    parts["HeadBase"] =
        SkinShape(fmt::format("M{0} {1} C{0} {2} {3} {4} {5} {4} C{6} {4} {7} {2} {7} {1} "
                              "C{7} {8} {9} {10} {5} {10} C{11} {10} {0} {8} {0} {1} Z",
                              F(HEAD_X - 104), F(HEAD_Y), F(HEAD_Y - 72), F(HEAD_X - 62), F(HEAD_Y - 124),
                              F(HEAD_X), F(HEAD_X + 62), F(HEAD_X + 104), F(HEAD_Y + 80), F(HEAD_X + 52),
                              F(HEAD_Y + 126), F(HEAD_X - 52))) +
        AtHead(
            R"~(<ellipse cx="-104" cy="14" rx="17" ry="30" fill="url(#skin)" stroke="#8d8494" stroke-width="4"/>)~"
            R"~(<ellipse cx="104" cy="14" rx="17" ry="30" fill="url(#skin)" stroke="#8d8494" stroke-width="4"/>)~");
    return parts;
}

/// Plain linen, shown while no legs item is worn.
std::map<std::string, std::string> Clothes(const Build& b) {
    const std::string linen = R"~(fill="#b9ad98" stroke="#4a3f33" stroke-width="4" stroke-linejoin="round")~";
    std::map<std::string, std::string> clothes;
    // Both legs and the hip band go into one piece. The legs stop near row 850, above the knee at
    // 962, and the band is drawn last to cover where they start.
    std::string shorts;
    for (const float s : {1.0f, -1.0f}) {
        const Side side{s, b};
        shorts += fmt::format(R"~(<path d="{}" {}/>)~",
                              Limb(side.HipX(), HIP_Y - 6, b.thigh + 10, side.KneeX(), 850, b.thigh * 0.86f),
                              linen);
    }
    shorts +=
        fmt::format(R"~(<path d="M{} 670 L{} 670 L{} 760 Q{} 790 {} 760 Z" {}/>)~", F(HEAD_X - b.hip - 2),
                    F(HEAD_X + b.hip + 2), F(HEAD_X + b.hip + 4), F(HEAD_X), F(HEAD_X - b.hip - 4), linen);
    clothes["ClothesShorts"] = shorts;
    // Four pixels wider than the bare torso on each side. DrawDolls drops shirt and shorts
    // together once a look wears something on its legs.
    clothes["ClothesShirt"] = fmt::format(
        R"~(<path d="{}" {}/><path d="M{} 352 Q{} 420 {} 352" fill="none" stroke="#4a3f33" stroke-width="4"/>)~",
        TorsoPath(b, 4, 390, 700), linen, F(HEAD_X - 40), F(HEAD_X), F(HEAD_X + 40));
    return clothes;
}

// --- Faces and hair, centred on the head --------------------------------------------------------------

constexpr std::array<const char*, 5> FACES = {
    // Almond eyes, level brows, a small smile.
    R"~(<path d="M-62 10 Q-40 -6 -18 10 Q-40 22 -62 10 Z M18 10 Q40 -6 62 10 Q40 22 18 10 Z" fill="#ffffff" stroke="#3a2c30" stroke-width="3"/>)~"
    R"~(<path d="M-66 -20 Q-40 -30 -14 -22 M14 -22 Q40 -30 66 -20" fill="none" stroke="#3a2c30" stroke-width="7" stroke-linecap="round"/>)~"
    R"~(<path d="M-4 30 Q-10 48 0 52 Q8 52 10 46" fill="none" stroke="#8a6a66" stroke-width="3.5" stroke-linecap="round"/>)~"
    R"~(<path d="M-22 78 Q0 92 22 78" fill="none" stroke="#7a3b3b" stroke-width="5" stroke-linecap="round"/>)~",
    // Round eyes, arched brows, freckles.
    R"~(<ellipse cx="-40" cy="10" rx="19" ry="14" fill="#ffffff" stroke="#3a2c30" stroke-width="3"/><ellipse cx="40" cy="10" rx="19" ry="14" fill="#ffffff" stroke="#3a2c30" stroke-width="3"/>)~"
    R"~(<path d="M-64 -16 Q-42 -40 -18 -20 M18 -20 Q42 -40 64 -16" fill="none" stroke="#3a2c30" stroke-width="6" stroke-linecap="round"/>)~"
    R"~(<path d="M0 30 Q-8 50 4 52" fill="none" stroke="#8a6a66" stroke-width="3.5" stroke-linecap="round"/>)~"
    R"~(<path d="M-18 82 L18 82" stroke="#7a3b3b" stroke-width="5" stroke-linecap="round"/>)~"
    R"~(<g fill="#b07a5c" opacity="0.55"><circle cx="-58" cy="42" r="3"/><circle cx="-48" cy="50" r="3"/><circle cx="-66" cy="52" r="3"/><circle cx="58" cy="42" r="3"/><circle cx="48" cy="50" r="3"/><circle cx="66" cy="52" r="3"/></g>)~",
    // Narrow eyes under heavy brows, a thin stern mouth.
    R"~(<path d="M-62 12 Q-40 2 -18 12 Q-40 18 -62 12 Z M18 12 Q40 2 62 12 Q40 18 18 12 Z" fill="#ffffff" stroke="#3a2c30" stroke-width="3"/>)~"
    R"~(<path d="M-68 -14 L-16 -4 M16 -4 L68 -14" fill="none" stroke="#3a2c30" stroke-width="10" stroke-linecap="round"/>)~"
    R"~(<path d="M-2 28 L-10 50 L8 52" fill="none" stroke="#8a6a66" stroke-width="3.5" stroke-linejoin="round"/>)~"
    R"~(<path d="M-24 84 Q0 78 24 84" fill="none" stroke="#6a3434" stroke-width="4.5" stroke-linecap="round"/>)~"
    R"~(<path d="M-70 40 Q-66 58 -56 66 M70 40 Q66 58 56 66" fill="none" stroke="#8a6a66" stroke-width="2.5" opacity="0.6"/>)~",
    // Wide eyes with lashes, thin brows, a soft smile with colour in the lips.
    R"~(<path d="M-64 10 Q-40 -10 -16 10 Q-40 24 -64 10 Z M16 10 Q40 -10 64 10 Q40 24 16 10 Z" fill="#ffffff" stroke="#2a1e24" stroke-width="3.5"/>)~"
    R"~(<path d="M-66 4 L-74 -2 M16 4 L10 -2 M64 4 L72 -2 M-16 4 L-10 -2" stroke="#2a1e24" stroke-width="3" stroke-linecap="round"/>)~"
    R"~(<path d="M-62 -26 Q-40 -40 -20 -28 M20 -28 Q40 -40 62 -26" fill="none" stroke="#3a2c30" stroke-width="4" stroke-linecap="round"/>)~"
    R"~(<path d="M-2 32 Q-6 48 4 50" fill="none" stroke="#8a6a66" stroke-width="3" stroke-linecap="round"/>)~"
    R"~(<path d="M-22 76 Q0 70 22 76 Q0 96 -22 76 Z" fill="#c2646a" stroke="#7a3b3b" stroke-width="3"/>)~",
    // Tired eyes, bushy brows, a broad grin.
    R"~(<path d="M-62 12 Q-40 -2 -18 12 Q-40 22 -62 12 Z M18 12 Q40 -2 62 12 Q40 22 18 12 Z" fill="#ffffff" stroke="#3a2c30" stroke-width="3"/>)~"
    R"~(<path d="M-60 28 Q-40 36 -22 28 M22 28 Q40 36 60 28" fill="none" stroke="#8a6a66" stroke-width="2.5" opacity="0.7"/>)~"
    R"~(<path d="M-70 -18 Q-56 -34 -40 -26 Q-28 -34 -14 -20 M14 -20 Q28 -34 40 -26 Q56 -34 70 -18" fill="none" stroke="#3a2c30" stroke-width="9" stroke-linecap="round"/>)~"
    R"~(<path d="M-6 30 Q-14 54 0 56 Q12 56 12 48" fill="none" stroke="#8a6a66" stroke-width="3.5" stroke-linecap="round"/>)~"
    R"~(<path d="M-34 74 Q0 106 34 74 Q0 86 -34 74 Z" fill="#ffffff" stroke="#6a3434" stroke-width="4" stroke-linejoin="round"/>)~",
};

/// The irises, tinted with the skin's second colour; they sit in every face's eyes.
constexpr const char* IRISES =
    R"~(<circle cx="-40" cy="11" r="9" fill="#ffffff" stroke="#5a5060" stroke-width="2"/><circle cx="40" cy="11" r="9" fill="#ffffff" stroke="#5a5060" stroke-width="2"/>)~"
    R"~(<circle cx="-40" cy="11" r="4" fill="#2a2430"/><circle cx="40" cy="11" r="4" fill="#2a2430"/>)~";

/// Front and back of each hair style, drawn about the head's centre.
constexpr std::array<std::pair<const char*, const char*>, 9> HAIRS = {{
    {"M-112 -10 C-118 -110 -60 -140 0 -140 C60 -140 118 -110 112 -10 C100 -60 80 -75 40 -80 C20 -70 -10 -72 "
     "-30 -82 C-60 -78 -95 -60 -112 -10 Z",
     "M-118 20 C-125 -120 -60 -150 0 -150 C60 -150 125 -120 118 20 C100 -10 -100 -10 -118 20 Z"},
    {"M-114 10 C-125 -115 -50 -148 10 -145 C80 -142 122 -100 114 -5 C105 -50 90 -70 70 -78 C40 -60 -20 -50 "
     "-70 -40 C-95 -30 -108 -10 -114 10 Z",
     "M-122 60 C-135 -120 -60 -155 0 -155 C60 -155 135 -120 122 60 C110 20 -110 20 -122 60 Z"},
    {"M-116 120 C-130 -100 -60 -148 0 -146 C60 -148 130 -100 116 120 C108 40 100 -40 60 -80 C30 -70 10 -95 0 "
     "-110 C-10 -95 -30 -70 -60 -80 C-100 -40 -108 40 -116 120 Z",
     "M-140 136 C-150 -126 -70 -156 0 -156 C70 -156 150 -126 140 136 C112 146 -112 146 -140 136 Z"},
    {"M-112 -5 C-118 -115 -55 -142 0 -142 C55 -142 118 -115 112 -5 C100 -70 60 -95 0 -95 C-60 -95 -100 -70 "
     "-112 -5 Z",
     "M-115 0 C-120 -150 120 -150 115 0 Z M80 -90 C140 -80 150 40 122 136 C112 80 92 20 70 -40 Z"},
    {"M-112 -5 C-118 -115 -55 -142 0 -142 C55 -142 118 -115 112 -5 C100 -70 60 -95 0 -95 C-60 -95 -100 -70 "
     "-112 -5 Z",
     "M-115 0 C-120 -150 120 -150 115 0 Z M-30 -126 C-30 -160 30 -160 30 -126 C30 -104 -30 -104 -30 -126 Z"},
    {"M-120 10 C-150 -30 -130 -90 -100 -100 C-100 -140 -50 -160 -20 -140 C0 -170 60 -160 70 -130 C110 -140 "
     "140 -90 124 -50 C150 -20 135 20 120 10 "
     "C110 -40 80 -70 40 -72 C10 -60 -30 -62 -60 -72 C-95 -60 -112 -30 -120 10 Z",
     "M-144 0 C-152 -100 -100 -154 0 -154 C100 -154 152 -100 144 0 C152 60 126 116 98 126 C60 142 -60 142 "
     "-98 126 C-126 116 -152 60 -144 0 Z"},
    {"M-112 0 L-120 -90 L-85 -75 L-80 -140 L-40 -105 L-20 -154 L10 -110 L45 -150 L55 -100 L95 -130 L90 -70 "
     "L120 -80 L112 0 C95 -60 -95 -60 -112 0 Z",
     "M-116 10 C-122 -120 -60 -146 0 -146 C60 -146 122 -120 116 10 C100 -20 -100 -20 -116 10 Z"},
    {"M-116 60 C-130 -100 -60 -148 0 -146 C60 -148 130 -100 116 60 C108 0 96 -50 50 -80 C20 -72 -20 -72 -50 "
     "-80 C-96 -50 -108 0 -116 60 Z",
     "M-120 20 C-128 -130 128 -130 120 20 Z M-128 10 C-150 10 -150 50 -128 54 C-150 58 -150 96 -128 100 "
     "C-150 104 -146 140 -124 146 "
     "C-104 140 -102 104 -122 100 C-102 96 -102 58 -122 54 C-102 50 -104 10 -128 10 Z M128 10 C150 10 150 50 "
     "128 54 C150 58 150 96 128 100 "
     "C150 104 146 140 124 146 C104 140 102 104 122 100 C102 96 102 58 122 54 C102 50 104 10 128 10 Z"},
    {"M-108 -20 C-112 -118 -55 -136 0 -136 C55 -136 112 -118 108 -20 C95 -90 -95 -90 -108 -20 Z",
     "M-26 -140 C-26 -166 26 -166 26 -140 C26 -118 -26 -118 -26 -140 Z M-10 -124 L10 -124 L8 -108 L-8 -108 "
     "Z"},
}};

std::string HairShape(const char* path, bool front) {
    // Front and back share gradient and outline, so that one hair tint suits both; the back is
    // very slightly clear.
    return AtHead(fmt::format(
        R"~(<path d="{}" fill="url(#hair)" stroke="#9c95a3" stroke-width="3.5" stroke-linejoin="round"{}/>)~",
        path, front ? "" : R"~( opacity="0.98")~"));
}

// --- Equipment ----------------------------------------------------------------------------------------

struct Dressed {
    // Becomes the name of the XML element in the item's data asset, and LayerOf reads it to tell
    // apart assets whose field is just "sprite".
    std::string type;                           ///< the asset class
    // Each key serves three times: as the picture's file name, as the attribute that points to it
    // and, through LayerOf, to find the layer.
    std::map<std::string, std::string> pieces;  ///< by the asset's field
    // Set for headgear and held items; when it is empty, no toggle attribute is written.
    std::optional<bool> toggle;
};

// Draws one item for one body type. The cut's name picks the asset type, the fields and the
// shapes, which are built from the body's measures; that is why DrawDolls calls it again for each
// Build. The shapes come back as bare SVG, and the caller has to wrap them in a Document with the
// item's gradient.
Dressed Cut(const std::string& cut, const Build& b, bool toggle, const std::string& where) {
    Dressed d;
    // Left first, then right. The name becomes the start of the field, as in leftShoulder, and has
    // to give a key that LayerOf knows.
    auto sides = [&](auto draw) {
        for (const float s : {1.0f, -1.0f})
            draw(Side{s, b}, s > 0 ? std::string("left") : std::string("right"));
    };
    if (cut == "helm" || cut == "circlet") {
        d.type = "EquipmentToggleAsset";
        d.toggle = toggle;
        d.pieces["sprite"] =
            cut == "helm"
                ? AtHead(Metal("M-124 40 C-132 -118 -70 -162 0 -162 C70 -162 132 -118 124 40 L100 50 C98 -4 "
                               "90 -34 62 -44 L-62 -44 C-90 -34 -98 -4 -100 50 Z") +
                         Metal("M-10 -46 L10 -46 L8 36 L-8 36 Z") +
                         Metal("M-20 -160 C-16 -150 16 -150 20 -160 C10 -170 -10 -170 -20 -160 Z"))
                : AtHead(
                      Metal("M-108 -58 C-60 -84 60 -84 108 -58 L106 -40 C60 -64 -60 -64 -106 -40 Z") +
                      R"~(<circle cx="0" cy="-66" r="13" fill="#5b9be0" stroke="#17131f" stroke-width="4"/><circle cx="-4" cy="-70" r="4" fill="#ffffff" opacity="0.8"/>)~");
    } else if (cut == "pauldrons" || cut == "mantle") {
        d.type = "EquipmentShouldersAsset";
        // Cuts that share an asset type also share its fields; the flag picks size and trimming.
        // Here plate has radii of 62 and 50 and a crease, the mantle 56 and 36 and stitches.
        const bool plate = cut == "pauldrons";
        sides([&](const Side& side, const std::string& n) {
            // Six pixels outside the shoulder joint and 8 above it, so the piece caps the rounded
            // end of the upper arm.
            const float x = side.ShoulderX() + side.s * 6, y = SHOULDER_Y - 8;
            const float rx = plate ? 62 : 56, ry = plate ? 50 : 36;
            std::string shape = Metal(fmt::format(
                "M{} {} C{} {} {} {} {} {} C{} {} {} {} {} {} Z", F(x - rx), F(y + ry * 0.6f), F(x - rx),
                F(y - ry), F(x + rx), F(y - ry), F(x + rx), F(y + ry * 0.6f), F(x + rx * 0.5f),
                F(y + ry * 0.2f), F(x - rx * 0.5f), F(y + ry * 0.2f), F(x - rx), F(y + ry * 0.6f)));
            if (plate) {
                shape += fmt::format(
                    R"~(<path d="M{} {} Q{} {} {} {}" fill="none" stroke="#17131f" stroke-width="3"/>)~",
                    F(x - rx * 0.8f), F(y + ry * 0.2f), F(x), F(y - ry * 0.3f), F(x + rx * 0.8f),
                    F(y + ry * 0.2f));
            } else {
                // Stitches along the mantle's edge.
                shape += DashedCurve(x - rx * 0.75f, y + ry * 0.1f, x, y - ry * 0.55f, x + rx * 0.75f,
                                     y + ry * 0.1f, 8, 7,
                                     R"~(stroke="#f3e9d2" stroke-width="2.5" opacity="0.7")~");
            }
            d.pieces[n + "Shoulder"] = shape;
        });
    } else if (cut == "cuirass" || cut == "jerkin" || cut == "cloak") {
        d.type = "EquipmentGeneralAsset";
        if (cut == "cloak") {
            // The half width grows from shoulder - 14 at the top to shoulder + 60 at row 1080: 136
            // to 210 pixels for the male. In the Back slot it can be one plain shape, because that
            // layer is the rearmost and the body hides the middle.
            d.pieces["sprite"] =
                Metal(fmt::format("M{0} 340 L{1} 340 L{2} 1080 Q{3} 1120 {4} 1080 Z",
                                  F(HEAD_X - b.shoulder + 14), F(HEAD_X + b.shoulder - 14),
                                  F(HEAD_X + b.shoulder + 60), F(HEAD_X), F(HEAD_X - b.shoulder - 60)));
        } else if (cut == "cuirass") {
            d.pieces["sprite"] =
                Metal(TorsoPath(b, 8, 344, 712)) +
                fmt::format(
                    R"~(<path d="M{0} 360 L{0} 700 M{1} 590 Q{0} 620 {2} 590" fill="none" stroke="#17131f" stroke-width="3.5"/>)~",
                    F(HEAD_X), F(HEAD_X - b.waist), F(HEAD_X + b.waist));
        } else {
            d.pieces["sprite"] =
                Metal(TorsoPath(b, 6, 346, 716)) +
                fmt::format(
                    R"~(<path d="M{0} 350 L{1} 470 L{2} 350" fill="#b9ad98" stroke="#17131f" stroke-width="3.5"/>)~"
                    R"~(<path d="M{3} 390 L{4} 410 M{4} 390 L{3} 410 M{5} 425 L{6} 445 M{6} 425 L{5} 445" stroke="#f3e9d2" stroke-width="3"/>)~",
                    F(HEAD_X - 44), F(HEAD_X), F(HEAD_X + 44), F(HEAD_X - 14), F(HEAD_X + 14), F(HEAD_X - 9),
                    F(HEAD_X + 9));
        }
    } else if (cut == "gauntlets" || cut == "gloves") {
        d.type = "EquipmentHandsAsset";
        const bool plate = cut == "gauntlets";
        sides([&](const Side& side, const std::string& n) {
            // Gauntlets start 30 pixels below the elbow, at row 595; gloves start 70 above the
            // wrist, at 665.
            const float top = plate ? ELBOW_Y + 30 : WRIST_Y - 70;
            // Finds x on the line from elbow to wrist at that row, so the cuff follows the arm's
            // slant. For male gloves (665 - 565) / 170 = 0.59, which puts the offset from the
            // middle at 130 + 0.59 * 6 = 133.5.
            d.pieces[n + "Forearm"] = Metal(Limb(
                side.ElbowX() + (side.WristX() - side.ElbowX()) * ((top - ELBOW_Y) / (WRIST_Y - ELBOW_Y)),
                top, b.arm * (plate ? 0.95f : 0.85f), side.WristX(), WRIST_Y + 6, b.arm * 0.82f));
            // The outline of the bare hand in BodyParts, reaching 2 to 3 pixels further at its
            // extremes so that no skin shows at the edge; change the two together.
            d.pieces[n + "Hand"] = Metal(fmt::format(
                "M{0} {1} C{2} {1} {3} {4} {3} {5} C{3} {6} {7} {8} {0} {8} C{9} {8} {10} {6} {10} {5} "
                "C{10} {4} {11} {1} {0} {1} Z",
                F(side.WristX()), F(HAND_Y - 46), F(side.WristX() + 32), F(side.WristX() + 37),
                F(HAND_Y - 20), F(HAND_Y + 4), F(HAND_Y + 32), F(side.WristX() + 21), F(HAND_Y + 49),
                F(side.WristX() - 23), F(side.WristX() - 36), F(side.WristX() - 32)));
        });
    } else if (cut == "greaves" || cut == "breeches") {
        d.type = "EquipmentLegsAsset";
        const bool plate = cut == "greaves";
        // This field ends up in the EquipWaist layer, which DrawDolls takes as the sign that a
        // look covers its legs. With greaves it hangs 50 pixels lower at the sides than with
        // breeches.
        d.pieces["waist"] =
            Metal(fmt::format("M{} 676 L{} 676 L{} {} Q{} {} {} {} Z", F(HEAD_X - b.hip - 6),
                              F(HEAD_X + b.hip + 6), F(HEAD_X + b.hip + 10), plate ? "790" : "740", F(HEAD_X),
                              plate ? "815" : "760", F(HEAD_X - b.hip - 10), plate ? "790" : "740"));
        sides([&](const Side& side, const std::string& n) {
            // Twelve pixels wider than the thigh at the hip, and 16 or 22 pixels past the knee, so
            // it covers the end of the bare thigh, which stops at 10.
            d.pieces[n + "Leg"] = Metal(Limb(side.HipX(), HIP_Y, b.thigh + 12, side.KneeX(),
                                             KNEE_Y + (plate ? 16 : 22), b.thigh * 0.8f));
        });
    } else if (cut == "sabatons" || cut == "boots") {
        d.type = "EquipmentFeetAsset";
        const bool plate = cut == "sabatons";
        sides([&](const Side& side, const std::string& n) {
            // Sabatons begin at row 942, above the knee, and lie over the leg piece because the
            // lower-leg layer is the later one; boots begin at 1020, below the knee.
            const float top = plate ? KNEE_Y - 20 : 1020;
            d.pieces[n + "Shin"] = Metal(Limb(side.KneeX(), top, b.thigh * (plate ? 0.84f : 0.7f),
                                              side.AnkleX(), ANKLE_Y + 8, b.thigh * 0.6f));
            d.pieces[n + "Foot"] = Metal(fmt::format(
                "M{0} {1} C{2} {1} {3} {4} {3} {5} C{3} {6} {7} {6} {0} {6} C{8} {6} {9} {5} {9} {4} Z",
                F(side.AnkleX() - 28), F(ANKLE_Y - 16), F(side.FootX() + side.s * 24),
                F(side.FootX() + side.s * 58), F(FOOT_Y - 14), F(FOOT_Y + 10), F(FOOT_Y + 32),
                F(side.FootX()), F(side.AnkleX() - 44), F(side.AnkleX() - 38)));
        });
    } else if (cut == "sword" || cut == "staff" || cut == "shield" || cut == "tome") {
        d.type = "EquipmentToggleAsset";
        d.toggle = toggle;
        const bool main = cut == "sword" || cut == "staff";
        // Sword and staff go to the figure's right hand (-1), shield and tome to its left. The
        // hand follows the cut while the layer follows the roster's slot, so the two have to agree
        // in the data.
        const Side hand{main ? -1.0f : 1.0f, b};
        // Held items are drawn about (0, 0), the point in the hand. SVG applies the last transform
        // first, so the item turns about its grip and is then moved to the hand.
        const std::string at = fmt::format("translate({} {})", F(hand.WristX()), F(HAND_Y));
        std::string shape;
        if (cut == "sword") {
            shape =
                Metal("M-12 34 L12 34 L10 380 L0 420 L-10 380 Z") + Metal("M-48 18 L48 18 L44 36 L-44 36 Z") +
                R"~(<path d="M-9 -34 L9 -34 L9 18 L-9 18 Z" fill="#5a3516" stroke="#17131f" stroke-width="4"/>)~" +
                Metal("M0 -56 C14 -56 14 -34 0 -34 C-14 -34 -14 -56 0 -56 Z");
            // Minus 12 degrees swings the blade, which points down, towards the viewer's right:
            // its tip at (0, 420) ends up 87 pixels right of the hand and 411 below it, at row
            // 1189 and so above the feet.
            shape = fmt::format(R"~(<g transform="{} rotate(-12)">{}</g>)~", at, shape);
        } else if (cut == "staff") {
            shape =
                Metal("M-10 -330 L10 -330 L12 420 L-12 420 Z") +
                R"~(<circle cx="0" cy="-350" r="30" fill="#f08a3c" stroke="#17131f" stroke-width="4"/><circle cx="-8" cy="-358" r="9" fill="#fff4c8" opacity="0.85"/>)~" +
                Metal("M-24 -326 Q0 -300 24 -326 L18 -306 Q0 -290 -18 -306 Z");
            shape = fmt::format(R"~(<g transform="{} rotate(6)">{}</g>)~", at, shape);
        } else if (cut == "shield") {
            shape =
                Metal(
                    "M0 -130 C34 -118 70 -114 100 -118 L100 -20 C100 50 56 96 0 124 C-56 96 -100 50 -100 -20 "
                    "L-100 -118 C-70 -114 -34 -118 0 -130 Z") +
                R"~(<path d="M0 -104 L0 100 M-80 -30 L80 -30" stroke="#5e3f16" stroke-width="14" stroke-linecap="round" opacity="0.85"/>)~";
            // The second translate acts first and sets the shield's own origin 18 pixels right of
            // the hand and 20 above it.
            shape = fmt::format(R"~(<g transform="{} translate(18 -20)">{}</g>)~", at, shape);
        } else {
            shape =
                Metal("M-60 -80 L60 -80 L60 80 L-60 80 Z") +
                R"~(<path d="M-48 -80 L-48 80" stroke="#17131f" stroke-width="4"/><path d="M-20 -20 L0 -48 L20 -20 L0 12 Z" fill="#ffe0a0" stroke="#17131f" stroke-width="3"/>)~";
            shape = fmt::format(R"~(<g transform="{} rotate(-8)">{}</g>)~", at, shape);
        }
        d.pieces["sprite"] = shape;
    } else {
        throw std::runtime_error(fmt::format("{}: no cut \"{}\"", where, cut));
    }
    return d;
}

/// Which layer of the doll each field of an equipment asset fills, as the dressing code writes them.
std::string LayerOf(const std::string& type, const std::string& field, bool toggle, const std::string& slot) {
    // These assets have the single field "sprite", so the slot has to tell the layer. For held
    // items a true toggle picks the Over layer, in front of hands and head; a slot other than Head
    // and MainHand counts as the off hand.
    if (type == "EquipmentToggleAsset") {
        if (slot == "Head") return "EquipHead";
        if (slot == "MainHand") return toggle ? "EquipMainHandOver" : "EquipMainHand";
        return toggle ? "EquipOffHandOver" : "EquipOffHand";
    }
    if (type == "EquipmentGeneralAsset") return slot == "Back" ? "EquipBack" : "EquipBody";
    static const std::map<std::string, std::string> layers = {{"leftShoulder", "EquipLeftArmUpper"},
                                                              {"rightShoulder", "EquipRightArmUpper"},
                                                              {"leftForearm", "EquipLeftArmLower"},
                                                              {"leftHand", "EquipLeftHand"},
                                                              {"rightForearm", "EquipRightArmLower"},
                                                              {"rightHand", "EquipRightHand"},
                                                              {"waist", "EquipWaist"},
                                                              {"leftLeg", "EquipLeftLegUpper"},
                                                              {"rightLeg", "EquipRightLegUpper"},
                                                              {"leftShin", "EquipLeftLegLower"},
                                                              {"leftFoot", "EquipLeftFoot"},
                                                              {"rightShin", "EquipRightLegLower"},
                                                              {"rightFoot", "EquipRightFoot"}};
    // Throws for a field without a row, so a new field in Cut needs one here, and its layer needs
    // an anchor in LayerAnchors.
    return layers.at(field);
}

/// Every layer of the doll from back to front, with the component field it serves.
struct Layer {
    const char* node;
    const char* equipmentField;  ///< the AvatarEquipment layer, or none for the doll's own art
};
// The order is the drawing order, for the previews as well as for the template, where EquipBack
// gets sortingOrder 0 and EquipOffHandOver 40. Skin layers come before the equipment that covers
// them, and moving a row changes what hides what in both places.
constexpr Layer LAYERS[] = {
    {"EquipBack", "back"},
    {"HairBack", nullptr},
    {"EquipMainHand", "mainHand"},
    {"EquipOffHand", "offHand"},
    {"RightLegUpper", nullptr},
    {"LeftLegUpper", nullptr},
    {"RightLegLower", nullptr},
    {"LeftLegLower", nullptr},
    {"RightFoot", nullptr},
    {"LeftFoot", nullptr},
    {"ClothesShorts", nullptr},
    {"EquipRightLegUpper", "rightLegUpper"},
    {"EquipLeftLegUpper", "leftLegUpper"},
    {"EquipRightLegLower", "rightLegLower"},
    {"EquipLeftLegLower", "leftLegLower"},
    {"EquipRightFoot", "rightFoot"},
    {"EquipLeftFoot", "leftFoot"},
    {"Neck", nullptr},
    {"Torso", nullptr},
    {"ClothesShirt", nullptr},
    {"EquipBody", "body"},
    {"EquipWaist", "waist"},
    {"RightArmUpper", nullptr},
    {"LeftArmUpper", nullptr},
    {"EquipRightArmUpper", "rightArmUpper"},
    {"EquipLeftArmUpper", "leftArmUpper"},
    {"RightArmLower", nullptr},
    {"LeftArmLower", nullptr},
    {"RightHand", nullptr},
    {"LeftHand", nullptr},
    {"EquipRightArmLower", "rightArmLower"},
    {"EquipLeftArmLower", "leftArmLower"},
    {"EquipRightHand", "rightHand"},
    {"EquipLeftHand", "leftHand"},
    {"HeadBase", nullptr},
    {"Face", nullptr},
    {"Eyes", nullptr},
    {"HairFront", nullptr},
    {"EquipHead", "head"},
    {"EquipMainHandOver", "mainHandOver"},
    {"EquipOffHandOver", "offHandOver"},
};

// Used twice: DollTemplate lists these nodes as bodySprites, and the previews give them the skin's
// tint. Face and Eyes are left out, so the face keeps its colours and the irises take the
// highlight tint.
const char* BODY_LAYERS[] = {"Torso",         "Neck",          "HeadBase",      "LeftArmUpper",
                             "LeftArmLower",  "LeftHand",      "RightArmUpper", "RightArmLower",
                             "RightHand",     "LeftLegUpper",  "LeftLegLower",  "LeftFoot",
                             "RightLegUpper", "RightLegLower", "RightFoot"};

/// A point of the canvas, in pixels from its top left.
struct Anchor {
    float x = 0, y = 0;
};

/// Where each layer that shows whole pictures is centred: the game draws those pictures about their
/// middle, so each layer's node stands at a fixed joint and every picture for it is centred there.
std::map<std::string, Anchor> LayerAnchors(const std::map<std::string, Piece>& body) {
    // The middle of the part's cut-out box, not the joint: the picture of a sleeve is then centred
    // on the arm's own piece.
    auto centre = [&](const char* part) {
        const Rect& at = body.at(part).at;
        return Anchor{static_cast<float>(at.x) + static_cast<float>(at.w) / 2,
                      static_cast<float>(at.y) + static_cast<float>(at.h) / 2};
    };
    // Head layers use the head's fixed centre rather than a box, as hair styles differ in outline.
    // Face, Eyes and the body parts have no entry: their sprites carry pivots and their nodes stay
    // at the origin.
    std::map<std::string, Anchor> anchors = {
        {"HairFront", {HEAD_X, HEAD_Y}},        {"HairBack", {HEAD_X, HEAD_Y}},
        {"EquipHead", {HEAD_X, HEAD_Y}},        {"EquipBack", centre("Torso")},
        {"EquipBody", centre("Torso")},         {"EquipWaist", {HEAD_X, HIP_Y}},
        {"EquipMainHand", centre("RightHand")}, {"EquipMainHandOver", centre("RightHand")},
        {"EquipOffHand", centre("LeftHand")},   {"EquipOffHandOver", centre("LeftHand")}};
    for (const char* part :
         {"LeftArmUpper", "LeftArmLower", "LeftHand", "RightArmUpper", "RightArmLower", "RightHand",
          "LeftLegUpper", "LeftLegLower", "LeftFoot", "RightLegUpper", "RightLegLower", "RightFoot"}) {
        // Gives EquipLeftHand the middle of LeftHand, and so on for each limb part.
        anchors["Equip" + std::string(part)] = centre(part);
    }
    return anchors;
}

/// A piece on a transparent picture whose middle is the anchor.
Image Centred(const Piece& piece, Anchor anchor) {
    const float left = anchor.x - static_cast<float>(piece.at.x);
    const float right = static_cast<float>(piece.at.x + piece.at.w) - anchor.x;
    const float up = anchor.y - static_cast<float>(piece.at.y);
    const float down = static_cast<float>(piece.at.y + piece.at.h) - anchor.y;
    // The larger distance is used on both sides, which keeps the anchor in the middle whatever the
    // piece's shape. With a piece at x 100, 50 wide, and the anchor at 110, the distances are 10
    // and 40, so the picture is 80 wide and the piece goes in at 30. The 1 rules out an empty
    // picture.
    const int halfW = static_cast<int>(std::ceil(std::max({left, right, 1.0f})));
    const int halfH = static_cast<int>(std::ceil(std::max({up, down, 1.0f})));
    Image centred(2 * halfW, 2 * halfH);
    centred.Composite(piece.image,
                      static_cast<int>(std::lround(static_cast<float>(piece.at.x) - anchor.x)) + halfW,
                      static_cast<int>(std::lround(static_cast<float>(piece.at.y) - anchor.y)) + halfH);
    return centred;
}

// Writes the doll's template: the appearance and equipment components, the region that text must
// keep clear of, and one node per layer. Components point to nodes as "#name", so the names in
// BODY_LAYERS and the ones fixed in the text here must be those of rows in LAYERS, from which the
// nodes are written.
std::string DollTemplate(const std::string& archive, const std::string& gender,
                         const std::map<std::string, std::string>& ownSprites,
                         const std::map<std::string, Anchor>& anchors) {
    std::string appearance = fmt::format(
        "    <AvatarAppearance hairAssets=\"{0}/hair\" headAssets=\"{0}/heads\" face=\"#Face\" "
        "hair=\"#HairFront\" "
        "hairBack=\"#HairBack\"\n        bodySprites=\"",
        archive);
    for (size_t i = 0; i < std::size(BODY_LAYERS); ++i)
        appearance += fmt::format("{}#{}", i ? " " : "", BODY_LAYERS[i]);
    // The Gender enumeration's member names: Male, Female, Neutral.
    std::string member = gender;
    // Works for a lower-case ASCII letter, which each gender in BUILDS starts with: "male" becomes
    // "Male".
    member[0] = static_cast<char>(member[0] - 'a' + 'A');
    appearance += fmt::format("\" highlightSprites=\"#Eyes\" gender=\"{}\"/>\n", member);
    std::string equipment = "    <AvatarEquipment";
    for (const Layer& layer : LAYERS) {
        if (layer.equipmentField != nullptr)
            equipment += fmt::format("\n        {}=\"#{}\"", layer.equipmentField, layer.node);
    }
    equipment += "\n        clothes=\"#ClothesShorts #ClothesShirt\"/>\n";
    // Where a dialogue's text must not go: the figure from its feet to above its hair, with room on
    // either side for its arms and what it holds.
    const float centre = (HEAD_X - ORIGIN_X) / DOLL_PIXELS_PER_UNIT;
    // The figure's middle is at (344.4 - 400) / 500 = -0.111 units, so the region runs from -0.711
    // to 0.489 and up to 2.450.
    const std::string region = fmt::format("    <TextUnsafeRegion min=\"{:.3f} 0\" max=\"{:.3f} {:.3f}\"/>\n",
                                           centre - BODY_HALF_WIDTH, centre + BODY_HALF_WIDTH, BODY_HEIGHT);
    std::string nodes;
    int order = 0;
    for (const Layer& layer : LAYERS) {
        const auto own = ownSprites.find(layer.node);
        // Layers for the face, hair and equipment get no sprite attribute, since ownSprites holds
        // the body, the clothes and the eyes.
        const std::string sprite = own == ownSprites.end() ? "" : fmt::format(" sprite=\"{}\"", own->second);
        // Layers of the doll's own sheets sit at its origin (their pivots place them); layers that show
        // whole pictures stand at their anchor.
        std::string position;
        if (const auto anchor = anchors.find(layer.node); anchor != anchors.end()) {
            // Canvas pixels become units from the feet with y turned upwards: the head's centre
            // gives -0.1111 and (1230 - 185.6) / 500 = 2.0889.
            position = fmt::format(" position=\"{:.4f} {:.4f} 0\"",
                                   (anchor->second.x - ORIGIN_X) / DOLL_PIXELS_PER_UNIT,
                                   (ORIGIN_Y - anchor->second.y) / DOLL_PIXELS_PER_UNIT);
        }
        nodes += fmt::format("    <Node name=\"{}\"{}><SpriteRenderer{} sortingOrder=\"{}\"/></Node>\n",
                             layer.node, position, sprite, order++);
    }
    return fmt::format("<Template>\n  <Node name=\"{}\">\n{}{}{}{}  </Node>\n</Template>\n", gender,
                       appearance, equipment, region, nodes);
}

// --- Previews for the contact sheet -------------------------------------------------------------------

struct Tint {
    float r, g, b;
};
constexpr Tint SKIN[] = {{255, 255, 255}, {246, 217, 217}, {255, 206, 180}, {255, 228, 180},
                         {255, 195, 170}, {225, 172, 150}, {195, 149, 130}, {165, 126, 110},
                         {135, 103, 90},  {105, 80, 70},   {75, 57, 50}};
// Runs parallel to SKIN: both have 11 rows and the same index picks the skin and its eye colour,
// so a row added to one needs its partner in the other. The first row is white, which leaves the
// art as drawn.
constexpr Tint HIGHLIGHT[] = {{255, 255, 255}, {214, 255, 255}, {153, 211, 231}, {153, 211, 231},
                              {156, 231, 231}, {112, 221, 221}, {88, 199, 199},  {72, 176, 191},
                              {42, 158, 174},  {47, 100, 137},  {43, 78, 118}};
constexpr Tint HAIR_COLOURS[] = {{255, 255, 255}, {223, 218, 154}, {180, 176, 111}, {141, 137, 74},
                                 {218, 163, 150}, {189, 120, 104}, {144, 87, 73},   {112, 46, 31},
                                 {240, 185, 134}, {178, 135, 95},  {137, 99, 65},   {84, 62, 42}};

void DrawTinted(Image& into, const Piece& piece, Tint tint) {
    // A copy, because the same piece is drawn again in other looks with other tints.
    Image layer = piece.image;
    for (int y = 0; y < layer.Height(); ++y) {
        for (int x = 0; x < layer.Width(); ++x) {
            Pixel& p = layer.At(x, y);
            // Multiplying keeps the shading: white takes the tint itself and greys a darker tone
            // of it. Alpha is left alone, and since a tint is at most 255 the colour cannot rise
            // above what premultiplied alpha allows.
            p = {p.r * tint.r / 255, p.g * tint.g / 255, p.b * tint.b / 255, p.a};
        }
    }
    into.Composite(layer, piece.at.x, piece.at.y);
}

struct Look {
    // Indices from 0 into SKIN (and HIGHLIGHT), FACES, HAIR_COLOURS and HAIRS, in this order,
    // while the sprites they pick are numbered from 1: head 1 shows Head2.
    int skin, head, hairColour, hair;
    // Roster ids of equipment. Each must also have an entry in dress.json, as the previews fetch
    // its pieces with at(), which throws otherwise.
    std::vector<std::string> outfit;
    std::string title;
};

}  // namespace

// Draws, for each body type, the doll's archive with its body, heads, hair and template, then an
// archive per item it can wear, and last the preview pictures. The order within a body type
// matters: anchors are taken from the drawn body, and previews reuse the pieces made for the
// archives, so they show the same art.
void DrawDolls(const WorldContext& context, WorldArt& world) {
    const boost::json::value dressDocument = JsonNode::ParseFile(context.art / "world" / "dress.json");
    const JsonNode dress(dressDocument, "dress.json");
    const std::vector<Look> looks = {
        {0, 0, 0, 0, {}, "plain"},
        {3,
         1,
         7,
         2,
         {"traveller_breeches", "mudwalker_boots", "tanned_gloves", "boarhide_mantle", "gnomish_goggles",
          "ashwood_staff"},
         "wayfarer"},
        {8,
         2,
         11,
         5,
         {"ringmail_vest", "traveller_breeches", "mudwalker_boots", "tanned_gloves", "wanderers_hood",
          "ember_blade", "oak_buckler", "grey_cloak"},
         "ringmail"},
        {6, 4, 3, 7, {"ringmail_vest", "mudwalker_boots", "grey_cloak", "ember_blade"}, "cloaked"},
    };

    // Each body type is drawn on its own thread into its own part, joined in order.
    std::array<WorldArt, BUILDS.size()> parts;
    RunInParallel(BUILDS.size(), [&](size_t index) {
        const Build& build = BUILDS[index];
        // Hides the outer `world` so that the code below adds to this job's own part; writing to
        // the shared one from several threads would be a data race.
        WorldArt& world = parts[index];
        const std::string gender = build.gender;
        const std::string archiveName = "avatar_" + gender;
        Archive archive(archiveName);
        std::map<std::string, Piece> own;
        for (const auto& [name, svg] : BodyParts(build))
            own.emplace(name, Draw(Document(svg), archiveName + "/" + name));
        for (const auto& [name, svg] : Clothes(build))
            own.emplace(name, Draw(Document(svg), archiveName + "/" + name));
        own.emplace("Eyes", Draw(Document(AtHead(IRISES)), archiveName + "/Eyes"));
        std::vector<SheetSprite> bodySprites;
        std::map<std::string, std::string> ownRefs;
        // A std::map goes through the names in sorted order, so the sprites reach the sheet in the
        // same order on each run.
        for (const auto& [name, piece] : own) {
            bodySprites.push_back(AsSprite(name, piece));
            ownRefs[name] = SpriteRef(archiveName, "body", name);
        }
        archive.AddSheet("body", bodySprites, DOLL_PIXELS_PER_UNIT);
        // Needs the finished body, since several anchors are the middles of its pieces.
        const std::map<std::string, Anchor> anchors = LayerAnchors(own);

        std::vector<Piece> faces;
        std::vector<SheetSprite> headSprites;
        for (size_t i = 0; i < FACES.size(); ++i) {
            const std::string name = fmt::format("Head{}", i + 1);
            // Kept at the same index as in FACES, because the previews pick a face by `look.head`.
            faces.push_back(Draw(Document(AtHead(FACES[i])), archiveName + "/" + name));
            headSprites.push_back(AsSprite(name, faces.back()));
        }
        archive.AddSheet("heads", headSprites, DOLL_PIXELS_PER_UNIT);

        std::vector<std::pair<Piece, Piece>> hairs;
        std::string lookup;
        for (size_t i = 0; i < HAIRS.size(); ++i) {
            const std::string name = fmt::format("Hair{}", i + 1);
            hairs.emplace_back(
                Draw(Document(HairShape(HAIRS[i].first, true)), archiveName + "/" + name + "_front"),
                Draw(Document(HairShape(HAIRS[i].second, false)), archiveName + "/" + name + "_back"));
            for (const Piece* piece : {&hairs.back().first, &hairs.back().second}) {
                const Rect& at = piece->at;
                // Allows columns 181.3 to 507.6 and rows 22.4 to 348.7. The 2 pixels of slack take
                // in the clear border that Draw adds.
                if (at.x < HEAD_X - HEAD_BOX / 2 - 2 || at.x + at.w > HEAD_X + HEAD_BOX / 2 + 2 ||
                    at.y < HEAD_Y - HEAD_BOX / 2 - 2 || at.y + at.h > HEAD_Y + HEAD_BOX / 2 + 2) {
                    throw std::runtime_error(
                        fmt::format("{}/{}: the hair leaves the headshot's view", archiveName, name));
                }
            }
            archive.AddPicture(name + "_front", Centred(hairs.back().first, anchors.at("HairFront")));
            archive.AddPicture(name + "_back", Centred(hairs.back().second, anchors.at("HairBack")));
            lookup += fmt::format(
                "  <Hair assetID=\"{0}\"><Sprite location=\"Front\" icon=\"{0}_front.png\"/>"
                "<Sprite location=\"Back\" icon=\"{0}_back.png\"/></Hair>\n",
                name);
        }
        archive.AddDataAsset("hair", fmt::format("<HairAsset pixelsPerUnit=\"{}\">\n{}</HairAsset>\n",
                                                 DOLL_PIXELS_PER_UNIT, lookup));
        archive.AddText(gender + ".xml", DollTemplate(archiveName, gender, ownRefs, anchors));
        world.archives.push_back(std::move(archive));

        // Equipment of this body type, one archive per drawn item.
        std::map<std::string, std::map<std::string, Piece>> worn;  // by item, then by layer
        for (const RosterEntry& item : context.roster.Family("equipment")) {
            // Items without an entry in dress.json are passed over and get no archive.
            if (!dress.Has(item.id)) continue;
            const JsonNode cut = dress[item.id];
            const std::string slot = item.Field("slot");
            // For headgear the toggle says whether hair stays visible, read from the roster; for
            // all other slots it is true, which makes LayerOf put held items in the Over layers.
            const bool toggle = slot == "Head" ? item.Field("showsHair") == "true" : true;
            const Gradient& fill = context.palette.GradientNamed(cut["gradient"].String(), cut.Where());
            const Dressed dressed = Cut(cut["cut"].String(), build, toggle, cut.Where());
            const std::string name = fmt::format("equipment_{}_{}", item.id, gender);
            Archive piece(name);
            std::string fields;
            for (const auto& [field, svg] : dressed.pieces) {
                Piece drawn = Draw(Document(svg, &fill), name + "/" + field);
                const std::string layer = LayerOf(dressed.type, field, toggle, slot);
                // Centred on the anchor of the layer it will be shown in. This must come before
                // the piece is moved into `worn` below.
                piece.AddPicture(field, Centred(drawn, anchors.at(layer)));
                fields += fmt::format(" {0}=\"{0}.png\"", field);
                worn[item.id].emplace(layer, std::move(drawn));
            }
            if (dressed.toggle) fields += fmt::format(" toggle=\"{}\"", *dressed.toggle ? "true" : "false");
            piece.AddDataAsset(item.id, fmt::format("<{} pixelsPerUnit=\"{}\"{}/>\n", dressed.type,
                                                    DOLL_PIXELS_PER_UNIT, fields));
            world.archives.push_back(std::move(piece));
        }

        // Previews: each look dressed and tinted as the game will, and its headshot as the camera sees it.
        // Each body type shows the looks with other faces, hair and colours, so that the sheet shows many.
        const int turn = static_cast<int>(index);
        // A copy, so the shifts below do not touch the list that all the threads read.
        for (Look look : looks) {
            // The remainder keeps each index within its table. For the neutral body (turn 2) the
            // wayfarer's skin 3, head 1, hair 2 and hair colour 7 become 9, 3, 8 and 5.
            look.skin = (look.skin + 3 * turn) % static_cast<int>(std::size(SKIN));
            look.head = (look.head + turn) % static_cast<int>(FACES.size());
            look.hair = (look.hair + 3 * turn) % static_cast<int>(HAIRS.size());
            look.hairColour = (look.hairColour + 5 * turn) % static_cast<int>(std::size(HAIR_COLOURS));
            Image doll(CANVAS_W, CANVAS_H);
            std::map<std::string, const Piece*> layers;
            // The layers point into `own`, `faces`, `hairs` and `worn`, which are complete by now
            // and outlive the loop; adding to the vectors here could leave the pointers dangling.
            for (const auto& [name, piece] : own) layers[name] = &piece;
            layers["Face"] = &faces[look.head];
            layers["HairFront"] = &hairs[look.hair].first;
            layers["HairBack"] = &hairs[look.hair].second;
            bool hairShown = true;
            bool legs = false;
            for (const std::string& item : look.outfit) {
                // A later item that fills the same layer replaces the earlier one.
                for (const auto& [layer, piece] : worn.at(item)) layers[layer] = &piece;
                if (worn.at(item).contains("EquipWaist")) legs = true;
                if (item == "wanderers_hood") hairShown = false;
            }
            // Done after the whole outfit has been gone through, so that it does not matter where
            // the leg item stands in the list.
            if (legs) layers.erase("ClothesShorts"), layers.erase("ClothesShirt");
            if (!hairShown) layers.erase("HairFront"), layers.erase("HairBack");
            for (const Layer& layer : LAYERS) {
                const auto found = layers.find(layer.node);
                if (found == layers.end()) continue;
                const std::string node = layer.node;
                const bool body =
                    std::find(std::begin(BODY_LAYERS), std::end(BODY_LAYERS), node) != std::end(BODY_LAYERS);
                // Anything but skin, irises and hair is multiplied by white and so stays as drawn;
                // the face's brows and mouth are among them.
                const Tint tint = body                       ? SKIN[look.skin]
                                  : node == "Eyes"           ? HIGHLIGHT[look.skin]
                                  : node.starts_with("Hair") ? HAIR_COLOURS[look.hairColour]
                                                             : Tint{255, 255, 255};
                DrawTinted(doll, *found->second, tint);
            }
            // The casts cut to whole pixels: a square of 322 from (183, 24), which then goes into
            // a picture of 256.
            const Rect shot{static_cast<int>(HEAD_X - HEAD_BOX / 2), static_cast<int>(HEAD_Y - HEAD_BOX / 2),
                            static_cast<int>(HEAD_BOX), static_cast<int>(HEAD_BOX)};
            Image headshot = Image(256, 256, {0, 0, 0, 1});
            headshot.DrawStretched(doll, shot, {0, 0, 256, 256});
            // Takes columns 60 to 739 of the 800, at full height.
            world.dolls.emplace_back(fmt::format("{} {}", gender, look.title),
                                     doll.Cropped({60, 0, 680, CANVAS_H}));
            world.dolls.emplace_back(fmt::format("{} {} headshot", gender, look.title), std::move(headshot));
        }
    });
    // Appended after all the threads are done and in the order of BUILDS, so the result is the
    // same whichever finished first.
    for (WorldArt& part : parts) {
        std::move(part.archives.begin(), part.archives.end(), std::back_inserter(world.archives));
        std::move(part.dolls.begin(), part.dolls.end(), std::back_inserter(world.dolls));
    }
}

}  // namespace corvel::pack
