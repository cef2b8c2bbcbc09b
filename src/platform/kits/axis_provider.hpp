// Where the camera rig and other kits read named input axes ("Mouse X", "Mouse Y"…). The app
// wires the engine's named axes in; a game component can install a replacement (touch look
// controls do) and every reader follows it at once. Until something is wired, every axis is 0.
#pragma once

#include <functional>
#include <string_view>

namespace platform::kits {

class AxisProvider {
public:
    using Function = std::function<float(std::string_view axis)>;

    // The engine's own named axes; an empty function means none (every axis 0).
    static void set_engine_axes(Function axes) { engine_ = std::move(axes); }
    static float engine_axis(std::string_view axis) { return call(engine_, axis); }

    // Replaces what readers get; an empty function goes back to the engine's axes.
    static void set(Function provider) { override_ = std::move(provider); }
    static bool is_replaced() { return static_cast<bool>(override_); }
    // Drops both the replacement and the engine's axes.
    static void reset() {
        override_ = nullptr;
        engine_ = nullptr;
    }

    // The value readers use: the replacement's if one is installed. Never NaN or infinite.
    static float get_axis(std::string_view axis) { return override_ ? call(override_, axis) : engine_axis(axis); }

private:
    static float call(const Function& f, std::string_view axis);

    static inline Function engine_;
    static inline Function override_;
};

}  // namespace platform::kits
