// A whole life of the real TORVEL.ARX, replayed once for every allocation it makes with
// that allocation failing, once more with every allocation from that one on failing, and
// once for every piece of its settings file with the read failing there. After each round
// the host must find everything as it was before the load, and at every recall the picker
// must show the history that the reference model keeps when the recordings that met the
// failure are left out.
//
// TORVEL_SWEEP_EVERY=k sweeps every k-th point only (the load's own points always); the
// build's own density, thinner for the sanitizer and Windows builds where a round costs
// far more, holds when it is not set, so that the program run alone sweeps as under CTest.
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "historyModel.h"
#include "platformFixture.h"
#include "portability.h"

#if !defined(_WIN32)
#include <signal.h>
#include <unistd.h>
#endif

namespace {

using Kind = sim::host::LispResult::Kind;

// --- The life -------------------------------------------------------------------------

struct Recording {
    bool lisp = false;  // heard through lispWillStart, else through commandWillStart
    std::string text;
};

// 2,000 texts, about 1,700 of them distinct, so that the history fills and then drops its
// oldest; among them texts that come back while still in the history and after they were
// dropped, texts that differ only in letter case, an empty text and a long one. The
// excluded texts, in several letter cases and through both notifications, and texts that
// only begin like them, are mixed in.
std::vector<Recording> lifeRecordings() {
    std::vector<Recording> texts;
    for (int i = 0; i < 2000; ++i) {
        if (i % 6 == 5) {
            // Earlier texts again: some a few steps back, some long gone from the history.
            int back = (i % 4 == 1) ? 1 + (i * 7) % std::min(i, 40) : 1 + (i * 7919) % i;
            texts.push_back(texts[static_cast<std::size_t>(i - back)]);
        } else if (i % 3 == 0) {
            texts.push_back(
                {true, "(setq v" + std::to_string(i) + " " + std::to_string(i % 9) + ")"});
        } else if (i % 50 == 7) {
            // The latest command again, in small letters: another text.
            auto command = std::find_if(texts.rbegin(), texts.rend(), [](const Recording& r) {
                return r.text.rfind("CMD", 0) == 0;
            });
            texts.push_back({false, ascii::lower(command->text)});
        } else {
            texts.push_back({false, "CMD" + std::to_string(i)});
        }
    }
    texts[300] = {false, ""};
    texts[301] = {true, std::string(1500, 'L')};
    const std::vector<Recording> excluded = {
        {true, "(TORVEL)"},  {true, "(torvel)"}, {true, "(C:TO)"},    {true, "(c:To)"},
        {false, "(TORVEL)"}, {false, "(c:to)"},  {true, "(TORVEL) "}, {true, "(C:TO"}};
    std::vector<Recording> life;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        life.push_back(texts[i]);
        if (i % 250 == 100) {
            for (const Recording& text : excluded) {
                life.push_back(text);
            }
        }
    }
    return life;
}

// 150 lines: settings of more than 100 names, so that the table fills; names given twice;
// signs, blanks and line ends of every kind; lines that are no setting; and lines longer
// than a piece of 255 characters.
std::string lifeSettingsFile() {
    std::string file;
    for (int line = 0; line < 150; ++line) {
        std::string number = std::to_string(line);
        switch (line % 10) {
            case 3:
                file += "; not a setting " + number + "\n";
                break;
            case 5:
                file += "  WIDTH" + number + "\t=  -" + number + ",+" + number + " trailing\r\n";
                break;
            case 7:
                file += "NAME" + std::to_string(line - 7) + " = 1,2\n";  // a name again
                break;
            case 9:
                file += "LONG" + number + " = 1,2 " + std::string(200 + line * 3, 'x') + "\n";
                break;
            default:
                file += "NAME" + number + " = " + number + "," + std::to_string(line * 7) + "\n";
        }
    }
    return file;
}

// The pieces in which a reader of at most 255 characters at a time takes the file.
long piecesOf(const std::string& file) {
    long pieces = 0;
    std::size_t start = 0;
    while (start < file.size()) {
        std::size_t end = file.find('\n', start);
        std::size_t line = (end == std::string::npos ? file.size() : end + 1) - start;
        pieces += static_cast<long>((line + 254) / 255);
        start += line;
    }
    return pieces;
}

