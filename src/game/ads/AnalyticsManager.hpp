// Starts the analytics service and offers the level reports that scene data can bind.
#pragma once

#include "platform/runtime/component.hpp"
#include "platform/runtime/object.hpp"

class AnalyticsManager : public platform::Component {
public:
    // The last manager that started.
    static inline platform::Ref<AnalyticsManager> _instance;

    void start() override;

    void StartLevel(int levelno);
    void FailedLevel(int levelno);
    void CompletedLevel(int levelno);
};
