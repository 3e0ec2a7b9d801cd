// The application object: the function table with its registration with the host, and
// one virtual handler for each application message.
#pragma once

#include <cstdint>

#include "frame/functionTable.h"

// Room for a command group name and its terminating zero.
constexpr int kGroupNameSize = 260;
// Room for a command name and its terminating zero.
constexpr int kCommandNameSize = 256;

// There is no virtual destructor: the one instance is a module-wide object, never deleted
// through a pointer.
class CArxApplication : public CFunctionTable {
  public:
    CArxApplication();

    // Defines the selected entries for LISP: every entry under mode 1, only the external
    // functions otherwise. 1 when all were defined, 0 when it stopped at a failure.
    virtual int registerFunctions(int mode);
    // Runs the entry whose code the host names and gives its LISP result. 1 when a
    // function ran.
    virtual int invokeFunction();
    // Withdraws the selected definitions and empties the table. Always 1.
    virtual int unregisterFunctions(int mode);

    virtual void onNull();
    virtual void onInitApp();
    virtual void onUnloadApp();
    virtual void onLoadDwg();
    virtual void onUnloadDwg();
    virtual void onInvokeSubr();
    virtual void onConfig();
    virtual void onEnd();
    virtual void onQuit();
    virtual void onSave();
    virtual void onDependency();
    virtual void onNoDependency();
    virtual void onOleUnloadApp();
    virtual void onPreQuit();

    // Stores the message and runs its handler; the answer is what the handler left in
    // mResult. Codes outside 0 to 13 run no handler.
    int dispatchMessage(int msg, void* pkt);

    // Adds the command entries to the host's command stack under the group name.
    void registerCommands();
    // Removes the group, and with it every command of the module, from the command stack.
    void removeCommands();
    // A name longer than 259 characters is cut to fit, so that adding and removing the
    // group always name the same group.
    void setGroupName(const char* text);

    std::int32_t message() const { return mMessage; }
    std::int32_t result() const { return mResult; }
    const char* groupName() const { return mGroupName; }

  protected:
    std::int32_t mMessage;
    std::int32_t mResult;
    char mGroupName[kGroupNameSize];
};