// The answers the picker gives at each recall.
enum class Answer { kHead, kOldest, kTorvelText, kCancel, kEmptyText, kOverLong };
const Answer kRecalls[] = {Answer::kHead,   Answer::kOldest,    Answer::kTorvelText,
                           Answer::kCancel, Answer::kEmptyText, Answer::kOverLong};
const std::string kOverLongAnswer(1500, 'A');
constexpr std::size_t kChoiceRoom = 1023;  // the choice buffer's 1024 bytes with their zero

// --- The failure of a round -----------------------------------------------------------

struct Failure {
    enum Mode { kNone, kOnce, kFromThenOn, kRead };
    Mode mode = kNone;
    long point = 0;  // the allocation that fails first, or the pieces read before the error

    // Whether allocation number `attempt` of the round is made to fail.
    bool fails(long attempt) const {
        return (mode == kOnce && attempt == point) || (mode == kFromThenOn && attempt >= point);
    }
    // Whether any of the allocations numbered from `before` + 1 to `after` failed.
    bool metBetween(long before, long after) const {
        if (mode == kOnce) {
            return before < point && point <= after;
        }
        return mode == kFromThenOn && after > before && after >= point;
    }
    std::string describe() const {
        switch (mode) {
            case kOnce:
                return "allocation " + std::to_string(point) + " failing";
            case kFromThenOn:
                return "every allocation from " + std::to_string(point) + " on failing";
            case kRead:
                return "the read failing after " + std::to_string(point) + " pieces";
            case kNone:
                break;
        }
        return "no failure";
    }
};

// What a round found, for the next rounds and the figures.
struct RoundFacts {
    long loadAllocations = 0;
    long allocations = 0;
};

#if !defined(_WIN32)
// Names the round on standard error when it crashes, then lets the signal take its course
// (under a sanitizer, to the sanitizer's own report).
char gRoundInCourse[160];
struct sigaction gPrevious[32];

void reportCrashedRound(int signal) {
    const char prefix[] = "\nsweep: crashed in the round with ";
    ssize_t ignored = write(STDERR_FILENO, prefix, sizeof prefix - 1);
    ignored = write(STDERR_FILENO, gRoundInCourse, std::strlen(gRoundInCourse));
    ignored = write(STDERR_FILENO, "\n", 1);
    (void)ignored;
    sigaction(signal, &gPrevious[signal], nullptr);
    if (signal == SIGABRT || signal == SIGFPE) {
        raise(signal);
    }
}

// Installed once per process: installed again, it would keep itself as the action to
// restore, and a crash would come back to it for ever.
void watchForCrashes() {
    static bool watching = false;
    if (watching) {
        return;
    }
    watching = true;
    struct sigaction action {};
    action.sa_handler = reportCrashedRound;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGSEGV, SIGBUS, SIGABRT, SIGFPE, SIGILL}) {
        sigaction(signal, &action, &gPrevious[signal]);
    }
}

void announceRound(const Failure& failure) {
    std::snprintf(gRoundInCourse, sizeof gRoundInCourse, "%s", failure.describe().c_str());
}
#else
void watchForCrashes() {}
void announceRound(const Failure&) {}
#endif

long sweepDensity() {
    const char* every = std::getenv("TORVEL_SWEEP_EVERY");
    long k = every != nullptr ? std::atol(every) : TORVEL_SWEEP_EVERY_DEFAULT;
    return k > 0 ? k : 1;
}

// Where the two lists first differ, for a failure message that does not print 1,000 texts.
std::string difference(const std::vector<std::string>& shown,
                       const std::vector<std::string>& model) {
    std::size_t i = 0;
    while (i < shown.size() && i < model.size() && shown[i] == model[i]) {
        ++i;
    }
    auto at = [](const std::vector<std::string>& texts, std::size_t index) {
        return index < texts.size() ? simtest::host::quote(texts[index].substr(0, 40)) : "(none)";
    };
    return "the picker showed " + std::to_string(shown.size()) + " texts, the model holds " +
           std::to_string(model.size()) + "; first difference at " + std::to_string(i) +
           ": shown " + at(shown, i) + ", model " + at(model, i);
}

