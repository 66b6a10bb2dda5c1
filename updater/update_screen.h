// The updater's screens: the main window with its introduction, the
// directory line, and the progress window with the member line and bar.
#pragma once
#include <string>

#include "updater/update_context.h"

namespace updater {

constexpr unsigned char kBackgroundChar = 177;

// Character 177 over the whole screen.
void FillBackground(UpdateContext& ctx);
// The double panel window, its title and the ten lines.
void DrawMainScreen(UpdateContext& ctx);
// "VESK Path : " and the directory, centred over the window's width.
void DrawDirectoryLine(UpdateContext& ctx, const std::string& directory);
void OpenProgressWindow(UpdateContext& ctx, const std::string& workPacket);
// The counter, packet name and subject of the member being visited, the
// time, and the bar at `counter` of `total`.
void ShowMemberProgress(UpdateContext& ctx, int counter, int total, const std::string& packetName,
                        const std::string& subject);
// Tells of a payload member that is not merged, on the run's line output.
void ShowSkippedMember(UpdateContext& ctx, const std::string& text);

}  // namespace updater
