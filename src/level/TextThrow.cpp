/*
 * Throws three trend texts with their shadows and a header onto the screen, one after another, and
 * either leaves them there or fades them out again. Start finds the parts by tag, remembers their
 * colours and scales, hides them and starts the first throw. StartTrends ends what an earlier
 * throw left running before it starts the routine Throw. That routine checks its parts again after
 * each wait, and isGo decides how it ends.
 */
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
  // With both widgets on one object the text's colour wins; with neither, a default Color comes
  // back.
  if (const Text* text = object.Get<Text>()) return text->color;
  if (const Image* image = object.Get<Image>()) return image->color;
  return {};
}

void SetColorOf(ViewObject& object, const Color& color) {
  if (Text* text = object.Get<Text>()) text->color = color;
  if (Image* image = object.Get<Image>()) image->color = color;
}

// Keeps red, green and blue, so a fade from or to this colour changes only the opacity.
Color Clear(Color color) {
  color.a = 0;
  return color;
}

void FadeTo(Tweens& tweens, ViewObject& object, const Color& to, float seconds) {
  if (Text* text = object.Get<Text>()) TweenColor(tweens, *text, to, seconds);
  if (Image* image = object.Get<Image>()) TweenColor(tweens, *image, to, seconds);
}

// The object's own tweens (moves, scale) and its widget's colour tweens.
void KillWidgetTweens(Tweens& tweens, ViewObject& object) {
  tweens.KillTweensOf(object);
  if (Text* text = object.Get<Text>()) tweens.KillTweensOf(*text);
  if (Image* image = object.Get<Image>()) tweens.KillTweensOf(*image);
}

}  // namespace

void TextThrow::Awake() {
  instance = Ref<TextThrow>(*this);
  sceneIndex = GetEngine().ActiveSceneIndex();
}

void TextThrow::Start() {
  Engine& engine = GetEngine();
  // Texts come from their tag but shadows from scene data; texts[i] and shadows[i] are then
  // treated as a pair.
  texts.clear();
  for (ViewObject* text : engine.FindAllWithTag("Text"))
    texts.emplace_back(*text);
  if (ViewObject* header = engine.FindWithTag("Header")) headerObj = Ref<ViewObject>(*header);
  if (ViewObject* button = engine.FindWithTag("Trend")) trendsButton = Ref<ViewObject>(*button);
  // The counts must match exactly, because the loops below index both lists up to kTexts. While
  // ready_ is false, StartTrends does nothing.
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
  // Colours are stored in pairs, text i at 2 * i and its shadow at 2 * i + 1, so the second pair
  // sits at 2 and 3. They must be read before PutTextsBack makes the widgets clear.
  for (int i = 0; i < kTexts; ++i) {
    colors_.push_back(ColorOf(*texts[i]));
    colors_.push_back(ColorOf(*shadows[i]));
  }
  headerColor_ = ColorOf(*headerObj);
  pulseFrom_ = {texts[0]->localScale, shadows[0]->localScale};
  PutTextsBack();
  StartTrends();
}

// Nothing hides the parts where they wait to be thrown, so they wait unseen
// and take their colours back as they fly up.
void TextThrow::PutTextsBack() {
  // Texts and shadows share one waiting point; the header waits at the same height with its own x.
  const Vec2 at{static_cast<float>(locationX), static_cast<float>(locationY)};
  headerObj->localPosition = {static_cast<float>(headerX), static_cast<float>(locationY)};
  SetColorOf(*headerObj, Clear(headerColor_));
  for (int i = 0; i < kTexts; ++i) {
    texts[i]->localPosition = at;
    shadows[i]->localPosition = at;
    SetColorOf(*texts[i], Clear(colors_[2 * i]));
    SetColorOf(*shadows[i], Clear(colors_[2 * i + 1]));
  }
}

void TextThrow::StartTrends() {
  if (!ready_ || CustomUI::isCustom) return;
  // One throw at a time: a second would fight the first over the same texts.
  StopRoutine(throw_);
  // Tweens are ended apart from the routine that started them, or old moves and fades would pull
  // against the new throw.
  if (AllThere()) {
    Tweens& tweens = GetEngine().GetTweens();
    for (int i = 0; i < kTexts; ++i) {
      KillWidgetTweens(tweens, *texts[i]);
      KillWidgetTweens(tweens, *shadows[i]);
    }
    KillWidgetTweens(tweens, *headerObj);
    // A pulse cut short would leave the first trend bigger than the rest.
    texts[0]->localScale = pulseFrom_[0];
    shadows[0]->localScale = pulseFrom_[1];
  }
  throw_ = StartRoutine(Throw());
}

