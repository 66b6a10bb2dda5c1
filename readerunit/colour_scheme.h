// The colour scheme the screens of the updater and the reader take their
// colours from: nine attribute bytes, seven presets, the monochrome rule.
#pragma once
#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"

namespace readerunit {

using ColourScheme = std::array<console::Attr, 9>;

enum class ColourPreset { Mono, LightGray, Blue, Cyan, Green, Magenta, Red };

const ColourScheme& PresetColours(ColourPreset preset);
// The preset named (LIGHTGRAY, BLUE, CYAN, RED, GREEN, MAGENTA); none otherwise.
std::optional<ColourPreset> PresetNamed(std::string_view name);
// The preset's name as recognised from scheme colour 0 alone; empty for mono.
std::string PresetName(const ColourScheme& scheme);
// On a monochrome display the mono preset replaces the one asked for.
void ApplyColourScheme(ColourScheme& scheme, const console::Console& con, ColourPreset preset);

}  // namespace readerunit
