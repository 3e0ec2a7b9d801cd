/*
 * Turns each host message into a call of one virtual handler, whose answer travels back through
 * mResult. Start-up adds to the inherited function table and puts its command entries on the
 * host's command stack, and a drawing load then defines the table's entries for LISP under their
 * indexes. An invoke message brings such an index back to select the function to run, so the
 * table's order must hold between defining and calling. The group name must be set before commands
 * are added, because removal later relies on the same stored name.
 */
#include "frame/arxApplication.h"

#include <cstring>

#include "frame/frameMessages.h"
#include "history/recallHistory.h"
#include "history/startupShutdown.h"
#include "host/hostServices.h"
#include "startup/bannerTexts.h"
#include "startup/settingsTable.h"

namespace {

// A message above this bound needs it raised as well as a new case, or the early return in
// dispatchMessage drops it.
constexpr int kMaxMessage = AcRx::kPreQuitMsg;

// Copies text with its terminating zero into room bytes at destination when it fits;
// otherwise copies what fits, terminates it, and says so with false.
bool copyBounded(char* destination, std::size_t room, const char* text) {
    std::size_t length = std::strlen(text);
    // Strictly less leaves a byte for the zero: with room 256, 255 characters fit and 256 are cut
    // to 255. The room must be at least 1, since room - 1 would wrap at zero.
    bool fits = length < room;
    std::size_t copied = fits ? length : room - 1;
    std::memcpy(destination, text, copied);
    destination[copied] = 0;
    return fits;
}

}  // namespace

CArxApplication::CArxApplication() : mMessage(0), mResult(AcRx::kRetOK), mGroupName{} {}

int CArxApplication::dispatchMessage(int msg, void* pkt) {
    mMessage = msg;
    // Reset for each message, so a handler that leaves mResult alone does not repeat the previous
    // answer.
    mResult = AcRx::kRetOK;
    // The cast turns a negative code into a huge one, -1 into 4294967295, so one comparison
    // rejects both ends.
    if (static_cast<unsigned int>(msg) > kMaxMessage) {
        return mResult;
    }
    switch (msg) {
        case AcRx::kNullMsg:
            onNull();
            break;
        case AcRx::kInitAppMsg:
            if (AcRxDynamicLinker* linker = lookupDynamicLinker(); linker != nullptr) {
                linker->unlockApplication(pkt);
            }
            if (AcRxDynamicLinker* linker = lookupDynamicLinker(); linker != nullptr) {
                linker->registerAppMDIAware(pkt);
            }
            onInitApp();
            break;
        case AcRx::kUnloadAppMsg:
            onUnloadApp();
            break;
        case AcRx::kLoadDwgMsg:
            onLoadDwg();
            break;
        case AcRx::kUnloadDwgMsg:
            onUnloadDwg();
            break;
        case AcRx::kInvkSubrMsg:
            onInvokeSubr();
            break;
        case AcRx::kCfgMsg:
            onConfig();
            break;
        case AcRx::kEndMsg:
            onEnd();
            break;
        case AcRx::kQuitMsg:
            onQuit();
            break;
        case AcRx::kSaveMsg:
            onSave();
            break;
        case AcRx::kDependencyMsg:
            onDependency();
            break;
        case AcRx::kNoDependencyMsg:
            onNoDependency();
            break;
        case AcRx::kOleUnloadAppMsg:
            onOleUnloadApp();
            break;
        case AcRx::kPreQuitMsg:
            onPreQuit();
            break;
        default:
            break;
    }
    return mResult;
}

void CArxApplication::onNull() {}
// Start-up: the recall function in the table, the command group's name, the settings file,
// the announcement, the table's commands, and then the history.
void CArxApplication::onInitApp() {
    // On an empty table this entry gets index 0. Being a LISP function, it is passed over by
    // registerCommands and becomes callable only through registerFunctions.
    addFunction("torvel", recallHistory, kLispFunction);
    setGroupName("Zarvesh");
    loadSettings("ZUV_DCL");
    announceStartup(acedPrompt);
    registerCommands();
    startHistory();
}
// Shut-down: the history goes first, then the command group.
void CArxApplication::onUnloadApp() {
    stopHistory();
    removeCommands();
}
void CArxApplication::onLoadDwg() {
    // Each drawing has its own LISP environment, so the definitions are made again for every
    // drawing that loads.
    registerFunctions(1);
}
void CArxApplication::onUnloadDwg() {}
void CArxApplication::onInvokeSubr() {
    invokeFunction();
}
void CArxApplication::onConfig() {}
void CArxApplication::onEnd() {}
void CArxApplication::onQuit() {}
void CArxApplication::onSave() {}
void CArxApplication::onDependency() {}
void CArxApplication::onNoDependency() {}
void CArxApplication::onOleUnloadApp() {}
void CArxApplication::onPreQuit() {}

