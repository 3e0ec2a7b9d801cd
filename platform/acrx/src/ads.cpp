// The ADS functions: LISP definitions, invocations and results, command-line output, the
// main window.
#include <acui.h>

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>

#include "hostState.h"

namespace sim::host::detail {

namespace {

void setResult(LispResult::Kind kind, std::string text = {}, int value = 0) {
    state().result = LispResult{kind, std::move(text), value};
}

char gMainWindow;

}  // namespace
}  // namespace sim::host::detail

using sim::host::quote;
using sim::host::detail::state;

extern "C" {

int acedDefun(const char* name, int funcNumber) {
    SIM_LOG_CALL("acedDefun(" + quote(name) + ", " + std::to_string(funcNumber) + ")");
    auto& s = state();
    if (const auto* hooks = sim::host::detail::plugin(); hooks && hooks->refuseDefun(name)) {
        return RTERROR;
    }
    // LISP lives in a drawing: with none open there is nowhere to define a function.
    std::vector<sim::host::LispDefinition>* definitions = sim::host::detail::currentDefinitions();
    if (definitions == nullptr) {
        return RTERROR;
    }
    std::string key = sim::host::detail::upper(name);
    definitions->erase(
        std::remove_if(definitions->begin(), definitions->end(),
                       [&](auto& d) { return sim::host::detail::upper(d.name) == key; }),
        definitions->end());
    definitions->push_back(sim::host::LispDefinition{name, funcNumber, s.currentApplication});
    return RTNORM;
}

int acedUndef(const char* name, int funcNumber) {
    SIM_LOG_CALL("acedUndef(" + quote(name) + ", " + std::to_string(funcNumber) + ")");
    std::vector<sim::host::LispDefinition>* definitions = sim::host::detail::currentDefinitions();
    if (definitions == nullptr) {
        return RTERROR;
    }
    std::string key = sim::host::detail::upper(name);
    auto before = definitions->size();
    definitions->erase(std::remove_if(definitions->begin(), definitions->end(),
                                      [&](auto& d) {
                                          return sim::host::detail::upper(d.name) == key &&
                                                 d.code == funcNumber;
                                      }),
                       definitions->end());
    return definitions->size() != before ? RTNORM : RTERROR;
}

int acedRegFunc(int (*function)(), int funcNumber) {
    SIM_LOG_CALL("acedRegFunc(" + simplugin::object_name(reinterpret_cast<const void*>(function)) +
                 ", " + std::to_string(funcNumber) + ")");
    if (const auto* hooks = sim::host::detail::plugin();
        hooks && hooks->refuseRegFunc(funcNumber)) {
        return RTERROR;
    }
    state().externalFunctions[funcNumber] = function;
    return RTNORM;
}

int acedGetFunCode() {
    SIM_LOG_CALL("acedGetFunCode() = " + std::to_string(state().functionCode));
    return state().functionCode;
}

int acedRetStr(const char* text) {
    SIM_LOG_CALL("acedRetStr(" + quote(text) + ")");
    sim::host::detail::setResult(sim::host::LispResult::kString, text);
    return RTNORM;
}

int acedRetNil() {
    SIM_LOG_CALL("acedRetNil()");
    sim::host::detail::setResult(sim::host::LispResult::kNil);
    return RTNORM;
}

int acedRetVoid() {
    SIM_LOG_CALL("acedRetVoid()");
    sim::host::detail::setResult(sim::host::LispResult::kVoid);
    return RTNORM;
}

int acedRetInt(int value) {
    SIM_LOG_CALL("acedRetInt(" + std::to_string(value) + ")");
    sim::host::detail::setResult(sim::host::LispResult::kInt, {}, value);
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
    SIM_LOG_CALL("acutPrintf(" + quote(text) + ")");
    sim::host::detail::print(text);
    return length;
}

int acedPrompt(const char* text) {
    SIM_LOG_CALL("acedPrompt(" + quote(text) + ")");
    sim::host::detail::print(text);
    return RTNORM;
}

HWND adsw_acadMainWnd() {
    SIM_LOG_CALL("adsw_acadMainWnd()");
    return sim::host::main_window();
}

}  // extern "C"

void InitAcUiDLL() {
    SIM_LOG_CALL("InitAcUiDLL()");
    if (const auto* hooks = sim::host::detail::plugin(); hooks != nullptr) {
        hooks->uiInitialised();
    }
}

namespace sim::host {

const LispDefinition* find_lisp_definition(const std::string& name) {
    std::vector<LispDefinition>* definitions = detail::currentDefinitions();
    if (definitions == nullptr) {
        return nullptr;
    }
    std::string key = detail::upper(name);
    for (const LispDefinition& definition : *definitions) {
        if (detail::upper(definition.name) == key) {
            return &definition;
        }
    }
    return nullptr;
}

std::vector<LispDefinition> lisp_definitions() {
    std::vector<LispDefinition>* definitions = detail::currentDefinitions();
    return definitions != nullptr ? *definitions : std::vector<LispDefinition>();
}

LispResult invoke_lisp_function(const LispDefinition& definition) {
    LispDefinition called = definition;  // the definition may be replaced by the call
    state().functionCode = called.code;
    state().result = LispResult{};
    if (called.application != nullptr) {
        send_message(*called.application, AcRx::kInvkSubrMsg);
    }
    return state().result;
}

void set_function_code(int code) {
    state().functionCode = code;
}
LispResult lisp_result() {
    return state().result;
}
void set_output_sink(std::function<void(const std::string&)> sink) {
    state().sink = std::move(sink);
}

HWND main_window() {
    HWND given = state().mainWindow;
    return given != nullptr ? given : reinterpret_cast<HWND>(&detail::gMainWindow);
}
void set_main_window(HWND window) {
    state().mainWindow = window;
}

std::string quote(const std::string& text) {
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

}  // namespace sim::host
