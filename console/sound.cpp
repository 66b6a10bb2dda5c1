// Tones drive the modelled tone generator; the terminal hears one bell per sound.
#include "console/sound.h"

namespace console {

void Delay(Console& con, int ms) {
  con.speaker.delayedMs += ms;
  con.Pause(ms);
}

void Silence(Console& con) { con.speaker.speakerOn = false; }

namespace {

void Sound(Console& con, int hz) {
  con.speaker.toneDivisor = kTimerClockHz / unsigned(hz);
  con.speaker.speakerOn = true;
}

}  // namespace

void Tone(Console& con, int hz, int ms) {
  if (hz > 18) Sound(con, hz);
  Delay(con, ms);
  Silence(con);
}

void Click(Console& con) {
  con.Bell();
  Tone(con, 800, 75);
}

void Tick(Console& con) {
  con.Bell();
  Tone(con, 660, 50);
}

void Alert(Console& con) {
  if (!con.settings.soundOn) return;
  con.Bell();
  Tone(con, 150, 100);
  Tone(con, 400, 100);
}

void Sweep(Console& con) {
  con.Bell();
  // The steps follow each other without waiting: a short chirp.
  for (int hz = 1001; hz <= 1150; ++hz) Sound(con, hz);
  Silence(con);
}

void Buzz(Console& con) {
  con.Bell();
  Tone(con, 220, 200);
}

}  // namespace console
