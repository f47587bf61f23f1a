/*
 * Turns each ad event into one message for the analytics sender: a service name, an operation name
 * and a set of named parameters. The public methods only choose the operation name and hand over
 * to one of three private builders, picked by the facts the event carries: placement and network,
 * network and reason, or all three. Nothing is remembered between calls, so no order of calls is
 * enforced here.
 */
#include "platform/services/ZavoAnalytics.h"

#include <cstdint>
#include <string>

#include "platform/services/AnalyticsEvent.h"
#include "platform/services/AnalyticsSender.h"

namespace fenomen {

namespace {
constexpr const char* kService = "ZavoAnalytics";
}

void ZavoAnalytics::InterstitialLoad(std::string_view placement, std::string_view network) {
  Placed("InterstitialLoad", placement, network);
}

void ZavoAnalytics::InterstitialLoadFail(std::string_view network, int reason) {
  LoadFailed("InterstitialLoadFail", network, reason);
}

void ZavoAnalytics::InterstitialShow(std::string_view placement, std::string_view network) {
  Placed("InterstitialShow", placement, network);
}

void ZavoAnalytics::InterstitialShowFail(std::string_view placement, std::string_view network,
                                         int reason) {
  ShowFailed("InterstitialShowFail", placement, network, reason);
}

void ZavoAnalytics::RewardVideoLoad(std::string_view placement, std::string_view network) {
  Placed("RewardVideoLoad", placement, network);
}

void ZavoAnalytics::RewardVideoLoadFail(std::string_view network, int reason) {
  LoadFailed("RewardVideoLoadFail", network, reason);
}

void ZavoAnalytics::RewardVideoShow(std::string_view placement, std::string_view network) {
  Placed("RewardVideoShow", placement, network);
}

void ZavoAnalytics::RewardVideoShowFail(std::string_view placement, std::string_view network,
                                        int reason) {
  ShowFailed("RewardVideoShowFail", placement, network, reason);
}

void ZavoAnalytics::BannerLoad(std::string_view placement, std::string_view network) {
  Placed("BannerLoad", placement, network);
}

void ZavoAnalytics::BannerLoadFail(std::string_view network, int reason) {
  LoadFailed("BannerLoadFail", network, reason);
}

void ZavoAnalytics::BannerShow(std::string_view placement, std::string_view network) {
  Placed("BannerShow", placement, network);
}

// Loads and shows share this builder because both carry the same two parameters. The views are
// copied into strings, so the event does not lean on the caller's buffers.
void ZavoAnalytics::Placed(const char* operation, std::string_view placement,
                           std::string_view network) {
  sender_.Send({kService,
                operation,
                {{"placement", std::string(placement)}, {"network", std::string(network)}}});
}

// A failed load is reported without a placement, as its callers are given none. The reason is
// widened to a 64-bit integer with its value unchanged, so -5 stays -5.
void ZavoAnalytics::LoadFailed(const char* operation, std::string_view network, int reason) {
  sender_.Send(
      {kService, operation, {{"network", std::string(network)}, {"reason", std::int64_t{reason}}}});
}

// A failed show does know its placement, so it sends all three parameters.
void ZavoAnalytics::ShowFailed(const char* operation, std::string_view placement,
                               std::string_view network, int reason) {
  sender_.Send({kService,
                operation,
                {{"placement", std::string(placement)},
                 {"network", std::string(network)},
                 {"reason", std::int64_t{reason}}}});
}

}  // namespace fenomen
