#pragma once

#include <array>
#include <optional>
#include <string>

namespace fenomen::wardrobe {

// The outfit progress's rules, apart from its scene.

// Which of the seven slots are won ("clothes0" … "clothes6" are 1).
using SlotsWon = std::array<bool, 7>;

// The slot shown when the outfit progress starts: the stored "WhichClothe"
// while that slot is not won yet, slot 0 when nothing is stored and it is not
// won; none otherwise (a won slot is never offered again).
std::optional<int> StartSlot(std::optional<int> whichClothe, const SlotsWon& won);
// The slot after `number`: the first not won, from number + 1 up to 6, then
// from 0 (that search may come back to `number`); none when every slot is
// won.
std::optional<int> NextSlot(int number, const SlotsWon& won);

// A slot's showing grows its progress one step a frame up to
// fillRate × counter; progress and target are 32-bit floats, so a first
// showing (15 %) takes 16 steps of 0.01.
inline constexpr float kProgressStep = 0.01f;
float ProgressTarget(float fillRate, int counter);
// What the slot's text says at `progress`: "%" and the rounded percentage,
// "%100" once past full.
std::string ProgressText(float progress);

}  // namespace fenomen::wardrobe
