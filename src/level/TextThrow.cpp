#include "level/TextThrow.h"

#include "ads/RewardedRequest.h"
#include "analytics/GameEvents.h"
#include "level/CustomUI.h"
#include "platform/core/Engine.h"
#include "platform/core/Image.h"
#include "platform/core/Log.h"
#include "platform/core/Registry.h"
#include "platform/core/Text.h"
#include "platform/core/Tweens.h"
#include "platform/core/ViewObject.h"
#include "platform/services/PlatformServices.h"
#include "platform/services/ProductAnalytics.h"

namespace fenomen {

namespace {

// A text or a picture: the widget whose colour fades.
Color ColorOf(const ViewObject& object) {
  if (const Text* text = object.Get<Text>()) return text->color;
  if (const Image* image = object.Get<Image>()) return image->color;
  return {};
}

void SetColorOf(ViewObject& object, const Color& color) {
  if (Text* text = object.Get<Text>()) text->color = color;
  if (Image* image = object.Get<Image>()) image->color = color;
}

void FadeOut(Tweens& tweens, ViewObject& object, float seconds) {
  Color clear = ColorOf(object);
  clear.a = 0;
  if (Text* text = object.Get<Text>()) TweenColor(tweens, *text, clear, seconds);
  if (Image* image = object.Get<Image>()) TweenColor(tweens, *image, clear, seconds);
}

}  // namespace

void TextThrow::Awake() {
  instance = Ref<TextThrow>(*this);
  sceneIndex = GetEngine().ActiveSceneIndex();
}

void TextThrow::Start() {
  Engine& engine = GetEngine();
  texts.clear();
  for (ViewObject* text : engine.FindAllWithTag("Text"))
    texts.emplace_back(*text);
  if (ViewObject* header = engine.FindWithTag("Header")) headerObj = Ref<ViewObject>(*header);
  if (ViewObject* button = engine.FindWithTag("Trend")) trendsButton = Ref<ViewObject>(*button);
  ready_ = static_cast<int>(texts.size()) == kTexts && static_cast<int>(shadows.size()) == kTexts &&
           headerObj && trendsButton;
  for (const auto& shadow : shadows)
    ready_ = ready_ && shadow;
  if (!ready_) {
    GetLog().Error(
        "TextThrow: {} needs three texts tagged Text, three shadows, a Header and a "
        "Trend; found {} texts and {} shadows",
        GetObject().Path(), texts.size(), shadows.size());
    return;
  }
  for (int i = 0; i < kTexts; ++i) {
    colors_.push_back(ColorOf(*texts[i]));
    colors_.push_back(ColorOf(*shadows[i]));
  }
  headerObj->localPosition = {static_cast<float>(headerX), static_cast<float>(locationY)};
  PutTextsBack();
  StartTrends();
}

void TextThrow::PutTextsBack() {
  const Vec2 at{static_cast<float>(locationX), static_cast<float>(locationY)};
  for (int i = 0; i < kTexts; ++i) {
    texts[i]->localPosition = at;
    shadows[i]->localPosition = at;
    SetColorOf(*texts[i], colors_[2 * i]);
    SetColorOf(*shadows[i], colors_[2 * i + 1]);
  }
}

void TextThrow::StartTrends() {
  if (!ready_ || CustomUI::isCustom) return;
  // One throw at a time: a second would fight the first over the same texts.
  StopRoutine(throw_);
  throw_ = StartRoutine(Throw());
}

void TextThrow::LookTrends() {
  if (trendsButton) {
    GetEngine().GetTweens().MoveLocalX(*trendsButton, buttonAwayX, 0.5f).SetEase(Ease::InBounce);
  }
  isGo = false;
  StartTrends();
}

void TextThrow::WatchAds() {
  GetEngine().Services().GetProductAnalytics().Progression(
      ProgressionStatus::Start, "Trends",
      LevelEventName(GetEngine().ActiveSceneIndex(), "Trends_Clicked"));
  if (!RequestRewardedVideo(kPlacement)) GetLog().Warning("TextThrow: no ad controller on stage");
}

bool TextThrow::AllThere() const {
  bool there = headerObj && trendsButton;
  for (int i = 0; i < kTexts; ++i)
    there = there && texts[i] && shadows[i];
  return there;
}

Routine TextThrow::Throw() {
  Tweens& tweens = GetEngine().GetTweens();
  for (TweenHandle& pulse : pulse_)
    pulse.Kill();
  pulse_.clear();
  co_await Seconds(firstWait);
  if (!AllThere()) co_return;
  tweens.MoveLocalY(*headerObj, static_cast<float>(firstYLocation + 20), throwSpeedTime);
  for (int i = 0; i < kTexts; ++i) {
    if (!AllThere()) co_return;
    tweens.MoveLocalY(*texts[i], static_cast<float>(firstYLocation), throwSpeedTime);
    tweens.MoveLocalY(*shadows[i], static_cast<float>(firstYLocation), throwSpeedTime);
    firstYLocation -= firstYLocationDecreseRate;
    co_await Seconds(timeBetweenTrow);
  }
  co_await Seconds(betweenGo);
  if (!AllThere()) co_return;
  if (isGo) {
    // The shadows go with their texts, or they would stay on screen alone.
    for (int i = 0; i < kTexts; ++i) {
      if (!AllThere()) co_return;
      FadeOut(tweens, *texts[i], 0.3f);
      FadeOut(tweens, *shadows[i], 0.3f);
      co_await Seconds(timeBetweenTrow);
    }
    if (!AllThere()) co_return;
    PutTextsBack();
    firstYLocation = resetfirstYLocation;
    co_await Seconds(1);
    if (!AllThere()) co_return;
    tweens.MoveLocalX(*trendsButton, buttonBackX, 0.5f).SetEase(Ease::OutBounce);
    co_await Seconds(0.5);
  } else {
    co_await Seconds(0.5);
  }
  if (!AllThere()) co_return;
  if (GetEngine().ActiveSceneIndex() <= kPulseUpToScene) {
    pulse_.push_back(tweens.Scale(*texts[0], pulseTextScale, 0.7f).SetLoops(-1, LoopType::Yoyo));
    pulse_.push_back(
        tweens.Scale(*shadows[0], pulseShadowScale, 0.7f).SetLoops(-1, LoopType::Yoyo));
  }
}

void TextThrow::Bind(Registry& registry) {
  registry.AddStaticReset([] { instance = Ref<TextThrow>(); });
  registry.Add<TextThrow>("TextThrow")
      .Field("shadows", &TextThrow::shadows)
      .Field("locationX", &TextThrow::locationX)
      .Field("locationY", &TextThrow::locationY)
      .Field("headerX", &TextThrow::headerX)
      .Field("firstYLocation", &TextThrow::firstYLocation)
      .Field("resetfirstYLocation", &TextThrow::resetfirstYLocation)
      .Field("firstYLocationDecreseRate", &TextThrow::firstYLocationDecreseRate)
      .Field("timeBetweenTrow", &TextThrow::timeBetweenTrow)
      .Field("throwSpeedTime", &TextThrow::throwSpeedTime)
      .Field("firstWait", &TextThrow::firstWait)
      .Field("betweenGo", &TextThrow::betweenGo)
      .Field("isGo", &TextThrow::isGo)
      .Field("buttonAwayX", &TextThrow::buttonAwayX)
      .Field("buttonBackX", &TextThrow::buttonBackX)
      .Field("pulseTextScale", &TextThrow::pulseTextScale)
      .Field("pulseShadowScale", &TextThrow::pulseShadowScale)
      .Op("StartTrends", &TextThrow::StartTrends)
      .Op("LookTrends", &TextThrow::LookTrends)
      .Op("WatchAds", &TextThrow::WatchAds);
}

}  // namespace fenomen
