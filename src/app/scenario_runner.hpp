// Scenario files: scripted, timed input and expectations, run headless at a fixed frame time.
// The format is documented in docs/scenarios.md.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/options.hpp"

namespace app {

struct ScenarioResult {
    int steps_run = 0;
    std::vector<std::string> failures;  // one line per failed expectation or step
    bool aborted = false;               // a step could not run (bad file, timeout)
    int exit_code() const { return failures.empty() ? 0 : 1; }
};

// Runs the scenario in `file`; every failure is also written to `out`.
ScenarioResult run_scenario(const std::filesystem::path& file, const Options& options, std::ostream& out);

}  // namespace app
