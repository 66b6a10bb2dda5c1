// The colour scheme the screens of the updater and the reader take their
// colours from: nine attribute bytes, seven presets, the monochrome rule.
#pragma once
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"

namespace readerunit {

using ColourScheme = std::array<console::Attr, 9>;

// The scheme's entries by what the screens use them for.
namespace role {
constexpr size_t kBody = 0;       // window bodies and normal text
constexpr size_t kNotice = 1;     // a notice's frame
constexpr size_t kHighlight = 2;  // highlighted text and the progress bar
constexpr size_t kTitle = 3;      // window titles
constexpr size_t kValue = 4;      // highlighted values, key names and a notice's text
constexpr size_t kBar = 5;        // the highlighted row of a list
constexpr size_t kEntry = 6;      // an entry field
constexpr size_t kListFrame = 7;  // a list's frame, heading and hints, and the updater's messages
constexpr size_t kListRows = 8;   // a list's rows
}  // namespace role

enum class ColourPreset { Mono, LightGray, Blue, Cyan, Green, Magenta, Red };

const ColourScheme& PresetColours(ColourPreset preset);
// The preset named (LIGHTGRAY, BLUE, CYAN, RED, GREEN, MAGENTA); none otherwise.
std::optional<ColourPreset> PresetNamed(std::string_view name);
// The preset's name as recognised from the body colour alone; empty for mono.
std::string PresetName(const ColourScheme& scheme);
// On a monochrome display the mono preset replaces the one asked for.
void ApplyColourScheme(ColourScheme& scheme, const console::Console& con, ColourPreset preset);

}  // namespace readerunit
