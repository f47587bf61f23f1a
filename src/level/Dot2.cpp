/*
 * Moves a hand back to its noted place and bounces it whenever it is enabled. ComeBack and
 * TakePosition run on separate timers, and the position must be noted first; moveleft holds the
 * bounce tween so that disabling the hand or StopTween can end it.
 */
#include "level/Dot2.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Tweens.h"
#include "platform/core/ViewObject.h"

namespace fenomen {

void Dot2::Awake() {
  instance = Ref<Dot2>(*this);
}

void Dot2::Start() {
  Invoke("TakePosition", kTakePositionSeconds);
}

void Dot2::TakePosition() {
  startPos = GetObject().localPosition;
  positionTaken_ = true;
}

void Dot2::OnEnable() {
  StartRoutine(ComeBack());
}

Routine Dot2::ComeBack() {
  // TakePosition fires 0.55 s after Start, just ahead of this 0.6 s wait, so the first move back
  // already has a startPos.
  co_await Seconds(0.6);
  GetEngine().GetTweens().MoveLocal(GetObject(), startPos, 0.1f);
  co_await Seconds(0.2);
  Invoke("UpDown", 0.7f);
}

void Dot2::OnDisable() {
  // Before it noted its place there is nowhere to go back to.
  if (positionTaken_) GetObject().localPosition = startPos;
  GetLog().Info("Disabled");
  moveleft.Kill();
}

void Dot2::StopTween() {
  moveleft.Kill();
}

void Dot2::AnimStates() {
  const TweenHandle tween = Play(GetEngine().GetTweens(), GetObject());
  if (anim == Anim::UpDown) moveleft = tween;
}

void Dot2::UpDown() {
  moveleft.Kill();
  const Anim kind = anim;
  // Play picks the motion from anim, so the field is switched for the call and then restored.
  anim = Anim::UpDown;
  moveleft = Play(GetEngine().GetTweens(), GetObject());
  anim = kind;
}

void Dot2::Bind(Registry& registry) {
  registry.AddStaticReset([] { instance = Ref<Dot2>(); });
  auto type = registry.Add<Dot2>("Dot2");
  PointerMotion::BindFields(type);
  type.Op("TakePosition", &Dot2::TakePosition)
      .Op("StopTween", &Dot2::StopTween)
      .Op("AnimStates", &Dot2::AnimStates)
      .Op("UpDown", &Dot2::UpDown);
}

}  // namespace fenomen
