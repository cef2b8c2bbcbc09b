// Starts the analytics service; on iPhone only once the player has answered the tracking
// question, whatever the answer.
#pragma once

#include "platform/kits/analytics_sdk.hpp"
#include "platform/runtime/component.hpp"

class AnalyticsInitialize : public platform::Component, public platform::kits::TrackingAuthorizationListener {
public:
    void start() override;

    void TrackingListenerNotDetermined();
    void TrackingListenerRestricted();
    void TrackingListenerDenied();
    void TrackingListenerAuthorized();

    // The service's listener calls.
    void tracking_not_determined() override { TrackingListenerNotDetermined(); }
    void tracking_restricted() override { TrackingListenerRestricted(); }
    void tracking_denied() override { TrackingListenerDenied(); }
    void tracking_authorized() override { TrackingListenerAuthorized(); }
};
