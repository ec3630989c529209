/*
 * Checks lazy sequences written as coroutines: when their bodies run, how long their frames live
 * and where the frames' memory comes from. Small producer coroutines report through a log the
 * caller owns or through a counter of live objects, and the tests advance them with iterators or
 * range-for loops. The counter is shared by all tests, so each sequence has to be gone before a
 * test ends. The last test repeats the producers and compares the pool's heap counter before and
 * after.
 */
#include "foundation/utils/Generator.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using kq::lib::utils::Generator;
using kq::lib::utils::GeneratorFramePool;

// Counts how many of these live, so a test can see a frame's locals being destroyed.
struct Probe {
    static inline int alive = 0;
    Probe() { ++alive; }
    // Declaring the copy constructor suppresses the implicit move, so handing a probe on to a
    // frame is counted as a copy and the balance stays right.
    Probe(const Probe&) { ++alive; }
    ~Probe() { --alive; }
};

// The log is a plain pointer kept in the frame, so it must outlive the sequence.
Generator<int> CountTo(int n, std::vector<std::string>* log) {
    log->push_back("start");
    for (int i = 1; i <= n; ++i) {
        log->push_back("yield " + std::to_string(i));
        co_yield i;
    }
    log->push_back("end");
}

Generator<int> Holding(Probe probe, int n) {
    (void)probe;
    Probe local;
    for (int i = 0; i < n; ++i) {
        co_yield i;
    }
}

// The inner sequence is taken by value and lives in this frame, so destroying the outer one
// destroys both.
Generator<int> Doubled(Generator<int> inner) {
    for (int value : inner) {
        co_yield value * 2;
    }
}

Generator<int> Throwing() {
    co_yield 1;
    throw std::runtime_error("broken sequence");
}

Generator<std::string> Words(std::string text) {
    std::string word;
    for (char c : text) {
        if (c == ' ') {
            co_yield word;
            word.clear();
        } else {
            word += c;
        }
    }
    // The last word has no space after it and must be yielded here. An empty text therefore gives
    // one empty word.
    co_yield word;
}

TEST(Generator, BodyRunsOnlyWhenAdvancedAndStepByStep) {
    std::vector<std::string> log;
    Generator<int> sequence = CountTo(2, &log);
    EXPECT_TRUE(log.empty()) << "making the sequence must not run its body";

    auto it = sequence.begin();
    EXPECT_EQ(log, (std::vector<std::string>{"start", "yield 1"}));
    EXPECT_EQ(*it, 1);
    ++it;
    EXPECT_EQ(log.back(), "yield 2");
    EXPECT_EQ(*it, 2);
    // The body goes on after its last yield only with this step, which is when "end" is logged and
    // the sequence finishes.
    ++it;
    EXPECT_EQ(log.back(), "end");
    EXPECT_TRUE(it == sequence.end());
}

TEST(Generator, AbandonedSequenceDestroysItsFrame) {
    ASSERT_EQ(Probe::alive, 0);
    {
        // The temporary probe dies with this statement, leaving the copy in the frame. The local
        // probe is not built until the first advance, which raises the count to 2.
        Generator<int> sequence = Holding(Probe{}, 100);
        EXPECT_EQ(Probe::alive, 1) << "the by-value parameter lives in the frame";
        for (int value : sequence) {
            EXPECT_EQ(Probe::alive, 2);
            // Leaves the body suspended at a yield with 96 values to go. Destroying the sequence
            // must still run the destructors of its parameter and its local.
            if (value == 3) {
                break;
            }
        }
    }
    EXPECT_EQ(Probe::alive, 0);
}

TEST(Generator, ParametersAreCopiedIntoTheFrame) {
    Generator<std::string> words = Words(std::string("lazy hex board"));  // the temporary is gone now
    std::vector<std::string> read;
    for (const std::string& word : words) {
        read.push_back(word);
    }
    EXPECT_EQ(read, (std::vector<std::string>{"lazy", "hex", "board"}));
}

TEST(Generator, SequencesNest) {
    std::vector<std::string> log;
    std::vector<int> read;
    for (int value : Doubled(CountTo(3, &log))) {
        read.push_back(value);
    }
    EXPECT_EQ(read, (std::vector<int>{2, 4, 6}));
}

TEST(Generator, ExceptionOfTheBodyReachesTheCaller) {
    Generator<int> sequence = Throwing();
    auto it = sequence.begin();
    EXPECT_EQ(*it, 1);
    // The exception comes out of the step that resumes the body, not out of begin, which stopped
    // at the first yield.
    EXPECT_THROW(++it, std::runtime_error);
}

TEST(Generator, WarmLoopTakesNoFrameFromTheHeap) {
    std::vector<std::string> log;
    log.reserve(64);
    auto run = [&] {
        int sum = 0;
        log.clear();
        for (int value : Doubled(CountTo(3, &log))) {
            sum += value;
        }
        for (int value : Holding(Probe{}, 4)) {
            sum += value;
        }
        return sum;
    };
    // The first run may take frames from the heap and fills the pool. The doubled part gives 2 + 4
    // + 6 = 12 and the second loop 0 + 1 + 2 + 3 = 6, so the sum is 18.
    EXPECT_EQ(run(), 18);
    const auto before = GeneratorFramePool::HeapAllocations();
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(run(), 18);
    }
    EXPECT_EQ(GeneratorFramePool::HeapAllocations(), before);
}

}  // namespace
