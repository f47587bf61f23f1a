#pragma once

namespace fenomen {

class HeadlessDriver;

// Sets a headless run's clock to the real local date and time. A run on the
// player's own save (--data-dir, or the headless game) must date what it
// stores truly: the reminder a day ahead, the quit time the fan's gift reads.
void StartClockAtRealTime(HeadlessDriver& driver);

}  // namespace fenomen
