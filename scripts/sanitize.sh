#!/usr/bin/env bash
# Builds everything with Clang under AddressSanitizer and UndefinedBehaviorSanitizer
# (build/clang-asan) and runs every unit test and scenario under CTest. A memory fault, a leak or
# any undefined behaviour fails the test that caused it. Arguments go to CTest
# (scripts/sanitize.sh -R scenario/).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset clang-asan >/dev/null
cmake --build --preset clang-asan -- -j"$(nproc)"

export ASAN_OPTIONS="detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizers/lsan.supp"
symbolizer=/usr/bin/llvm-symbolizer-14
[ -x "$symbolizer" ] && export ASAN_SYMBOLIZER_PATH="$symbolizer" UBSAN_SYMBOLIZER_PATH="$symbolizer"

# Mesa unloads its software rasteriser when the GL context goes, before the leak check at exit:
# what the driver still holds then would be reported from an unmapped library, which no
# suppression can name. Loaded from the start, it stays mapped to the end.
driver=$(ls /usr/lib/*/dri/swrast_dri.so 2>/dev/null | head -n 1 || true)
[ -n "$driver" ] && export LD_PRELOAD="$driver${LD_PRELOAD:+:$LD_PRELOAD}"

ctest --preset clang-asan "$@"
