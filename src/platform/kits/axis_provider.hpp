// Where the camera rig and other kits read named input axes ("Mouse X", "Mouse Y"…). The app
// wires the engine's named axes in; a game component can install a replacement (touch look
// controls do) and every reader follows it at once. Until something is wired, every axis is 0.
#pragma once

#include <functional>
#include <string_view>

#include "platform/runtime/component.hpp"
#include "platform/runtime/object.hpp"

namespace platform::kits {

class AxisProvider {
public:
    using Function = std::function<float(std::string_view axis)>;

    // The engine's own named axes; an empty function means none (every axis 0).
    static void set_engine_axes(Function axes) { engine_ = std::move(axes); }
    static float engine_axis(std::string_view axis) { return call(engine_, axis); }

    // Replaces what readers get; an empty function goes back to the engine's axes.
    static void set(Function provider) {
        override_ = std::move(provider);
        owned_ = false;
        owner_.reset();
    }
    // The same on behalf of a component: the replacement goes away with that component, so a
    // provider that calls into it never outlives it.
    static void set_for(Component& owner, Function provider) {
        set(std::move(provider));
        owned_ = static_cast<bool>(override_);
        owner_ = Ref<Component>(&owner);
    }
    static bool is_replaced() {
        drop_if_orphaned();
        return static_cast<bool>(override_);
    }
    // Drops both the replacement and the engine's axes.
    static void reset() {
        set(nullptr);
        engine_ = nullptr;
    }

    // The value readers use: the replacement's if one is installed. Never NaN or infinite.
    static float get_axis(std::string_view axis) {
        drop_if_orphaned();
        return override_ ? call(override_, axis) : engine_axis(axis);
    }

private:
    static float call(const Function& f, std::string_view axis);
    static void drop_if_orphaned() {
        if (owned_ && !owner_) set(nullptr);
    }

    static inline Function engine_;
    static inline Function override_;
    static inline bool owned_ = false;
    static inline Ref<Component> owner_;
};

}  // namespace platform::kits
