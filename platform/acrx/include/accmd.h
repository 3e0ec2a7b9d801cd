// The host's command stack: commands kept in named groups.
#pragma once

#include <rxregsvc.h>
#include <windows.h>

typedef int (*AcRxFunctionPtr)();
class AcEdUIContext;
class AcEdCommand;

class ACRX_API AcEdCommandStack : public AcRxObject {
  public:
    ACRX_DECLARE_DICTIONARY_MEMBERS(AcEdCommandStack)

    virtual Acad::ErrorStatus addCommand(const char* cmdGroupName, const char* cmdGlobalName,
                                         const char* cmdLocalName, int commandFlags,
                                         AcRxFunctionPtr functionAddr,
                                         AcEdUIContext* uiContext = nullptr, int fcode = -1,
                                         HINSTANCE resourceHandle = nullptr,
                                         AcEdCommand** cmdPtrRet = nullptr) = 0;
    // Takes out the group's commands in one call. A module has to do this before it unloads, as
    // its commands point to functions inside it.
    virtual Acad::ErrorStatus removeGroup(const char* groupName) = 0;
};

// The system registry key of the command stack: look it up with acrxSysRegistry()->at() and cast
// the result to AcEdCommandStack.
#define ACRX_COMMAND_DOCK "ACAD_REGISTERED_COMMANDS"
