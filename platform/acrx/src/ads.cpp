// The ADS functions: LISP definitions, invocations and results, command-line output, the
// main window.
#include <acui.h>

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>

#include "hostState.h"

namespace host_runtime {

namespace {

// Replaces kind, text and number together, so a later acedRet call within one invocation
// overwrites an earlier one and no text or number of the old result stays behind.
// invoke_lisp_function returns whatever was stored last.
void setResult(LispResult::Kind kind, std::string text = {}, int value = 0) {
    state().result = LispResult{kind, std::move(text), value};
}

char gMainWindow;

}  // namespace
}  // namespace host_runtime

using host_runtime::quoted;
using host_runtime::state;

extern "C" {

int acedDefun(const char* name, int funcNumber) {
    SIM_LOG_CALL("acedDefun(" + quoted(name) + ", " + std::to_string(funcNumber) + ")");
    auto& s = state();
    if (const auto* hooks = host_runtime::plugin(); hooks && hooks->refuseDefun(name)) {
        return RTERROR;
    }
    // LISP lives in a drawing: with none open there is nowhere to define a function.
    std::vector<sim::host::LispDefinition>* definitions = host_runtime::currentDefinitions();
    if (definitions == nullptr) {
        return RTERROR;
    }
    std::string key = host_runtime::upper(name);
    definitions->erase(std::remove_if(definitions->begin(), definitions->end(),
                                      [&](auto& d) { return host_runtime::upper(d.name) == key; }),
                       definitions->end());
    definitions->push_back(sim::host::LispDefinition{name, funcNumber, s.currentApplication});
    return RTNORM;
}

int acedUndef(const char* name, int funcNumber) {
    SIM_LOG_CALL("acedUndef(" + quoted(name) + ", " + std::to_string(funcNumber) + ")");
    std::vector<sim::host::LispDefinition>* definitions = host_runtime::currentDefinitions();
    if (definitions == nullptr) {
        return RTERROR;
    }
    std::string key = host_runtime::upper(name);
    auto before = definitions->size();
    definitions->erase(
        std::remove_if(
            definitions->begin(), definitions->end(),
            [&](auto& d) { return host_runtime::upper(d.name) == key && d.code == funcNumber; }),
        definitions->end());
    return definitions->size() != before ? RTNORM : RTERROR;
}

int acedRegFunc(int (*function)(), int funcNumber) {
    SIM_LOG_CALL("acedRegFunc(" + simplugin::name_in_log(reinterpret_cast<const void*>(function)) +
                 ", " + std::to_string(funcNumber) + ")");
    if (const auto* hooks = host_runtime::plugin(); hooks && hooks->refuseRegFunc(funcNumber)) {
        return RTERROR;
    }
    state().externalFunctions[funcNumber] = function;
    return RTNORM;
}

// An application reads this while it handles kInvkSubrMsg, to learn which of its functions was
// called. The code is not reset afterwards; it stays until the next invocation or
// set_function_code.
int acedGetFunCode() {
    SIM_LOG_CALL("acedGetFunCode() = " + std::to_string(state().functionCode));
    return state().functionCode;
}

int acedRetStr(const char* text) {
    SIM_LOG_CALL("acedRetStr(" + quoted(text) + ")");
    host_runtime::setResult(sim::host::LispResult::kString, text);
    return RTNORM;
}

int acedRetNil() {
    SIM_LOG_CALL("acedRetNil()");
    host_runtime::setResult(sim::host::LispResult::kNil);
    return RTNORM;
}

int acedRetVoid() {
    SIM_LOG_CALL("acedRetVoid()");
    host_runtime::setResult(sim::host::LispResult::kVoid);
    return RTNORM;
}

int acedRetInt(int value) {
    SIM_LOG_CALL("acedRetInt(" + std::to_string(value) + ")");
    host_runtime::setResult(sim::host::LispResult::kInt, {}, value);
    return RTNORM;
}

int acutPrintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    int length = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string text(length > 0 ? static_cast<std::size_t>(length) : 0, '\0');
    if (length > 0) {
        std::vsnprintf(text.data(), text.size() + 1, format, again);
    }
    va_end(again);
    SIM_LOG_CALL("acutPrintf(" + quoted(text) + ")");
    host_runtime::print(text);
    return length;
}

int acedPrompt(const char* text) {
    SIM_LOG_CALL("acedPrompt(" + quoted(text) + ")");
    host_runtime::print(text);
    return RTNORM;
}

HWND adsw_acadMainWnd() {
    SIM_LOG_CALL("adsw_acadMainWnd()");
    return host_runtime::hostWindow();
}

}  // extern "C"

void InitAcUiDLL() {
    SIM_LOG_CALL("InitAcUiDLL()");
    if (const auto* hooks = host_runtime::plugin(); hooks != nullptr) {
        hooks->uiInitialised();
    }
}

namespace sim::host {

const LispDefinition* find_lisp_definition(const std::string& name) {
    std::vector<LispDefinition>* definitions = host_runtime::currentDefinitions();
    if (definitions == nullptr) {
        return nullptr;
    }
    std::string key = host_runtime::upper(name);
    for (const LispDefinition& definition : *definitions) {
        if (host_runtime::upper(definition.name) == key) {
            return &definition;
        }
    }
    return nullptr;
}

std::vector<LispDefinition> lisp_definitions() {
    std::vector<LispDefinition>* definitions = host_runtime::currentDefinitions();
    return definitions != nullptr ? *definitions : std::vector<LispDefinition>();
}

LispResult invoke_lisp_function(const LispDefinition& definition) {
    LispDefinition called = definition;  // the definition may be replaced by the call
    state().functionCode = called.code;
    state().result = LispResult{};
    if (called.application != nullptr) {
        host_runtime::sendMessage(*called.application, AcRx::kInvkSubrMsg);
    }
    return state().result;
}

void set_output_sink(std::function<void(const std::string&)> sink) {
    state().sink = std::move(sink);
}

void set_main_window(HWND window) {
    state().mainWindow = window;
}

}  // namespace sim::host

namespace host_runtime {

void setFunctionCode(int code) {
    state().functionCode = code;
}

LispResult lispResult() {
    return state().result;
}

HWND hostWindow() {
    HWND given = state().mainWindow;
    return given != nullptr ? given : reinterpret_cast<HWND>(&gMainWindow);
}

std::string quoted(const std::string& text) {
    std::string result = "\"";
    for (unsigned char c : text) {
        if (c == '\n') {
            result += "\\n";
        } else if (c == '"' || c == '\\') {
            result += '\\';
            result += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7f) {
            result += static_cast<char>(c);
        } else {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02x", c);
            result += escape;
        }
    }
    return result + "\"";
}

}  // namespace host_runtime
