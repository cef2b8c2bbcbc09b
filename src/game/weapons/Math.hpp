// Small numeric helpers of the prop animations: the full turn in radians and a clamp that says in
// the debug log when a value had to be brought into range.
#pragma once

class Math {
public:
    static constexpr float Tau = 6.2831855f;  // 2π in single precision

    // Logs "  01   " when below `min` and "  00   " when above `max`; the bounds count as inside.
    static float Clamp(float value, float min, float max);
};
