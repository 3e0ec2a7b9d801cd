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

    HMODULE module = LoadLibraryA(TORVEL_ARX_PATH);
    require(module != nullptr, "TORVEL.ARX loads");
    sim::host::Application application;
    application.name = "TORVEL.ARX";
    application.path = TORVEL_ARX_PATH;
    application.module = module;
    application.entryPoint =
        sim::win32::proc_as<AcRxEntryPointProc>(GetProcAddress(module, "acrxEntryPoint"));
    require(application.entryPoint != nullptr, "TORVEL.ARX exports acrxEntryPoint");

    Model model;
    for (std::size_t at = 0; at < size; at += 2) {
        int kind = data[at] & 7;
        std::uint8_t argument = at + 1 < size ? data[at + 1] : 0;
        gOutput.clear();
        switch (kind) {
            case 0: {
                int code = argument % 20 - 3;
                if (code == AcRx::kInvkSubrMsg) {
                    // A bare invocation asks for a function code outside the table, so that
                    // it cannot take an answer queued for the picker behind the model's back.
                    simtest::host::set_function_code(-1);
                }
                require(simtest::host::send_message(application, code) == AcRx::kRetOK,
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
                break;
            }
            case 1: {
                int code = argument % (model.entries + 3) - 1;
                std::size_t pickerCalls = simtest::picker::calls().size();
                sim::host::LispDefinition torvel{"torvel", code, &application};
                sim::host::LispResult result = simtest::host::run_lisp_call(torvel);
                bool pickerCalled = simtest::picker::calls().size() == pickerCalls + 1;
                if (model.entries == 0) {
                    require(gOutput.empty() && result.kind == sim::host::LispResult::kNone,
                            "with no entry an invocation does nothing");
                } else if (code < 0 || code >= model.entries) {
                    require(gOutput == "\nUnknown subroutine!", "a code outside the table");
                    require(result.kind == sim::host::LispResult::kNone, "and no result");
                } else {
                    require(!gOutput.empty(), "torvel prints its banner");
                    if (!model.recorder) {
                        require(!pickerCalled && result.kind == sim::host::LispResult::kNone,
                                "without a recorder torvel shows no picker and sets no result");
                        break;
                    }
                    require(pickerCalled, "torvel shows the picker");
                    require(simtest::picker::calls().back().items == model.history.texts,
                            "the picker shows the history");
                    Queued answer = model.answers.empty() ? Queued{} : model.answers.front();
                    if (!model.answers.empty()) {
                        model.answers.pop_front();
                    }
                    std::string chosen;
                    bool hasText = false;
                    const std::vector<std::string>& texts = model.history.texts;
                    if (answer.kind == Queued::kPosition && answer.position >= 0 &&
                        static_cast<std::size_t>(answer.position) < texts.size()) {
                        chosen = texts[static_cast<std::size_t>(answer.position)].substr(0, 1023);
                        hasText = true;
                    } else if (answer.kind == Queued::kRaw && answer.result == 1) {
                        chosen = answer.text.substr(0, answer.text.find('\0'));
                        hasText = true;
                    }
                    if (hasText && !chosen.empty()) {
                        require(
                            result.kind == sim::host::LispResult::kString && result.text == chosen,
                            "torvel gives the chosen text");
                        model.history.record(chosen);
                    } else {
                        require(result.kind == sim::host::LispResult::kNil, "or nil");
                    }
                }
                break;
            }
            case 2:
            case 3: {
                const char* text = kVocabulary[argument % kVocabularySize];
                if (kind == 2) {
                    sim::host::run_host_command(text);
                } else {
                    sim::host::run_lisp_line(text);
                }
                if (model.recorder) {
                    model.history.record(text);
                }
                break;
            }
            case 4: {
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
                model.answers.push_back(answer);
                break;
            }
            case 5: {
                std::string text;
                std::size_t end = at + 1;
                while (end < size && data[end] != 0) {
                    text += static_cast<char>(data[end++]);
                }
                sim::host::run_host_command(text);
                if (model.recorder) {
                    model.history.record(text);
                }
                at = end - 1;  // the next step starts after the zero byte
                break;
            }
            default:
                sim::win32::notify_thread(module, true);
                sim::win32::notify_thread(module, false);
                break;
        }
        require(simtest::host::reactors().size() == (model.recorder ? 1u : 0u),
                "one recorder attached after a start-up, none after a shut-down");
    }

    // The host ends as it always does: the module hears kUnloadAppMsg, then it is freed.
    require(simtest::host::send_message(application, AcRx::kUnloadAppMsg) == AcRx::kRetOK,
            "the last unload is answered kRetOK");
    require(simtest::host::reactors().empty(), "no reactor is left in the editor");
    require(FreeLibrary(module), "TORVEL.ARX is freed");
    require(simtest::crt::live_blocks() == baseline, "the module left blocks behind");
    require(simtest::mfc::resource_chain_length() == 0, "no resource-chain link is left");
    require(simtest::mfc::attached_extension_count() == 0, "no extension library stays attached");
    sim::host::set_output_sink(nullptr);
    return 0;
}
