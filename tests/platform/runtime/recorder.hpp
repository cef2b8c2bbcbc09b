// Test components that write every hook they receive into one shared journal.
#pragma once

#include <string>
#include <vector>

#include "platform/runtime/engine.hpp"

namespace test {

// A static inside an inline function is one object for the whole program, so each test file that
// includes this header shares the same list.
inline std::vector<std::string>& journal() {
    static std::vector<std::string> lines;
    return lines;
}

class Recorder : public platform::Component {
public:
    std::string label = "r";
    int calls = 0;
    std::string last_text;

    void awake() override { note("awake"); }
    void on_enable() override { note("enable"); }
    void on_disable() override { note("disable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void late_update() override { note("late"); }
    void fixed_update() override { note("fixed"); }
    void on_destroy() override { note("destroy"); }

    // Ping and Say are the targets of messages sent by name in the tests.
    void Ping() { ++calls; note("Ping"); }
    void Say(std::string text) { last_text = text; note("Say " + text); }

    // Reads the label when the hook runs, so lines written before a test sets one start with "r:".
    void note(const std::string& what) { journal().push_back(label + ":" + what); }
};

// A recorder that only keeps the creation and enable hooks (no per-frame noise).
class Quiet : public platform::Component {
public:
    std::string label = "q";
    void awake() override { journal().push_back(label + ":awake"); }
    void on_enable() override { journal().push_back(label + ":enable"); }
    void on_disable() override { journal().push_back(label + ":disable"); }
    void start() override { journal().push_back(label + ":start"); }
    void on_destroy() override { journal().push_back(label + ":destroy"); }
    void Ping() { journal().push_back(label + ":Ping"); }
};

// Copies before clearing, since journal() returns the list itself. A second call in a row gives an
// empty list.
inline std::vector<std::string> take_journal() {
    auto lines = journal();
    journal().clear();
    return lines;
}

}  // namespace test
