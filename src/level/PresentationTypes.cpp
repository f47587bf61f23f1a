/*
 * Gathers the Bind calls of the small level behaviours, so that one call with a Registry makes
 * them all known to it. Each class keeps its own names, fields and ops in its Bind, and this list
 * only decides which classes take part.
 */
#include "level/PresentationTypes.h"

#include "level/ButtonShrink.h"
#include "level/CloseSomething.h"
#include "level/DebugTest.h"
#include "level/Disabler.h"
#include "level/DismissEvent.h"
#include "level/Dot2.h"
#include "level/DotAnimation.h"
#include "level/FadeAndGo.h"
#include "level/GameEvents.h"
#include "level/InfoPanel.h"
#include "level/LgChanger.h"
#include "level/OpenForText.h"
#include "level/OpenLater.h"
#include "level/OpenOnce.h"
#include "level/RatioOptimizer.h"
#include "level/RestartButton.h"
#include "level/Rotator.h"
#include "level/TextThrow.h"
#include "level/TextThrowPure.h"
#include "level/TextUp.h"
#include "level/WorkOnce.h"
#include "platform/core/Registry.h"

namespace fenomen {

// A behaviour added to this group needs its header above and its Bind call here, since nothing in
// this function finds classes by itself.
void RegisterPresentationTypes(Registry& registry) {
  GameEvents::Bind(registry);
  RestartButton::Bind(registry);
  DismissEvent::Bind(registry);
  // Besides the type, this adds a static reset that empties TextThrow::instance.
  TextThrow::Bind(registry);
  TextThrowPure::Bind(registry);
  TextUp::Bind(registry);
  Dot2::Bind(registry);
  DotAnimation::Bind(registry);
  RatioOptimizer::Bind(registry);
  FadeAndGo::Bind(registry);
  OpenLater::Bind(registry);
  OpenOnce::Bind(registry);
  WorkOnce::Bind(registry);
  Disabler::Bind(registry);
  CloseSomething::Bind(registry);
  OpenForText::Bind(registry);
  ButtonShrink::Bind(registry);
  Rotator::Bind(registry);
  InfoPanel::Bind(registry);
  LgChanger::Bind(registry);
  DebugTest::Bind(registry);
}

}  // namespace fenomen
