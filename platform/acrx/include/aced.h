// The host's editor and its reactors.
#pragma once

#include <rxregsvc.h>

// Receives the editor's notifications once it has been added to the editor. Every
// notification does nothing unless a reactor overrides it.
class ACRX_API AcEditorReactor : public AcRxObject {
  public:
    ACRX_DECLARE_DICTIONARY_MEMBERS(AcEditorReactor)
    ~AcEditorReactor() override;

    virtual void unknownCommand(const char* cmdStr);
    virtual void commandWillStart(const char* cmdStr);
    virtual void commandEnded(const char* cmdStr);
    virtual void commandCancelled(const char* cmdStr);
    virtual void commandFailed(const char* cmdStr);
    virtual void lispWillStart(const char* firstLine);
    virtual void lispEnded();
    virtual void lispCancelled();
    virtual void beginClose();
    virtual void beginQuit();

  protected:
    AcEditorReactor() = default;
};

class ACRX_API AcEditor : public AcRxObject {
  public:
    ACRX_DECLARE_DICTIONARY_MEMBERS(AcEditor)

    virtual void addReactor(AcEditorReactor* reactor) = 0;
    virtual void removeReactor(AcEditorReactor* reactor) = 0;
};
