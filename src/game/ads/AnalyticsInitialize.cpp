/*
 * Chooses when analytics starts, by platform. On iPhone the start is put off until the tracking
 * question has an answer, which comes back through the listener overrides in the header; elsewhere
 * it happens at once.
 */
#include "game/ads/AnalyticsInitialize.hpp"

#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflect.hpp"

using platform::kits::AnalyticsSdk;

void AnalyticsInitialize::start() {
    auto& sdk = engine().system<AnalyticsSdk>();
    // This component is passed as the listener, so initialize is not called on this path until one
    // of the four answers below arrives.
    if (engine().services().runtime_platform() == platform::RuntimePlatform::iphone)
        sdk.request_tracking_authorization(*this, *this);
    else
        sdk.initialize();
}

// All four answers lead to the same call. They stay separate because the listener interface has
// one callback for each, and each is registered under its own name.
void AnalyticsInitialize::TrackingListenerNotDetermined() { engine().system<AnalyticsSdk>().initialize(); }
void AnalyticsInitialize::TrackingListenerRestricted() { engine().system<AnalyticsSdk>().initialize(); }
void AnalyticsInitialize::TrackingListenerDenied() { engine().system<AnalyticsSdk>().initialize(); }
void AnalyticsInitialize::TrackingListenerAuthorized() { engine().system<AnalyticsSdk>().initialize(); }

AXESTORM_REGISTER_COMPONENT(AnalyticsInitialize) {
    type.method("TrackingListenerNotDetermined", &AnalyticsInitialize::TrackingListenerNotDetermined)
        .method("TrackingListenerRestricted", &AnalyticsInitialize::TrackingListenerRestricted)
        .method("TrackingListenerDenied", &AnalyticsInitialize::TrackingListenerDenied)
        .method("TrackingListenerAuthorized", &AnalyticsInitialize::TrackingListenerAuthorized);
}