class WholeLifeSweep : public PlatformTest {
  protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // The call log would grow by every platform call of thousands of rounds; the
        // picker's record is what the history is read from.
        simtest::record_calls(false);
        directory.write("ZUV_DCL.CFG", settings);
        settingsPath = directory.path() + "/ZUV_DCL.CFG";
        baselineBlocks = simtest::crt::live_blocks();
        watchForCrashes();
    }

    // One whole life under the failure; records what it found. Stops at the first check
    // that fails, since the state after it says nothing more.
    void round(const Failure& failure, RoundFacts& facts) {
        announceRound(failure);
        SCOPED_TRACE("round with " + failure.describe());
        simtest::host::reset();
        simtest::picker::reset();
        simtest::picker::record_calls(true);
        simtest::crt::reset_allocation_stats();
        simtest::crt::fail_read_after(-1);
        if (failure.mode == Failure::kOnce) {
            simtest::crt::fail_allocation(failure.point);
        } else if (failure.mode == Failure::kFromThenOn) {
            simtest::crt::fail_allocations_from(failure.point);
        } else if (failure.mode == Failure::kRead) {
            simtest::crt::fail_read_after(failure.point);
        }

        std::string why;
        ASSERT_TRUE(sim::host::load_application(TORVEL_ARX_PATH, &why))
            << "the module never refuses to load: " << why;
        facts.loadAllocations = simtest::crt::allocation_count();
        ASSERT_FALSE(isFileOpenInThisProcess(settingsPath)) << "the settings file is closed";
        // The load allocates, in this order, the link in MFC's resource chain (at the
        // library's attachment), the function table's block for torvel, the recorder and
        // then its index. Whatever of them failed, the module goes on without it; a
        // recorder without its index walks its list, and keeps every text all the same.
        ASSERT_GE(facts.loadAllocations, failure.fails(3) ? 3 : 4)
            << "the link, the function table, the recorder and its index";
        bool hasLink = !failure.fails(1);
        bool hasTorvel = !failure.fails(2);
        bool hasRecorder = !failure.fails(3);
        ASSERT_EQ(simtest::mfc::resource_chain_length(), hasLink ? 1 : 0);
        ASSERT_EQ(sim::host::find_lisp_definition("torvel") != nullptr, hasTorvel);
        ASSERT_EQ(simtest::host::reactors().size(), hasRecorder ? 1u : 0u);

        // A recording that cannot allocate what it needs leaves the history as it was;
        // without a recorder nothing is kept, and the model stays empty.
        std::vector<bool> kept(recordings.size());
        for (std::size_t i = 0; i < recordings.size(); ++i) {
            long before = simtest::crt::allocation_count();
            if (recordings[i].lisp) {
                sim::host::run_lisp_line(recordings[i].text);
            } else {
                sim::host::run_host_command(recordings[i].text);
            }
            kept[i] = hasRecorder && !failure.metBetween(before, simtest::crt::allocation_count());
        }
        HistoryModel model = modelOf(kept);

        recallEach(failure, hasTorvel, hasRecorder, model);
        ASSERT_FALSE(testing::Test::HasFatalFailure());
        simtest::host::new_drawing();
        ASSERT_EQ(sim::host::find_lisp_definition("torvel") != nullptr, hasTorvel)
            << "every drawing defines torvel again";
        recallEach(failure, hasTorvel, hasRecorder, model);
        ASSERT_FALSE(testing::Test::HasFatalFailure());

        ASSERT_TRUE(sim::host::unload_application("TORVEL.ARX", &why)) << why;
        facts.allocations = simtest::crt::allocation_count();
        EXPECT_EQ(simtest::crt::live_blocks(), baselineBlocks) << "blocks left behind";
        EXPECT_THAT(simtest::host::reactors(), testing::IsEmpty());
        EXPECT_THAT(sim::host::applications(), testing::IsEmpty());
        EXPECT_EQ(simtest::mfc::resource_chain_length(), 0);
        EXPECT_EQ(simtest::mfc::attached_extension_count(), 0);
        EXPECT_FALSE(isFileOpenInThisProcess(settingsPath));
    }

    // Evaluates (torvel) once for every answer of the picker, checking each time that the
    // picker is shown the model's history, and what comes back.
    void recallEach(const Failure& failure, bool hasTorvel, bool hasRecorder, HistoryModel& model) {
        for (Answer answer : kRecalls) {
            const sim::host::LispDefinition* torvel = sim::host::find_lisp_definition("torvel");
            if (!hasTorvel) {
                // Without its table entry torvel was never defined: there is nothing to call.
                ASSERT_EQ(torvel, nullptr);
                continue;
            }
            ASSERT_NE(torvel, nullptr);
            std::optional<std::string> chosen = scriptPicker(answer, model);
            std::size_t pickerCalls = simtest::picker::calls().size();
            long before = simtest::crt::allocation_count();
            sim::host::LispResult result = simtest::host::run_lisp_call(*torvel);
            long after = simtest::crt::allocation_count();
            SCOPED_TRACE("answer " + std::to_string(static_cast<int>(answer)));
            if (!hasRecorder) {
                ASSERT_EQ(result.kind, Kind::kNone) << "without a recorder torvel sets no result";
                ASSERT_EQ(simtest::picker::calls().size(), pickerCalls) << "and shows no picker";
                simtest::picker::reset();
                simtest::picker::record_calls(true);
                continue;
            }
            ASSERT_EQ(simtest::picker::calls().size(), pickerCalls + 1);
            const std::vector<std::string>& shown = simtest::picker::calls().back().items;
            ASSERT_TRUE(shown == model.texts) << difference(shown, model.texts);
            if (chosen) {
                ASSERT_EQ(result.kind, Kind::kString);
                ASSERT_TRUE(result.text == *chosen)
                    << simtest::host::quote(result.text.substr(0, 40));
                if (!failure.metBetween(before, after)) {
                    model.record(*chosen);
                }
            } else {
                ASSERT_EQ(result.kind, Kind::kNil);
            }
            // Only the last call is needed; each holds a copy of the whole history.
            simtest::picker::reset();
            simtest::picker::record_calls(true);
        }
    }

    // Scripts the picker's next answer; gives the text torvel is to give back, none for nil.
    static std::optional<std::string> scriptPicker(Answer answer, const HistoryModel& model) {
        const std::vector<std::string>& texts = model.texts;
        switch (answer) {
            case Answer::kHead:
            case Answer::kOldest:
                if (texts.empty()) {
                    simtest::picker::script_cancel();
                    return std::nullopt;
                }
                simtest::picker::script_choose_index(
                    answer == Answer::kHead ? 0 : static_cast<int>(texts.size()) - 1);
                // An empty text in the history is chosen like any other and gives nil.
                if (const std::string& text =
                        answer == Answer::kHead ? texts.front() : texts.back();
                    !text.empty()) {
                    return text.substr(0, kChoiceRoom);
                }
                return std::nullopt;
            case Answer::kTorvelText:
                simtest::picker::script_answer(1, "(TORVEL)");
                return std::string("(TORVEL)");
            case Answer::kCancel:
                simtest::picker::script_cancel();
                return std::nullopt;
            case Answer::kEmptyText:
                simtest::picker::script_answer(1, "");
                return std::nullopt;
            case Answer::kOverLong:
                simtest::picker::script_answer(1, kOverLongAnswer);
                return kOverLongAnswer.substr(0, kChoiceRoom);
        }
        return std::nullopt;
    }

    // The model after the recordings marked kept. The clean life's model is kept before
    // every hundredth recording: the replay starts at the last of those points before the
    // first recording left out, and stops as soon as the model is back to the clean one's
    // with nothing more left out, since from there on the two go the same way.
    HistoryModel modelOf(const std::vector<bool>& kept) {
        if (cleanModels.empty()) {
            HistoryModel clean;
            for (std::size_t i = 0; i < recordings.size(); ++i) {
                if (i % kCleanModelStride == 0) {
                    cleanModels.push_back(clean);
                }
                clean.record(recordings[i].text);
            }
            cleanModels.push_back(clean);  // after the last recording
        }
        std::size_t firstLeftOut = 0;
        while (firstLeftOut < kept.size() && kept[firstLeftOut]) {
            ++firstLeftOut;
        }
        if (firstLeftOut == kept.size()) {
            return cleanModels.back();
        }
        std::size_t lastLeftOut = kept.size() - 1;
        while (kept[lastLeftOut]) {
            --lastLeftOut;
        }
        std::size_t from = firstLeftOut / kCleanModelStride;
        HistoryModel model = cleanModels[from];
        for (std::size_t i = from * kCleanModelStride; i < kept.size(); ++i) {
            if (i > lastLeftOut && i % kCleanModelStride == 0 &&
                model.texts == cleanModels[i / kCleanModelStride].texts) {
                return cleanModels.back();
            }
            if (kept[i]) {
                model.record(recordings[i].text);
            }
        }
        return model;
    }

    // A round without failure: the figures every other round is measured against.
    RoundFacts cleanRound() {
        RoundFacts facts;
        round(Failure{}, facts);
        return facts;
    }

    // Runs a round for every k-th point from 1 to `points` and for each of the load's own
    // points, those of one part only when the sweep is split; gives how many rounds ran.
    long sweep(Failure::Mode mode, long points, long loadPoints, int part, int parts) {
        long every = sweepDensity();
        long rounds = 0;
        long swept = 0;  // points of the whole sweep so far, whichever part runs them
        for (long point = 1; point <= points && !HasFailure(); ++point) {
            if (point > loadPoints && (point - 1) % every != 0) {
                continue;
            }
            if (swept++ % parts != part) {
                continue;
            }
            RoundFacts facts;
            round(Failure{mode, point}, facts);
            ++rounds;
        }
        return rounds;
    }

    TemporaryDirectory directory;
    std::string settingsPath;
    const std::string settings = lifeSettingsFile();
    const std::vector<Recording> recordings = lifeRecordings();
    long baselineBlocks = 0;
    static constexpr std::size_t kCleanModelStride = 100;
    std::vector<HistoryModel>
        cleanModels;  // the clean life's, before every 100th recording and at the end
};