int CArxApplication::registerFunctions(int mode) {
    const int count = mFunctionCount;
    for (int index = 0; index < count; ++index) {
        const FunctionEntry entry = mFunctions[index];
        if (mode != 1 && entry.kind != kExternalFunction) {
            continue;
        }
        // A failure ends the loop at once: if index 2 of 5 fails, 0 and 1 stay defined and 3 and 4
        // are not tried.
        if (acedDefun(entry.name, index) != RTNORM) {
            acutPrintf(TORVEL_MSG_DEFUN_FAILED, entry.name);
            return 0;
        }
        // Gives the host the function pointer under the same index, so that it can call the
        // function directly.
        if (entry.kind == kExternalFunction && acedRegFunc(entry.function, index) != RTNORM) {
            acutPrintf(TORVEL_MSG_REGFUNC_FAILED, entry.name);
            return 0;
        }
    }
    return 1;
}

int CArxApplication::invokeFunction() {
    if (mFunctionCount == 0) {
        return 0;
    }
    int code = acedGetFunCode();
    // A failed acedGetFunCode gives a negative code, and mFunctionCount itself is already one past
    // the last entry.
    if (code < 0 || code >= mFunctionCount) {
        acutPrintf(TORVEL_MSG_UNKNOWN_SUBROUTINE);
        return 0;
    }
    // A copy, since the function may change the table and move its block.
    const FunctionEntry entry = mFunctions[code];
    int status = entry.function();
    // A command answers void whatever its status. A LISP function that returned RTNORM has set its
    // own result, which must not be overwritten.
    if (entry.kind == kCommand) {
        acedRetVoid();
    } else if (status != RTNORM) {
        acedRetNil();
    }
    return 1;
}

int CArxApplication::unregisterFunctions(int mode) {
    for (int index = 0; index < mFunctionCount; ++index) {
        const FunctionEntry& entry = mFunctions[index];
        if (mode == 1 || entry.kind == kExternalFunction) {
            acedUndef(entry.name, index);
        }
    }
    // The whole table goes in every mode, including entries the loop passed over, so it must be
    // filled again before another registration.
    clearFunctions();
    return 1;
}

void CArxApplication::registerCommands() {
    for (int index = 0; index < mFunctionCount; ++index) {
        const FunctionEntry& entry = mFunctions[index];
        if (entry.kind != kCommand) {
            continue;
        }
        // The command stack gets the name without its LISP prefix: "C:TO" becomes "TO". The
        // comparison is case-sensitive, so "c:to" would stay whole.
        const char* commandName =
            std::strncmp(entry.name, "C:", 2) == 0 ? entry.name + 2 : entry.name;
        char buffer[kCommandNameSize];
        // A cut name could name another command, so a name that does not fit is refused.
        if (!copyBounded(buffer, sizeof buffer, commandName)) {
            continue;
        }
        AcEdCommandStack* commands = lookupCommandStack();
        if (commands == nullptr) {
            continue;
        }
        commands->addCommand(mGroupName, buffer, buffer, 0, entry.function, nullptr, -1, nullptr,
                             nullptr);
    }
}

void CArxApplication::removeCommands() {
    AcEdCommandStack* commands = lookupCommandStack();
    if (commands == nullptr) {
        return;
    }
    // Removal goes by group and reads no table entry, so it does not depend on the table still
    // being filled.
    commands->removeGroup(mGroupName);
}

// Changing the name after registerCommands would make removeCommands ask for a different group.
void CArxApplication::setGroupName(const char* text) {
    copyBounded(mGroupName, sizeof mGroupName, text);
}
