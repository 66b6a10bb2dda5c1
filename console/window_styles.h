// The named numbers of a window's looks, as window records keep them: frame
// styles, shadows, opening and closing effects, panel kinds and title places.
#pragma once

namespace console {

// Frame styles, entries of the frame table (0: no frame). Styles 2, 3 and
// 12 draw the same single line; 11 also marks a panel window's outer box.
constexpr int kFrameNone = 0;
constexpr int kFrameBlank = 1;
constexpr int kFrameSingle2 = 2;
constexpr int kFrameSingle = 3;
constexpr int kFrameDouble = 4;
constexpr int kFrameDoubleHorizontal = 5;  // double top and bottom, single sides
constexpr int kFrameSolid = 6;
constexpr int kFrameDoubleTee = 7;         // double corners, a tee along the top
constexpr int kFrameLightShade = 8;
constexpr int kFrameMediumShade = 9;
constexpr int kFrameDarkShade = 10;
constexpr int kFramePanelOuter = 11;
constexpr int kFrameSingle12 = 12;

// Shadows: to the right (and one row below) or to the left; "tint" keeps the
// characters and only darkens them. Any other value is no shadow.
constexpr int kShadowNone = 11;
constexpr int kShadowTintRight = 12;
constexpr int kShadowTintLeft = 13;
constexpr int kShadowLightRight = 14;   // light shade characters
constexpr int kShadowLightLeft = 15;
constexpr int kShadowMediumRight = 16;  // medium shade characters
constexpr int kShadowMediumLeft = 17;
constexpr int kShadowBlockLeft = 18;    // half and full blocks in black
constexpr int kShadowBlockRight = 19;

// Effects on opening and closing.
constexpr int kEffectExplode = 20;  // grows from the centre; closing shrinks back
constexpr int kEffectNone = 21;
constexpr int kEffectCloseFromMiddle = 22;
constexpr int kEffectSlideRight = 23;
constexpr int kEffectSlideLeft = 24;
constexpr int kEffectSlideUp = 25;
constexpr int kEffectSlideDown = 26;

// Panel kinds: which edges show light.
constexpr int kPanelFlat = 0;
constexpr int kPanelRaised = 7;
constexpr int kPanelSunken = 8;

// Window titles: the edge (any other value is the top) and the alignment
// (any other value is centred).
constexpr int kTitleTopEdge = 0;
constexpr int kTitleBottomEdge = 5;
constexpr int kTitleLeft = 7, kTitleRight = 8, kTitleCentred = 0;

}  // namespace console