TEST_F(WholeLifeSweep, TheLifeFillsTheHistoryAndDropsItsOldest) {
    HistoryModel model;
    std::vector<std::string> distinct;
    for (const Recording& recording : recordings) {
        model.record(recording.text);
        if (!excludedFromHistory(recording.text) &&
            std::find(distinct.begin(), distinct.end(), recording.text) == distinct.end()) {
            distinct.push_back(recording.text);
        }
    }
    EXPECT_EQ(model.texts.size(), model.capacity);
    EXPECT_GT(model.dropped, 600u);
    EXPECT_GT(distinct.size(), 1600u);
    EXPECT_LT(distinct.size(), 1800u);
    EXPECT_EQ(std::count(settings.begin(), settings.end(), '\n'), 150);

    RoundFacts facts = cleanRound();
    EXPECT_GT(facts.allocations, 1700) << "every distinct text costs at least its copy";
}

// Each mode is split into parts, so that CTest runs them side by side; run alone, the
// program sweeps them all.
constexpr int kParts = 4;

class AllocationSweep : public WholeLifeSweep,
                        public testing::WithParamInterface<std::tuple<Failure::Mode, int>> {};

TEST_P(AllocationSweep, EveryAllocationOfAWholeLife) {
    auto [mode, part] = GetParam();
    RoundFacts clean = cleanRound();
    ASSERT_FALSE(HasFailure());
    long rounds = sweep(mode, clean.allocations, clean.loadAllocations, part, kParts);
    std::printf("[ figures  ] %s, part %d of %d: %ld rounds of %ld allocation points (every %ld)\n",
                mode == Failure::kOnce ? "failing once" : "failing from then on", part + 1, kParts,
                rounds, clean.allocations, sweepDensity());
    RecordProperty("allocation_points", std::to_string(clean.allocations));
    RecordProperty("rounds", std::to_string(rounds));
}

