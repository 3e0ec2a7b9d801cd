// The host's system registry: objects kept by key, the class dictionary among them.
#pragma once

#include <rxobject.h>

class ACRX_API AcRxDictionary : public AcRxObject {
  public:
    AcRxClass* isA() const override;
    static AcRxClass* desc();

    // The object kept under the key, or none.
    virtual AcRxObject* at(const char* key) const = 0;
    // Keeps the object under the key and gives back the one it replaces, if any.
    virtual AcRxObject* atPut(const char* key, AcRxObject* object) = 0;
    virtual AcRxObject* remove(const char* key) = 0;
    virtual bool has(const char* key) const = 0;
    virtual unsigned int numEntries() const = 0;
};

extern "C" ACRX_API AcRxDictionary* acrxSysRegistry();

// The registry key of the host's class dictionary, where class descriptors are kept by name.
#define ACRX_CLASS_DICTIONARY "ClassDictionary"
#define acrxClassDictionary \
    (static_cast<AcRxDictionary*>(acrxSysRegistry()->at(ACRX_CLASS_DICTIONARY)))

// Declares desc() and isA() for a class whose descriptor the host keeps in its class
// dictionary: looked up there by name and remembered once found; a missing one is sought
// again at the next call.
#define ACRX_DECLARE_DICTIONARY_MEMBERS(CLASS_NAME)                                      \
    static AcRxClass* desc() {                                                           \
        static AcRxClass* found = nullptr;                                               \
        if (found == nullptr) {                                                          \
            AcRxDictionary* classes = acrxClassDictionary;                               \
            AcRxObject* entry = classes != nullptr ? classes->at(#CLASS_NAME) : nullptr; \
            found = entry != nullptr && entry->isA() == AcRxClass::desc()                \
                        ? static_cast<AcRxClass*>(entry)                                 \
                        : nullptr;                                                       \
        }                                                                                \
        return found;                                                                    \
    }                                                                                    \
    AcRxClass* isA() const override {                                                    \
        return desc();                                                                   \
    }
