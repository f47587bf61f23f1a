/*
 * Records and echoes each notice before trying to draw it, so the text is kept even when no banner
 * can be made. Show replaces the current banner, and Update later takes it down.
 */
#include "platform/core/NoticeBanner.h"

#include "platform/core/Engine.h"
#include "platform/core/Text.h"

namespace fenomen {

void NoticeBanner::Show(const std::string& text, const std::string& textId,
                        const nlohmann::json& args) {
  shown_.push_back(text);
  if (echo_ != nullptr) {
    std::fprintf(echo_, "fenomen: %s\n", text.c_str());
    std::fflush(echo_);
  }
  // The file keeps it too; stderr has the line above already.
  engine_.GetLog().Debug("notice: {}", text);
  if (ViewObject* old = banner_.Get()) engine_.Destroy(*old);
  banner_.Reset();
  ViewObject* banner = engine_.Instantiate(kTemplate, nullptr);
  if (banner == nullptr) return;  // the line above still says it
  banner->layer = kLayer;
  engine_.MakePersistent(*banner);
  if (textId.empty()) {
    SetTextOf(banner->FindChild("Text"), text);
  } else {
    SetTextIdOf(banner->FindChild("Text"), textId, args);
  }
  banner_ = Ref<ViewObject>(banner);
  // Show has no clock reading, so the first Update starts the countdown: called at 100, it sets
  // 106.
  hideAt_ = -1;
}

void NoticeBanner::Update(double unscaledSeconds) {
  ViewObject* banner = banner_.Get();
  if (banner == nullptr) return;
  if (hideAt_ < 0) hideAt_ = unscaledSeconds + kSeconds;
  // Counts from the first Update, so a slow frame before it costs no display time.
  if (unscaledSeconds < hideAt_) return;
  engine_.Destroy(*banner);
  banner_.Reset();
}

}  // namespace fenomen
