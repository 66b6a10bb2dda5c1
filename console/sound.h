// The speaker: tones, delays and the named sounds. On a terminal each named
// sound rings the bell once and takes its time; without one nothing waits.
#pragma once
#include "console/console.h"

namespace console {

constexpr unsigned kTimerClockHz = 1193181;

void Tone(Console& con, int hz, int ms);
void Delay(Console& con, int ms);
void Silence(Console& con);

void Click(Console& con);  // 800 Hz, 75 ms
void Tick(Console& con);   // 660 Hz, 50 ms
void Alert(Console& con);  // 150 Hz then 400 Hz, 100 ms each, when sound is on
void Sweep(Console& con);  // 1001 Hz rising to 1150 Hz, without pauses
void Buzz(Console& con);   // 220 Hz, 200 ms

}  // namespace console
