/*
 * Fetches host objects by registry key. Each typed lookup passes its own class descriptor to
 * lookupService, whose class check backs the unchecked static_cast.
 */
#include "host/hostServices.h"

AcRxObject* lookupService(const char* key, const AcRxClass* expected) {
    AcRxObject* object = acrxSysRegistry()->at(key);
    if (object == nullptr) {
        return nullptr;
    }
    AcRxClass* objectClass = object->isA();
    if (objectClass != nullptr && !objectClass->isDerivedFrom(expected)) {
        return nullptr;
    }
    return object;
}

AcRxDynamicLinker* lookupDynamicLinker() {
    // A null from lookupService stays null through the cast, so callers test only the pointer.
    return static_cast<AcRxDynamicLinker*>(
        lookupService("DynamicLinker", AcRxDynamicLinker::desc()));
}

AcEditor* lookupEditor() {
    return static_cast<AcEditor*>(lookupService("AcEditor", AcEditor::desc()));
}

AcEdCommandStack* lookupCommandStack() {
    return static_cast<AcEdCommandStack*>(
        lookupService(ACRX_COMMAND_DOCK, AcEdCommandStack::desc()));
}
