// The seven colour presets and their names.
#include "readerunit/colour_scheme.h"

#include <algorithm>

#include "console/attributes.h"

namespace readerunit {
namespace {

struct Preset {
  ColourPreset preset;
  std::string_view name;  // empty: never named
  ColourScheme colours;
};

constexpr std::array<Preset, 7> kPresets = {{
    {ColourPreset::Mono, "", {0x70, 0x7F, 0x70, 0x7F, 0x7E, 0x0F, 0x7F, 0x7E, 0x7F}},
    {ColourPreset::LightGray, "LIGHTGRAY", {0x78, 0x78, 0x70, 0x7F, 0x7E, 0x2F, 0x3F, 0x38, 0x3F}},
    {ColourPreset::Blue, "BLUE", {0x1F, 0x1F, 0x13, 0x1F, 0x1E, 0x7F, 0x78, 0x38, 0x3F}},
    {ColourPreset::Cyan, "CYAN", {0x3F, 0x3F, 0x31, 0x3F, 0x3E, 0x7F, 0x78, 0x38, 0x3F}},
    {ColourPreset::Green, "GREEN", {0x2F, 0x2F, 0x20, 0x2F, 0x2E, 0x7F, 0x78, 0x28, 0x2F}},
    {ColourPreset::Magenta, "MAGENTA", {0x5F, 0x5F, 0x50, 0x5F, 0x5E, 0x7F, 0x78, 0x38, 0x3F}},
    {ColourPreset::Red, "RED", {0x4F, 0x4F, 0x47, 0x4F, 0x4E, 0x7F, 0x78, 0x38, 0x3F}},
}};

}  // namespace

const ColourScheme& PresetColours(ColourPreset preset) {
  return std::find_if(kPresets.begin(), kPresets.end(),
                      [&](const Preset& p) { return p.preset == preset; })
      ->colours;
}

std::optional<ColourPreset> PresetNamed(std::string_view name) {
  for (const Preset& p : kPresets)
    if (!p.name.empty() && p.name == name) return p.preset;
  return std::nullopt;
}

// The body colour tells the presets apart, except mono, which shares it
// with none of them but is written without a name.
std::string PresetName(const ColourScheme& scheme) {
  for (const Preset& p : kPresets)
    if (!p.name.empty() && p.colours[role::kBody] == scheme[role::kBody]) return std::string(p.name);
  return "";
}

void ApplyColourScheme(ColourScheme& scheme, const console::Console& con, ColourPreset preset) {
  scheme = PresetColours(console::IsMonochrome(con) ? ColourPreset::Mono : preset);
}

}  // namespace readerunit
