/*
 * Passes each call straight on to the ProgressManager in its static instance; a null one makes it
 * a no-op.
 */
#include "progression/GiftBars.h"

#include "progression/ProgressManager.h"

namespace fenomen::giftBars {

void CloseBars(Engine& /*engine*/) {
  if (ProgressManager* bars = ProgressManager::instance.Get()) bars->CloseBars();
}

void OpenBar(Engine& /*engine*/) {
  if (ProgressManager* bars = ProgressManager::instance.Get()) bars->OpenBar();
}

}  // namespace fenomen::giftBars
