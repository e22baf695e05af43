#pragma once
#include <cstdint>

namespace ruvezuv {

// A colour as 0xRRGGBB, or one of the system colours (high bit set) that the view resolves
// from its palette.
using Colour = std::uint32_t;

inline constexpr Colour rgb(unsigned r, unsigned g, unsigned b) {
    return (r << 16) | (g << 8) | b;
}

inline constexpr Colour kSystemColourFlag = 0x80000000u;
inline constexpr Colour kButtonFace = kSystemColourFlag | 0x0F;        // the palette's button colour
inline constexpr Colour kWindowBackground = kSystemColourFlag | 0x05;  // the palette's base (cell) colour

inline constexpr Colour kWhite = rgb(255, 255, 255);
// The button the user should press next.
inline constexpr Colour kPressNext = rgb(128, 255, 128);

inline constexpr bool isSystemColour(Colour c) {
    return (c & kSystemColourFlag) != 0;
}

}  // namespace ruvezuv