// Sends the button away and throws the texts to stay: Throw reads isGo only after they have
// landed, and false skips the fade-out.
void TextThrow::LookTrends() {
  if (trendsButton) {
    GetEngine().GetTweens().MoveLocalX(*trendsButton, buttonAwayX, 0.5f).SetEase(Ease::InBounce);
  }
  isGo = false;
  StartTrends();
}

// Only reports the click and asks for the video; the texts are not thrown from here.
void TextThrow::WatchAds() {
  GetEngine().Services().GetProductAnalytics().Progression(
      ProgressionStatus::Start, "Trends",
      LevelEventName(GetEngine().ActiveSceneIndex(), "Trends_Clicked"));
  if (!RequestRewardedVideo(kPlacement)) GetLog().Warning("TextThrow: no ad controller on stage");
}

// Expects both lists to hold kTexts entries, which ready_ has confirmed by the time StartTrends
// calls this. It tells whether any of the objects has gone since.
bool TextThrow::AllThere() const {
  bool there = headerObj && trendsButton;
  for (int i = 0; i < kTexts; ++i)
    there = there && texts[i] && shadows[i];
  return there;
}

// Waits, raises the header, then the pairs one by one, and pauses for betweenGo. With isGo set, it
// then fades everything out, resets the places and brings the button back.
Routine TextThrow::Throw() {
  Tweens& tweens = GetEngine().GetTweens();
  co_await Seconds(firstWait);
  if (!AllThere()) co_return;
  // The header stops 20 above the first text.
  tweens.MoveLocalY(*headerObj, static_cast<float>(firstYLocation + 20), throwSpeedTime);
  FadeTo(tweens, *headerObj, headerColor_, throwSpeedTime);
  for (int i = 0; i < kTexts; ++i) {
    if (!AllThere()) co_return;
    tweens.MoveLocalY(*texts[i], static_cast<float>(firstYLocation), throwSpeedTime);
    tweens.MoveLocalY(*shadows[i], static_cast<float>(firstYLocation), throwSpeedTime);
    FadeTo(tweens, *texts[i], colors_[2 * i], throwSpeedTime);
    FadeTo(tweens, *shadows[i], colors_[2 * i + 1], throwSpeedTime);
    // The field itself counts down: from 100 with a rate of 50, the texts land at 100, 50 and 0,
    // and it ends at -50.
    firstYLocation -= firstYLocationDecreseRate;
    co_await Seconds(timeBetweenTrow);
  }
  co_await Seconds(betweenGo);
  if (!AllThere()) co_return;
  if (isGo) {
    // The shadows go with their texts and the header after them, or they
    // would stay on screen alone.
    for (int i = 0; i < kTexts; ++i) {
      if (!AllThere()) co_return;
      FadeTo(tweens, *texts[i], Clear(colors_[2 * i]), 0.3f);
      FadeTo(tweens, *shadows[i], Clear(colors_[2 * i + 1]), 0.3f);
      co_await Seconds(timeBetweenTrow);
    }
    if (!AllThere()) co_return;
    FadeTo(tweens, *headerObj, Clear(headerColor_), 0.3f);
    co_await Seconds(0.3);
    if (!AllThere()) co_return;
    // Done once the last fade is over, so the jump back to the waiting point is not seen.
    PutTextsBack();
    // Undoes the countdown, so the next throw starts from the top line again.
    firstYLocation = resetfirstYLocation;
    co_await Seconds(1);
    if (!AllThere()) co_return;
    tweens.MoveLocalX(*trendsButton, buttonBackX, 0.5f).SetEase(Ease::OutBounce);
    co_await Seconds(0.5);
  } else {
    co_await Seconds(0.5);
  }
  if (!AllThere()) co_return;
  // Only scenes up to kPulseUpToScene pulse the first pair. The loops are endless and last until
  // StartTrends kills them and restores the scales kept in pulseFrom_.
  if (GetEngine().ActiveSceneIndex() <= kPulseUpToScene) {
    tweens.Scale(*texts[0], pulseTextScale, 0.7f).SetLoops(-1, LoopType::Yoyo);
    tweens.Scale(*shadows[0], pulseShadowScale, 0.7f).SetLoops(-1, LoopType::Yoyo);
  }
}

void TextThrow::Bind(Registry& registry) {
  // The instance is static and would otherwise keep its value across a reset.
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
