// Fuzzes the module's message dispatcher through the real TORVEL.ARX: each input is loaded
// afresh by the stand-in loader, then sent host messages of any code in any order (unload
// before start-up, start-up twice, invocations before any drawing, with any function
// code), editor notifications and picker answers. A small model of what the module is to
// do follows each step: the table's entries, whether a recorder is attached, and the
// history in the one model; the host must see that, and after the host's last unload the
// module must leave no reactor, block or MFC attachment behind.
//
// Input: one step per byte, its low three bits the kind, with an argument in the next byte:
//   0 code   sends the message (code % 20 - 3, so -3 to 16) and expects kRetOK;
//   1 code   evaluates torvel under function code (code % (entries + 3) - 1);
//   2 text   fires commandWillStart with a text of the vocabulary;
//   3 text   fires lispWillStart with a text of the vocabulary;
//   4 how    queues the picker's next answer: choose a position, cancel, or a raw answer;
//   5 ...    fires commandWillStart with the bytes up to the next zero byte;
//   6, 7     a thread starts and ends while the library is loaded.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>
#include <vector>

#include "historyModel.h"
#include "pickersim.h"
#include "simtest.h"
#include "simtestHost.h"
#include "simtestMfc.h"
#include "win32api.h"

namespace {

void require(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "dispatcher fuzzer: %s\n", what);
        std::abort();
    }
}

const char* const kVocabulary[] = {
    "LINE", "line",       "(TORVEL)",         "(torvel)", "(C:TO)", "(c:to) ",
    "",     "(setq a 1)", "\xb0\xa1\xb0\xa2", "CIRCLE",   "%s%n",   "(torvel) "};
constexpr std::size_t kVocabularySize = sizeof kVocabulary / sizeof kVocabulary[0];

// A picker answer as queued, resolved against the list when the picker is called.
struct Queued {
    enum Kind { kPosition, kCancel, kRaw, kRawWithoutText } kind = kCancel;
    int position = 0;
    int result = 1;
    std::string text;
};

// What the module is to hold after each step.
struct Model {
    int entries = 0;  // "torvel" is appended at every start-up
    bool recorder = false;
    HistoryModel history;
    std::deque<Queued> answers;
};

std::string gOutput;

// One step of an input, decoded: its kind, its argument byte and, for kind 5, its text; and
// where the next step starts.
struct Step {
    int kind = 0;
    std::uint8_t argument = 0;
    std::string text;
    std::size_t next = 0;
};

// The step that starts at the byte `at` of the input.
Step decode(const std::uint8_t* data, std::size_t size, std::size_t at) {
    Step step;
    step.kind = data[at] & 7;
    if (step.kind == 5) {
        std::size_t end = at + 1;
        while (end < size && data[end] != 0) {
            step.text += static_cast<char>(data[end++]);
        }
        step.next = end + 1;  // after the zero byte
        return step;
    }
    step.argument = at + 1 < size ? data[at + 1] : 0;
    step.next = at + 2;
    return step;
}

// The module as loaded for one input, and what it is to hold.
struct Session {
    HMODULE module = nullptr;
    sim::host::Application application;
    Model model;
};

// 0: sends the message and expects kRetOK, the module's state following it.
void sendMessage(Session& session, const Step& step) {
    Model& model = session.model;
    int code = step.argument % 20 - 3;
    if (code == AcRx::kInvkSubrMsg) {
        // A bare invocation asks for a function code outside the table, so that it cannot
        // take an answer queued for the picker behind the model's back.
        simtest::host::set_function_code(-1);
    }
    require(simtest::host::send_message(session.application, code) == AcRx::kRetOK,
            "every message is answered kRetOK");
    if (code == AcRx::kInitAppMsg) {
        ++model.entries;
        model.recorder = true;
    } else if (code == AcRx::kUnloadAppMsg) {
        model.recorder = false;
        model.history.clear();
    } else if (code == AcRx::kInvkSubrMsg) {
        require(gOutput == (model.entries == 0 ? "" : "\nUnknown subroutine!"),
                "a bare invocation outside the table says so, when there is a table");
    } else {
        require(gOutput.empty(), "no other message prints");
    }
}

// The text that the picker's next answer chooses, resolved against the history; none when
// it chooses nothing.
bool chosenText(Model& model, std::string& chosen) {
    Queued answer = model.answers.empty() ? Queued{} : model.answers.front();
    if (!model.answers.empty()) {
        model.answers.pop_front();
    }
    const std::vector<std::string>& texts = model.history.texts;
    if (answer.kind == Queued::kPosition && answer.position >= 0 &&
        static_cast<std::size_t>(answer.position) < texts.size()) {
        chosen = texts[static_cast<std::size_t>(answer.position)].substr(0, 1023);
        return true;
    }
    if (answer.kind == Queued::kRaw && answer.result == 1) {
        chosen = answer.text.substr(0, answer.text.find('\0'));
        return true;
    }
    return false;
}

