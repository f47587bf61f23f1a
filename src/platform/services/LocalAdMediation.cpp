/*
 * Plays the part of an ad service inside the process, with delays, fill rate and faults taken from
 * the settings. Update is its only clock: start-up, loads, countdowns and rewards advance there
 * and nowhere else. A unit goes from Idle to Loading, by way of Waiting if the service is not up
 * yet, and then to Ready; Show uses the loaded ad up and puts it in showing_. Refresh turns the
 * state into an AdScreen for the presenter, whose taps come back through Tap. Listeners hear of
 * events through Tell, which also keeps the lines for the debugger.
 */
#include "platform/services/LocalAdMediation.h"

#include <fmt/format.h>

#include <cmath>
#include <utility>

#include "platform/core/Log.h"

namespace fenomen {

LocalAdMediation::LocalAdMediation(MediationSettings settings, Log& log)
    : settings_(std::move(settings)), log_(log) {
  // NextCreative divides by the number of creatives and indexes the list, so it must never be
  // empty.
  if (settings_.creatives.empty()) settings_.creatives.push_back(AdCreative{});
}

const char* LocalAdMediation::FormatName(Format format) {
  switch (format) {
    case Format::Interstitial:
      return "interstitial";
    case Format::Rewarded:
      return "rewarded";
    case Format::Banner:
      return "banner";
  }
  return "?";
}

void LocalAdMediation::SetPresenter(AdPresenter* presenter) {
  // The old presenter's handler points at this object, so it is taken off before the pointer is
  // replaced. The new presenter gets the last screen at once instead of waiting for the next
  // change.
  if (presenter_ != nullptr) presenter_->SetTapHandler(nullptr);
  presenter_ = presenter;
  if (presenter_ != nullptr) {
    presenter_->SetTapHandler([this](AdTap tap) { Tap(tap); });
    presenter_->Present(screen_);
  }
}

// --- start-up ---------------------------------------------------------------------

void LocalAdMediation::SetSdkKey(const std::string& key) {
  hasSdkKey_ = !key.empty();
}

void LocalAdMediation::SetUserId(const std::string& /*id*/) {
  // The local service keeps no profile of the player.
}

void LocalAdMediation::SetVerboseLogging(bool on) {
  verbose_ = on;
}

void LocalAdMediation::Initialize(const std::vector<std::string>& adUnitIds) {
  // Only the first call counts; ad units passed in a later one are not added.
  if (start_ != StartState::NotStarted) return;
  for (const std::string& id : adUnitIds) {
    if (!id.empty()) knownUnits_.insert(id);
  }
  start_ = StartState::Starting;
  readyAt_ = now_ + settings_.startupSeconds;
  log_.Info("ad mediation: starting with {} ad unit{}{}", knownUnits_.size(),
            knownUnits_.size() == 1 ? "" : "s", hasSdkKey_ ? "" : " and no SDK key");
}

MediationConfiguration LocalAdMediation::Configuration() const {
  MediationConfiguration configuration;
  configuration.consentDialogState = settings_.consentDialogState;
  return configuration;
}

void LocalAdMediation::SetHasUserConsent(bool granted) {
  consent_ = granted;
  // Consent changes what the screen and the debugger say; loading and filling do not depend on it.
  Refresh();
}

// --- loading -----------------------------------------------------------------------

void LocalAdMediation::LoadInterstitial(const std::string& unit) {
  Load(unit, Format::Interstitial);
}

void LocalAdMediation::LoadRewardedAd(const std::string& unit) {
  Load(unit, Format::Rewarded);
}

void LocalAdMediation::CreateBanner(const std::string& unit) {
  bannerUnit_ = unit;
  Load(unit, Format::Banner);
}

void LocalAdMediation::Load(const std::string& unit, Format format) {
  ++loadsAsked_;
  // The known units come from Initialize, so a load asked before it fails here, while one asked
  // between Initialize and the end of start-up waits instead.
  if (!knownUnits_.contains(unit)) {
    Tell(fmt::format("{}: unknown unit, load failed", unit), [unit](const AdMediationListener& l) {
      if (l.loadFailed) l.loadFailed(unit, ad_error::kUnknownUnit);
    });
    return;
  }
  Unit& state = units_[unit];
  state.format = format;
  // One load at a time per unit; a loaded ad waits for its show.
  if (state.state != UnitState::Idle) return;
  if (start_ != StartState::Ready) {
    state.state = UnitState::Waiting;  // starts once the service is up
    return;
  }
  state.state = UnitState::Loading;
  state.readyAt = now_ + settings_.loadSeconds;
}

bool LocalAdMediation::DecideFill() {
  // An even spread instead of a dice: a fill rate of 0.5 fills every other
  // load, so a run is the same every time.
  const double rate = settings_.fillRate;
  const int n = loadsDecided_++;
  // Fills when the running total n * rate passes a whole number. At 0.5, load 0 goes from 0 to 0.5
  // and fails, load 1 goes from 0.5 to 1 and fills; at 0.25 the loads 3, 7 and 11 fill. A rate of
  // 1 fills every load and 0 none. The 1e-9 saves a product that rounding left just under a whole
  // number.
  return std::floor((n + 1) * rate + 1e-9) > std::floor(n * rate + 1e-9);
}

void LocalAdMediation::FinishLoad(const std::string& unit, Unit& state) {
  int error = 0;
  // The injected failure is checked first, so it does not use up a turn in DecideFill and the fill
  // pattern goes on unchanged once the fault is off.
  if (settings_.faults.loadFailure) {
    error = ad_error::kNetwork;
  } else if (!DecideFill()) {
    error = ad_error::kNoFill;
  }
  if (error != 0) {
    state.state = UnitState::Idle;
    if (verbose_)
      log_.Debug("ad mediation: {} unit {} failed to load ({})", FormatName(state.format), unit,
                 error);
    Tell(fmt::format("{}: load failed ({})", unit, error),
         [unit, error](const AdMediationListener& l) {
           if (l.loadFailed) l.loadFailed(unit, error);
         });
    return;
  }
  state.state = UnitState::Ready;
  // The banner's creative is picked at load time and kept, so the expanded card shows the same one
  // as the banner.
  if (state.format == Format::Banner) bannerCreative_ = NextCreative();
  if (verbose_) log_.Debug("ad mediation: {} unit {} loaded", FormatName(state.format), unit);
  Tell(fmt::format("{}: loaded", unit),
       [unit, info = InfoFor(unit, "")](const AdMediationListener& l) {
         if (l.loaded) l.loaded(unit, info);
       });
}

bool LocalAdMediation::IsInterstitialReady(const std::string& unit) const {
  return IsReady(unit, Format::Interstitial);
}

bool LocalAdMediation::IsRewardedAdReady(const std::string& unit) const {
  return IsReady(unit, Format::Rewarded);
}

bool LocalAdMediation::IsReady(const std::string& unit, Format format) const {
  // A lookup with find adds no entry for a unit that was never loaded, which DebuggerText would
  // otherwise list as idle. The format must match too: a loaded rewarded ad is not ready as an
  // interstitial.
  const auto it = units_.find(unit);
  return it != units_.end() && it->second.format == format && it->second.state == UnitState::Ready;
}

// --- showing -----------------------------------------------------------------------

void LocalAdMediation::ShowInterstitial(const std::string& unit, const std::string& placement) {
  Show(unit, placement, Format::Interstitial);
}

void LocalAdMediation::ShowRewardedAd(const std::string& unit, const std::string& placement) {
  Show(unit, placement, Format::Rewarded);
}

void LocalAdMediation::Show(const std::string& unit, const std::string& placement, Format format) {
  const AdInfo info = InfoFor(unit, placement);
  // The helper may use references because it runs only within Show. The listener call inside it
  // takes copies, so it does not depend on the caller's strings.
  auto fail = [this, &unit, &info](int error) {
    Tell(fmt::format("{}: display failed ({})", unit, error),
         [unit, error, info](const AdMediationListener& l) {
           if (l.displayFailed) l.displayFailed(unit, error, info);
         });
  };
  // An expanded banner does not block a full-screen ad; the new ad simply takes its place in
  // showing_.
  if (showing_ && showing_->card != AdScreen::Card::ExpandedBanner) {
    fail(ad_error::kAlreadyShowing);
    return;
  }
  if (!IsReady(unit, format)) {
    fail(ad_error::kNotReady);
    return;
  }
  // This comes before the injected display failure, so a failed display also uses up the ad and
  // the unit has to be loaded again.
  units_[unit].state = UnitState::Idle;  // a loaded ad is shown once
  if (settings_.faults.displayFailure) {
    fail(ad_error::kDisplayFailed);
    return;
  }
  Showing showing;
  showing.card =
      format == Format::Rewarded ? AdScreen::Card::Rewarded : AdScreen::Card::Interstitial;
  showing.unit = unit;
  showing.placement = placement;
  showing.creative = NextCreative();
  showing_ = std::move(showing);
  silentPending_ = settings_.faults.silentAfterDisplay;
  if (verbose_)
    log_.Debug("ad mediation: showing {} unit {} for \"{}\"", FormatName(format), unit, placement);
  Tell(fmt::format("{}: displayed for \"{}\"", unit, placement),
       [unit, info](const AdMediationListener& l) {
         if (l.displayed) l.displayed(unit, info);
       });
  Refresh();
}

void LocalAdMediation::Hide() {
  if (!showing_) return;
  const Showing done = std::move(*showing_);
  // showing_ is emptied before Tell, because Tell can redraw the screen and must not draw the
  // closed ad again. An expanded banner goes without a hidden notification, since it was never
  // announced as displayed.
  showing_.reset();
  if (done.card != AdScreen::Card::ExpandedBanner) {
    Tell(fmt::format("{}: hidden", done.unit),
         [unit = done.unit,
          info = InfoFor(done.unit, done.placement)](const AdMediationListener& l) {
           if (l.hidden) l.hidden(unit, info);
         });
  }
  Refresh();
}

bool LocalAdMediation::IsFullScreenAdShowing() const {
  return showing_.has_value() && showing_->card != AdScreen::Card::ExpandedBanner;
}

void LocalAdMediation::Tap(AdTap tap) {
  if (tap == AdTap::CloseDebugger) {
    debuggerShown_ = false;
    Refresh();
    return;
  }
  if (tap == AdTap::Banner) {
    // The banner only expands when nothing else is on the screen, so a tap cannot replace a
    // running ad.
    if (showing_ || !bannerShown_ || !IsReady(bannerUnit_, Format::Banner)) return;
    Showing expanded;
    expanded.card = AdScreen::Card::ExpandedBanner;
    expanded.unit = bannerUnit_;
    expanded.creative = bannerCreative_;
    showing_ = std::move(expanded);
    Tell(fmt::format("{}: banner expanded", bannerUnit_),
         [unit = bannerUnit_, info = InfoFor(bannerUnit_, "")](const AdMediationListener& l) {
           if (l.bannerExpanded) l.bannerExpanded(unit, info);
         });
    Refresh();
    return;
  }
  if (!showing_) return;
  // s refers into showing_, which Hide empties, so no branch below may touch s after calling Hide.
  Showing& s = *showing_;
  switch (tap) {
    case AdTap::Close:
      if (s.card == AdScreen::Card::Interstitial) {
        // The same tolerance as in Refresh, so the tap works as soon as canClose is shown. An
        // earlier tap does nothing.
        if (s.elapsed + 1e-9 >= settings_.interstitialSeconds) Hide();
      } else if (s.card == AdScreen::Card::Rewarded) {
        if (s.rewardEarned) {
          Hide();
        } else {
          s.asking = true;  // the video waits for the answer
        }
      } else {
        Hide();
      }
      break;
    case AdTap::ConfirmClose:
      // Counts only while the question is open. The ad is then hidden without a reward, so
      // listeners get hidden but no rewardReceived.
      if (s.card == AdScreen::Card::Rewarded && s.asking) Hide();
      break;
    case AdTap::KeepWatching:
      s.asking = false;
      break;
    case AdTap::Banner:
    case AdTap::CloseDebugger:
      break;
  }
  Refresh();
}

// --- the banner ----------------------------------------------------------------------

void LocalAdMediation::SetBannerBackgroundColor(const std::string& unit, const Color& color) {
  if (unit == bannerUnit_) bannerColor_ = color;
  Refresh();
}

void LocalAdMediation::ShowBanner(const std::string& unit) {
  // The check for an empty name matters before CreateBanner, when bannerUnit_ is empty as well and
  // the two would match.
  if (unit.empty() || unit != bannerUnit_) return;
  bannerShown_ = true;
  Refresh();
}

void LocalAdMediation::HideBanner(const std::string& unit) {
  if (unit != bannerUnit_) return;
  bannerShown_ = false;
  Refresh();
}

// --- the frame -------------------------------------------------------------------------

void LocalAdMediation::Update(double unscaledTime) {
  // The first call has no earlier time to measure from and counts as 0 s. A clock that steps back,
  // say from 10 to 9.5, also gives 0 instead of taking time off the running ad.
  const double dt = clockStarted_ ? std::max(0.0, unscaledTime - now_) : 0.0;
  clockStarted_ = true;
  now_ = unscaledTime;

  // Start-up is handled before the loads below. Waiting loads count their time from this moment,
  // not from when they were asked, and with a load time of 0 they finish in this same call, after
  // "initialized" has been told.
  if (start_ == StartState::Starting && now_ + 1e-9 >= readyAt_) {
    start_ = StartState::Ready;
    for (auto& [unit, state] : units_) {
      if (state.state == UnitState::Waiting) {
        state.state = UnitState::Loading;
        state.readyAt = now_ + settings_.loadSeconds;
      }
    }
    log_.Info("ad mediation: started");
    Tell("initialized", [configuration = Configuration()](const AdMediationListener& l) {
      if (l.initialized) l.initialized(configuration);
    });
  }

  for (auto& [unit, state] : units_) {
    if (state.state == UnitState::Loading && now_ + 1e-9 >= state.readyAt) FinishLoad(unit, state);
  }

  // An expanded banner has no countdown and stays until it is tapped away or replaced, so it needs
  // no work per frame.
  if (showing_ && showing_->card != AdScreen::Card::ExpandedBanner) {
    Showing& s = *showing_;
    if (silentPending_) {
      // The injected fault: the ad's screen is gone and nobody says so.
      silentPending_ = false;
      showing_.reset();
      log_.Info("ad mediation: the shown ad vanished without a word (injected fault)");
      Refresh();
      return;
    }
    // Time stands still while the player is asked about closing: a video stopped at 12 s goes on
    // from 12 s after KeepWatching.
    if (!s.asking && !s.rewardEarned) s.elapsed += dt;
    if (s.card == AdScreen::Card::Rewarded && !s.rewardEarned) {
      const float closeAt = settings_.faults.closeEarlyAfter;
      // Zero turns this fault off. With 5 and a 30 s video, the ad hides at 5 s without a reward;
      // if one long frame jumps from 4 s to 31 s, the video counts as watched and the reward is
      // given below. Hide has emptied showing_, hence the return.
      if (closeAt > 0 && s.elapsed + 1e-9 >= closeAt && s.elapsed < settings_.videoSeconds) {
        log_.Info("ad mediation: the video closed itself early (injected fault)");
        Hide();
        return;
      }
      if (s.elapsed + 1e-9 >= settings_.videoSeconds) {
        // Setting the flag keeps the reward to one per show, as this block is skipped from then
        // on. The card stays up until the player closes it.
        s.rewardEarned = true;
        Tell(fmt::format("{}: reward received", s.unit),
             [unit = s.unit, info = InfoFor(s.unit, s.placement)](const AdMediationListener& l) {
               if (l.rewardReceived) l.rewardReceived(unit, AdReward{"reward", 1}, info);
             });
      }
    }
    Refresh();
  }
}

void LocalAdMediation::Refresh() {
  // The screen is built from defaults each time, so nothing of an earlier ad can linger in it.
  AdScreen screen;
  if (showing_) {
    const Showing& s = *showing_;
    screen.card = s.card;
    screen.creative = s.creative;
    screen.placement = s.placement;
    screen.personalised = consent_;
    screen.asking = s.asking;
    screen.rewardEarned = s.rewardEarned;
    if (s.card == AdScreen::Card::Interstitial) {
      const double left = settings_.interstitialSeconds - s.elapsed;
      // Rounded up, so the countdown reaches 0 only when the time is over: 5 s with 3.2 s elapsed
      // shows 2. Taking off 1e-9 keeps a remainder a hair above 2 from showing as 3.
      screen.secondsLeft = left > 0 ? static_cast<int>(std::ceil(left - 1e-9)) : 0;
      screen.canClose = left <= 1e-9;
    } else if (s.card == AdScreen::Card::Rewarded) {
      const double left = settings_.videoSeconds - s.elapsed;
      screen.secondsLeft = left > 0 ? static_cast<int>(std::ceil(left - 1e-9)) : 0;
      // The lower bound of 0.1 avoids dividing by zero for a video of no length, and the cap holds
      // the bar at full if the last frame overshoots.
      screen.progress = static_cast<float>(
          std::min(1.0, s.elapsed / std::max(0.1, double{settings_.videoSeconds})));
      // The button is there from the start, but before the reward Tap answers it with a question
      // instead of closing.
      screen.canClose = true;
    } else {
      screen.canClose = true;
    }
  }
  // Asking for the banner is not enough: its unit must also hold a loaded one.
  screen.bannerShown = bannerShown_ && IsReady(bannerUnit_, Format::Banner);
  screen.bannerCreative = bannerCreative_;
  screen.bannerColor = bannerColor_;
  screen.debugger = debuggerShown_;
  if (debuggerShown_) screen.debuggerText = DebuggerText();
  screen_ = screen;
  if (presenter_ != nullptr) presenter_->Present(screen_);
}

// --- the debugging screen ----------------------------------------------------------------

void LocalAdMediation::ShowMediationDebugger() {
  debuggerShown_ = true;
  Refresh();
}

void LocalAdMediation::Tell(std::string line,
                            std::function<void(const AdMediationListener&)> call) {
  recent_.push_back(std::move(line));
  while (recent_.size() > kRecentNotifications)
    recent_.pop_front();
  // An open debugger is redrawn here, before the listeners are notified, so callers must bring
  // their state up to date before calling Tell.
  if (debuggerShown_) Refresh();
  Notify(std::move(call));
}

std::string LocalAdMediation::DebuggerText() const {
  // Indexed by the numeric value of UnitState, so the order here has to follow the enum; a new
  // state needs its text at the same position.
  static constexpr const char* kUnitStates[] = {"idle", "waiting for start", "loading", "ready"};
  std::string text = fmt::format(
      "{} ({})\nfill rate {:g}, load {:g} s, video {:g} s, interstitial {:g} s\nconsent {}, "
      "SDK key {}\n",
      settings_.networkName, start_ == StartState::Ready ? "started" : "not started",
      settings_.fillRate, settings_.loadSeconds, settings_.videoSeconds,
      settings_.interstitialSeconds, consent_ ? "given" : "not given",
      hasSdkKey_ ? "set" : "missing");
  const auto& f = settings_.faults;
  if (f.loadFailure || f.displayFailure || f.closeEarlyAfter > 0 || f.silentAfterDisplay) {
    text += fmt::format(
        "faults:{}{}{}{}\n", f.loadFailure ? " load" : "", f.displayFailure ? " display" : "",
        f.closeEarlyAfter > 0 ? " close-early" : "", f.silentAfterDisplay ? " silent" : "");
  }
  text += "\nAd units\n";
  for (const std::string& unit : knownUnits_) {
    const auto it = units_.find(unit);
    // A unit without an entry was passed to Initialize but never loaded, which is not the same as
    // idle: an idle one has been asked for at least once.
    const char* state =
        it == units_.end() ? "not asked" : kUnitStates[static_cast<int>(it->second.state)];
    text += fmt::format("{}: {}\n", unit, state);
  }
  text += "\nLast notifications\n";
  if (recent_.empty()) text += "none yet\n";
  for (const std::string& line : recent_)
    text += line + "\n";
  if (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

// --- helpers ---------------------------------------------------------------------------

AdInfo LocalAdMediation::InfoFor(const std::string& unit, const std::string& placement) const {
  return AdInfo{unit, placement, settings_.networkName};
}

const AdCreative& LocalAdMediation::NextCreative() {
  // Interstitials, rewarded ads and banners share this one counter: with three creatives the picks
  // run 0, 1, 2, 0. The result refers into settings_, and callers copy it.
  const AdCreative& creative = settings_.creatives[nextCreative_ % settings_.creatives.size()];
  ++nextCreative_;
  return creative;
}

std::string LocalAdMediation::Value(std::string_view name) const {
  const auto it = settings_.remoteVariables.find(name);
  // A missing variable reads as an empty string, so callers cannot tell it from one that is set to
  // nothing.
  return it == settings_.remoteVariables.end() ? std::string() : it->second;
}

}  // namespace fenomen
