// The picker's test library (pickersim): scripted answers, a record of the calls, and the
// choice of front end for a test. It plugs into QamAppDlg's front-end slot as the test
// allocator plugs into the run-time seam; nothing of it is shipped, and a process that
// never calls it answers with the library's own front end.
#pragma once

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
// chooses its text only with result 1: the picker gives back a text or none.
PICKERSIM_API void script_choose_index(int index);  // zero-based, from the head of the list
PICKERSIM_API void script_choose_text(const std::string& text);
PICKERSIM_API void script_cancel();
PICKERSIM_API void script_answer(int result, const std::string& text);
PICKERSIM_API void script_answer_without_text(int result);
PICKERSIM_API void script_throw(const std::string& what);

// One call of the picker as the library saw it.
struct Call {
    HWND parent = nullptr;
    qam::picker::Texts texts;  // which list it was; read only while the list lives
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
