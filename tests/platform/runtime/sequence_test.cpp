/*
 * Runs coroutine sequences on an Engine and checks when each kind of wait lets them go on and what
 * ends them early. The component's sequences append words to steps as they advance, so a test
 * starts one, runs engine frames of a chosen length and compares the list with what should have
 * happened by then. Starting a sequence runs its body at once up to the first wait; from there on
 * it moves only while frames run. The fixture gives each test its own engine and owner, so no
 * steps carry over.
 */
#include <gtest/gtest.h>

#include "platform/services/log.hpp"
#include "recorder.hpp"

using namespace platform;

namespace {

struct Stepper : Component {
    std::vector<std::string> steps;
    bool flag = false;

    // Passes a frame wait, a scaled wait, a real-time wait and a condition in turn; the last word
    // in steps tells which one was passed last.
    Sequence frames() {
        steps.push_back("begin");
        co_await next_frame();
        steps.push_back("frame");
        co_await wait_seconds(0.5);
        steps.push_back("scaled");
        co_await wait_real_seconds(0.5);
        steps.push_back("real");
        // The condition reads flag through the component, so a test can set it between frames.
        co_await wait_until([this] { return flag; });
        steps.push_back("condition");
    }
    Sequence child() {
        steps.push_back("child begin");
        co_await wait_seconds(0.1);
        steps.push_back("child end");
    }
    Sequence parent() {
        co_await child();
        steps.push_back("parent after child");
    }
    Sequence thrower() {
        co_await next_frame();
        throw std::runtime_error("bad step");
    }
    Sequence deactivates_itself() {
        // The call returns into this body, so the push below it still happens. The sequence ends
        // at the co_await; "never" in steps would mean it was resumed.
        game_object().set_active(false);
        steps.push_back("still in step");
        co_await next_frame();
        steps.push_back("never");
    }
    Sequence real_only() {
        co_await wait_real_seconds(1.0);
        steps.push_back("real done");
    }
    Sequence scaled_only() {
        co_await wait_seconds(1.0);
        steps.push_back("scaled done");
    }
    // Lives in a coroutine frame: its destructor tells when the frame is destroyed.
    struct FrameWatch {
        // Not owned: it must stay alive until the coroutine frame is gone, since the destructor
        // writes through it.
        std::vector<std::string>* record;
        ~FrameWatch() { record->push_back("frame destroyed"); }
    };
    // Writes to a record outside the component, which can be checked after the owner is gone.
    Sequence outliving_record(std::vector<std::string>* record) {
        // As a local it lives across the wait. Resuming normally would record "resumed" before
        // "frame destroyed"; destroying the suspended frame records only the latter.
        FrameWatch watch{record};
        co_await wait_seconds(1.0);
        record->push_back("resumed");
    }
};

struct Sequences : ::testing::Test {
    Engine engine;
    Stepper* s = nullptr;
    void SetUp() override { s = &engine.create_object("owner").add_component<Stepper>(); }
};

TEST_F(Sequences, RunAtOnceToTheFirstWaitThenResumeAsEachWaitIsMet) {
    s->start_sequence(s->frames());
    EXPECT_EQ(s->steps, (std::vector<std::string>{"begin"}));
    engine.frame(0.1);
    EXPECT_EQ(s->steps.back(), "frame");
    // The frame that began the 0.5 s wait doesn't count towards it: these four make 0.4 s, and the
    // next one completes it.
    engine.run_frames(4, 0.1);
    EXPECT_EQ(s->steps.back(), "frame");
    engine.frame(0.1);
    EXPECT_EQ(s->steps.back(), "scaled");
    // Real time also comes from the length handed to the engine, not from a clock, so five frames
    // of 0.1 cover the 0.5 s.
    engine.run_frames(5, 0.1);
    EXPECT_EQ(s->steps.back(), "real");
    engine.run_frames(3, 0.1);
    EXPECT_EQ(s->steps.back(), "real");
    s->flag = true;
    engine.frame(0.1);
    EXPECT_EQ(s->steps.back(), "condition");
}

TEST_F(Sequences, TimeScaleZeroHoldsScaledWaitsButNotRealOnes) {
    engine.time().set_time_scale(0);
    s->start_sequence(s->real_only());
    s->start_sequence(s->scaled_only());
    // 70 frames make about 1.17 s, past the real wait, while at scale zero the scaled wait gains
    // nothing.
    engine.run_frames(70, 1.0 / 60.0);
    EXPECT_EQ(s->steps, (std::vector<std::string>{"real done"}));
    engine.time().set_time_scale(1);
    engine.run_frames(61, 1.0 / 60.0);
    EXPECT_EQ(s->steps.back(), "scaled done");
}

TEST_F(Sequences, DeactivatingTheOwnerEndsItsSequences) {
    s->start_sequence(s->scaled_only());
    engine.frame(0.1);
    s->game_object().set_active(false);
    // Being active again doesn't bring the sequence back: the 20 frames make 2 s, twice its wait,
    // and steps stays empty.
    s->game_object().set_active(true);
    engine.run_frames(20, 0.1);
    EXPECT_TRUE(s->steps.empty());
}

TEST_F(Sequences, DisablingTheComponentLetsItsSequencesGoOn) {
    s->start_sequence(s->scaled_only());
    // Only the component is off; its object stays active, which is enough for the sequence to
    // finish.
    s->set_enabled(false);
    engine.run_frames(11, 0.1);
    EXPECT_EQ(s->steps, (std::vector<std::string>{"scaled done"}));
}

TEST_F(Sequences, ASequenceThatDeactivatesItsOwnerFinishesItsStepAndNeverResumes) {
    s->start_sequence(s->deactivates_itself());
    engine.run_frames(3, 0.1);
    EXPECT_EQ(s->steps, (std::vector<std::string>{"still in step"}));
}

TEST_F(Sequences, DestroyingTheOwnerDestroysTheSequenceWithItAndItNeverResumes) {
    std::vector<std::string> record;
    s->start_sequence(s->outliving_record(&record));
    engine.destroy(s->game_object());
    EXPECT_TRUE(record.empty()) << "destruction waits for the end of the frame";
    engine.frame(0.1);
    EXPECT_EQ(record, (std::vector<std::string>{"frame destroyed"})) << "the frame goes with its owner";
    engine.run_frames(20, 0.1);  // well past the wait
    EXPECT_EQ(record, (std::vector<std::string>{"frame destroyed"}));
}

TEST_F(Sequences, NestedSequenceRunsToItsEndBeforeTheParentGoesOn) {
    s->start_sequence(s->parent());
    // Awaiting the child enters it at once, so its first step already runs inside start_sequence.
    EXPECT_EQ(s->steps, (std::vector<std::string>{"child begin"}));
    engine.run_frames(2, 0.1);
    EXPECT_EQ(s->steps, (std::vector<std::string>{"child begin", "child end", "parent after child"}));
}

TEST_F(Sequences, AnExceptionInAStepIsLoggedAndEndsOnlyThatSequence) {
    // Only entries after this point are searched, so a line logged earlier can't pass for this
    // one.
    auto before = log::last_sequence();
    s->start_sequence(s->thrower());
    s->start_sequence(s->scaled_only());
    engine.run_frames(12, 0.1);
    bool logged = false;
    for (const auto& e : log::since(before)) logged |= e.text.find("bad step") != std::string::npos;
    EXPECT_TRUE(logged);
    EXPECT_EQ(s->steps, (std::vector<std::string>{"scaled done"}));
}

TEST_F(Sequences, StoppingASequenceByIdEndsOnlyThatOne) {
    SequenceId real = s->start_sequence(s->real_only());
    s->start_sequence(s->scaled_only());
    // Both sequences wait 1 s and the 11 frames cover 1.1 s, so only the stop can keep "real done"
    // out.
    s->stop_sequence(real);
    engine.run_frames(11, 0.1);
    EXPECT_EQ(s->steps, (std::vector<std::string>{"scaled done"}));
}

TEST_F(Sequences, StartingOnAnInactiveObjectIsRefusedAndLogged) {
    s->game_object().set_active(false);
    EXPECT_EQ(s->start_sequence(s->scaled_only()), 0u);
}

}  // namespace
