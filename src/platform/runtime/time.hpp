// The engine's clocks. Scaled frame time follows the global time scale; real time does not.
#pragma once

#include <cstdint>

namespace platform {

class Time {
public:
    static constexpr double default_fixed_delta = 0.02;
    static constexpr double default_maximum_delta = 1.0 / 3.0;

    // Scaled time of this frame (the fixed step while physics steps run).
    float delta() const { return float(in_fixed_step_ ? fixed_delta_ : delta_); }
    float unscaled_delta() const { return float(unscaled_delta_); }
    float fixed_delta() const { return float(fixed_delta_); }
    // Scaled seconds since the engine started / since the current scene was loaded.
    double time() const { return time_; }
    double time_since_scene_load() const { return time_ - scene_load_time_; }
    // Real seconds since the engine started, unaffected by the time scale.
    double real_time() const { return real_time_; }
    float time_scale() const { return time_scale_; }
    void set_time_scale(float scale) { time_scale_ = scale < 0 ? 0 : scale; }
    std::uint64_t frame_count() const { return frame_count_; }
    bool in_fixed_step() const { return in_fixed_step_; }

    void set_fixed_delta(double seconds) { fixed_delta_ = seconds; }
    void set_maximum_delta(double seconds) { maximum_delta_ = seconds; }

private:
    friend class Engine;
    friend class SceneManager;
    void begin_frame(double real_delta) {
        unscaled_delta_ = real_delta;
        real_time_ += real_delta;
        delta_ = (real_delta < maximum_delta_ ? real_delta : maximum_delta_) * time_scale_;
        time_ += delta_;
        ++frame_count_;
    }

    double delta_ = 0;
    double unscaled_delta_ = 0;
    double fixed_delta_ = default_fixed_delta;
    double maximum_delta_ = default_maximum_delta;
    double time_ = 0;
    double real_time_ = 0;
    double scene_load_time_ = 0;
    float time_scale_ = 1;
    std::uint64_t frame_count_ = 0;
    bool in_fixed_step_ = false;
};

}  // namespace platform