INSTANTIATE_TEST_SUITE_P(Modes, AllocationSweep,
                         testing::Combine(testing::Values(Failure::kOnce, Failure::kFromThenOn),
                                          testing::Range(0, kParts)),
                         [](const testing::TestParamInfo<std::tuple<Failure::Mode, int>>& param) {
                             return std::string(std::get<0>(param.param) == Failure::kOnce
                                                    ? "FailingOnce"
                                                    : "FailingFromThenOn") +
                                    "Part" + std::to_string(std::get<1>(param.param) + 1);
                         });

// A read error ends the reading as the end of the file does; it changes nothing else of
// the life. Points run from an error at the first piece to one just after the last.
TEST_F(WholeLifeSweep, EveryReadOfTheSettingsFileFailing) {
    long pieces = piecesOf(settings);
    ASSERT_GT(pieces, 150) << "the long lines are read in more than one piece";
    long every = sweepDensity();
    long rounds = 0;
    for (long read = 0; read <= pieces && !HasFailure(); ++read) {
        if (read % every != 0 && read != pieces) {
            continue;
        }
        RoundFacts facts;
        round(Failure{Failure::kRead, read}, facts);
        ++rounds;
    }
    std::printf("[ figures  ] read failing: %ld of %ld read points swept (every %ld)\n", rounds,
                pieces + 1, every);
    RecordProperty("read_points", std::to_string(pieces + 1));
}

}  // namespace
