// The picker's test library (pickersim): scripted answers, a record of the calls, and the
// choice of front end for a test. It plugs into QamAppDlg's front-end slot as the test
// allocator plugs into the run-time seam; nothing of it is shipped, and a process that
// never calls it answers with the library's own front end.
//
// A picker that bends its contract (another code than 0 or 1, a text left in the buffer of a
// pick that chose nothing, a 1 with nothing written) is no front end's answer: a stand-in for
// the library's entry gives it (bentEntry.cpp). On ELF this library is that stand-in,
// interposed before QamAppDlg's entry; on Windows it is a test-only QamAppDlg.dll in a folder
// of its own (bin/bentpicker), beside the test programs that need it.
#pragma once

#include <afxcoll.h>
#include <qamPicker.h>
#include <testonly.h>

#include <string>
#include <vector>

#if defined(_WIN32)
#if defined(pickersim_EXPORTS)
#define PICKERSIM_API __declspec(dllexport)
#else
#define PICKERSIM_API __declspec(dllimport)
#endif
#else
#define PICKERSIM_API __attribute__((visibility("default")))
#endif

namespace simtest::picker {

using qam::picker::Answer;
using qam::picker::choice_capacity;
using qam::picker::FrontEnd;
using qam::picker::Request;

// The front end that answers from now on, behind the record of calls; none gives the
// scripted one. Each call of this library plugs it into QamAppDlg's slot.
PICKERSIM_API void set_front_end(FrontEnd frontEnd);

// The scripted front end answers from a queue; with the queue empty it cancels. An answer
// with a result of its own (script_answer, script_answer_without_text) is the entry's
// stand-in's: the front end cancels, and the stand-in hands the caller that result, with the
// text in the choice buffer or the buffer as it was. Scripting one in a process whose entry
// is the shipped one ends the process with a message.
PICKERSIM_API void script_choose_index(int index);  // zero-based, from the head of the list
PICKERSIM_API void script_choose_text(const std::string& text);
PICKERSIM_API void script_cancel();
PICKERSIM_API void script_answer(int result, const std::string& text);
PICKERSIM_API void script_answer_without_text(int result);
PICKERSIM_API void script_throw(const std::string& what);

// One call of the picker as the library saw it.
struct Call {
    HWND parent = nullptr;
    const CStringList* list = nullptr;  // which list it was, as the entry was handed it
    std::vector<std::string> items;
    HINSTANCE resourceHandle = nullptr;  // MFC's current resource handle during the call
};

// Whether the calls from now on are kept for calls(); off until a test or tool turns it on,
// since every record holds a copy of the whole list.
PICKERSIM_API void record_calls(bool on);
// The calls answered while recording was on, oldest first.
PICKERSIM_API const std::vector<Call>& calls();
// Forgets the calls and the scripted answers, turns recording off, and answers with the
// scripted front end.
PICKERSIM_API void reset();

}  // namespace simtest::picker

// What the entry's stand-in asks of this library after the shipped entry has answered a call
// with `shipped`: the result to hand the caller, with a scripted bent answer's text written in
// the choice buffer. Looked up by name on Windows, where the stand-in is another library.
extern "C" PICKERSIM_API int simtest_picker_bend(const CStringList* list, int shipped,
                                                 char* choice);