// 1: evaluates torvel under a function code in or around the table.
void invokeTorvel(Session& session, const Step& step) {
    Model& model = session.model;
    int code = step.argument % (model.entries + 3) - 1;
    std::size_t pickerCalls = simtest::picker::calls().size();
    sim::host::LispDefinition torvel{"torvel", code, &session.application};
    sim::host::LispResult result = simtest::host::run_lisp_call(torvel);
    bool pickerCalled = simtest::picker::calls().size() == pickerCalls + 1;
    if (model.entries == 0) {
        require(gOutput.empty() && result.kind == sim::host::LispResult::kNone,
                "with no entry an invocation does nothing");
        return;
    }
    if (code < 0 || code >= model.entries) {
        require(gOutput == "\nUnknown subroutine!", "a code outside the table");
        require(result.kind == sim::host::LispResult::kNone, "and no result");
        return;
    }
    require(!gOutput.empty(), "torvel prints its banner");
    if (!model.recorder) {
        require(!pickerCalled && result.kind == sim::host::LispResult::kNone,
                "without a recorder torvel shows no picker and sets no result");
        return;
    }
    require(pickerCalled, "torvel shows the picker");
    require(simtest::picker::calls().back().items == model.history.texts,
            "the picker shows the history");
    std::string chosen;
    if (chosenText(model, chosen) && !chosen.empty()) {
        require(result.kind == sim::host::LispResult::kString && result.text == chosen,
                "torvel gives the chosen text");
        model.history.record(chosen);
    } else {
        require(result.kind == sim::host::LispResult::kNil, "or nil");
    }
}

// A command line run at the host, recorded while a recorder is attached.
void runCommand(Session& session, const std::string& text) {
    sim::host::run_host_command(text);
    if (session.model.recorder) {
        session.model.history.record(text);
    }
}

// 2: fires commandWillStart with a text of the vocabulary.
void runVocabularyCommand(Session& session, const Step& step) {
    runCommand(session, kVocabulary[step.argument % kVocabularySize]);
}

// 3: fires lispWillStart with a text of the vocabulary.
void runVocabularyLisp(Session& session, const Step& step) {
    const char* text = kVocabulary[step.argument % kVocabularySize];
    sim::host::run_lisp_line(text);
    if (session.model.recorder) {
        session.model.history.record(text);
    }
}

// 4: queues the picker's next answer: a position, a cancel, or a raw answer with or
// without a text.
void queueAnswer(Session& session, const Step& step) {
    std::uint8_t argument = step.argument;
    Queued answer;
    switch (argument % 4) {
        case 0:
            answer.kind = Queued::kPosition;
            answer.position = argument / 4 % 8 - 1;
            simtest::picker::script_choose_index(answer.position);
            break;
        case 1:
            answer.kind = Queued::kCancel;
            simtest::picker::script_cancel();
            break;
        case 2:
            answer.kind = Queued::kRaw;
            answer.result = argument / 4 % 4;
            answer.text = kVocabulary[argument / 16 % kVocabularySize];
            simtest::picker::script_answer(answer.result, answer.text);
            break;
        default:
            answer.kind = Queued::kRawWithoutText;
            answer.result = argument / 4 % 3;
            simtest::picker::script_answer_without_text(answer.result);
            break;
    }
    session.model.answers.push_back(answer);
}

// 5: fires commandWillStart with the step's own bytes.
void runRawCommand(Session& session, const Step& step) {
    runCommand(session, step.text);
}

// 6, 7: a thread starts and ends while the library is loaded.
void startAndEndThread(Session& session, const Step&) {
    sim::win32::notify_thread(session.module, true);
    sim::win32::notify_thread(session.module, false);
}

// The steps by kind, the low three bits of a step's first byte.
using StepRun = void (*)(Session&, const Step&);
constexpr StepRun kSteps[8] = {sendMessage, invokeTorvel,  runVocabularyCommand, runVocabularyLisp,
                               queueAnswer, runRawCommand, startAndEndThread,    startAndEndThread};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    simtest::crt::use_test_allocator(true);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    simtest::host::reset();
    simtest::picker::reset();
    simtest::picker::record_calls(true);
    sim::host::set_output_sink([](const std::string& text) { gOutput += text; });
    long baseline = simtest::crt::live_blocks();

    Session session;
    session.module = LoadLibraryA(TORVEL_ARX_PATH);
    require(session.module != nullptr, "TORVEL.ARX loads");
    sim::host::Application& application = session.application;
    application.name = "TORVEL.ARX";
    application.path = TORVEL_ARX_PATH;
    application.module = session.module;
    application.entryPoint =
        sim::win32::proc_as<AcRxEntryPointProc>(GetProcAddress(session.module, "acrxEntryPoint"));
    require(application.entryPoint != nullptr, "TORVEL.ARX exports acrxEntryPoint");

    for (std::size_t at = 0; at < size;) {
        Step step = decode(data, size, at);
        gOutput.clear();
        kSteps[step.kind](session, step);
        require(simtest::host::reactors().size() == (session.model.recorder ? 1u : 0u),
                "one recorder attached after a start-up, none after a shut-down");
        at = step.next;
    }

    // The host ends as it always does: the module hears kUnloadAppMsg, then it is freed.
    require(simtest::host::send_message(application, AcRx::kUnloadAppMsg) == AcRx::kRetOK,
            "the last unload is answered kRetOK");
    require(simtest::host::reactors().empty(), "no reactor is left in the editor");
    require(FreeLibrary(session.module), "TORVEL.ARX is freed");
    require(simtest::crt::live_blocks() == baseline, "the module left blocks behind");
    require(simtest::mfc::resource_chain_length() == 0, "no resource-chain link is left");
    require(simtest::mfc::attached_extension_count() == 0, "no extension library stays attached");
    sim::host::set_output_sink(nullptr);
    return 0;
}
