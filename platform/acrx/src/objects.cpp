// Root objects, class descriptors and the system registry.
#include <cstring>

#include "hostState.h"

using host_runtime::hostClass;
using host_runtime::state;

// Gives the root objects their default behaviour, and keeps the class descriptors and the
// string-keyed registries. A desc() call finds its descriptor by name through hostClass, and
// repeated lookups of one name give the same pointer, so kinship can be tested by comparing
// addresses. installServices fills new registries with those descriptors and the host's service
// objects, and acrxSysRegistry runs it when there is no registry yet. replace_service and
// hide_class change entries in the live registries until the next installServices.
AcRxObject::~AcRxObject() = default;
AcRxClass* AcRxObject::isA() const {
    return desc();
}
AcRxObject* AcRxObject::clone() const {
    return nullptr;
}
Acad::ErrorStatus AcRxObject::copyFrom(const AcRxObject*) {
    return Acad::eNotApplicable;
}
bool AcRxObject::isEqualTo(const AcRxObject* other) const {
    return other == this;
}
AcRx::Ordering AcRxObject::comparedTo(const AcRxObject*) const {
    return AcRx::kNotOrderable;
}
AcRxClass* AcRxObject::desc() {
    return hostClass("AcRxObject");
}

bool AcRxObject::isKindOf(const AcRxClass* aClass) const {
    // isA() is virtual, so the walk starts from the object's own class and not from AcRxObject. A
    // null descriptor on either side gives false.
    AcRxClass* mine = isA();
    return mine != nullptr && mine->isDerivedFrom(aClass);
}

// The name is copied, with one more byte for its terminator, so the caller's text need not outlive
// the descriptor.
AcRxClass::AcRxClass(const char* name, AcRxClass* parent)
    : mName(new char[std::strlen(name) + 1]), mParent(parent) {
    std::strcpy(mName, name);
}

AcRxClass::~AcRxClass() {
    delete[] mName;
}
AcRxClass* AcRxClass::isA() const {
    return desc();
}
AcRxClass* AcRxClass::desc() {
    return hostClass("AcRxClass");
}

bool AcRxClass::isDerivedFrom(const AcRxClass* other) const {
    if (other == nullptr) {
        return false;
    }
    // The walk starts at the class itself, so a class counts as derived from itself. From AcEditor
    // it tries AcEditor, then AcRxObject, and ends at the null parent.
    for (const AcRxClass* cls = this; cls != nullptr; cls = cls->mParent) {
        if (cls == other) {
            return true;
        }
    }
    return false;
}

AcRxClass* AcRxDictionary::isA() const {
    return desc();
}
AcRxClass* AcRxDictionary::desc() {
    return hostClass("AcRxDictionary");
}
AcRxClass* AcRxDynamicLinker::isA() const {
    return desc();
}
AcRxClass* AcRxDynamicLinker::desc() {
    return hostClass("AcRxDynamicLinker");
}

AcRxDictionary* acrxSysRegistry() {
    if (!state().registry) {
        host_runtime::installServices();
    }
    return state().registry.get();
}

namespace host_runtime {
namespace {

// A dictionary kept by the host; lookups through at() made by others are logged. Its class
// is this file's alone, so that nothing of it is seen outside the host run time.
class Registry : public AcRxDictionary {
  public:
    explicit Registry(std::string logName) : mLogName(std::move(logName)) {}
    AcRxObject* at(const char* key) const override;
    AcRxObject* atPut(const char* key, AcRxObject* object) override;
    AcRxObject* remove(const char* key) override;
    bool has(const char* key) const override;
    unsigned int numEntries() const override;
    // The host's own lookup, which is not logged.
    AcRxObject* get(const std::string& key) const;

  private:
    std::string mLogName;
    std::map<std::string, AcRxObject*> mEntries;
};

// The log line carries the dictionary's own name, as in registry.at("AcEditor"); has() and get()
// leave no such line.
AcRxObject* Registry::at(const char* key) const {
    SIM_LOG_CALL(mLogName + ".at(\"" + key + "\")");
    return get(key);
}

AcRxObject* Registry::get(const std::string& key) const {
    auto found = mEntries.find(key);
    return found != mEntries.end() ? found->second : nullptr;
}

AcRxObject* Registry::atPut(const char* key, AcRxObject* object) {
    // Indexing makes a null slot for a new key, so the first put returns null. A later put returns
    // the object it displaced, which is not deleted: the registry owns none of its entries.
    AcRxObject*& slot = mEntries[key];
    AcRxObject* old = slot;
    slot = object;
    return old;
}

AcRxObject* Registry::remove(const char* key) {
    auto found = mEntries.find(key);
    if (found == mEntries.end()) {
        return nullptr;
    }
    AcRxObject* old = found->second;
    mEntries.erase(found);
    return old;
}

bool Registry::has(const char* key) const {
    return mEntries.count(key) != 0;
}
unsigned int Registry::numEntries() const {
    return static_cast<unsigned int>(mEntries.size());
}

}  // namespace

AcRxObject* lookup(const AcRxDictionary& dictionary, const std::string& key) {
    return static_cast<const Registry&>(dictionary).get(key);
}

// The host's classes live for the whole process, so that a descriptor a module remembers
// stays valid across sessions.
AcRxClass* hostClass(const char* name) {
    struct Classes {
        std::map<std::string, std::unique_ptr<AcRxClass>> byName;
        void add(const char* className, const char* parent) {
            // A parent must be added before its children, since at() throws for a name that is not
            // in the map yet.
            AcRxClass* parentClass = parent != nullptr ? byName.at(parent).get() : nullptr;
            byName[className] = std::make_unique<AcRxClass>(className, parentClass);
        }
        Classes() {
            add("AcRxObject", nullptr);
            add("AcRxClass", "AcRxObject");
            add("AcRxDictionary", "AcRxObject");
            add("AcRxDynamicLinker", "AcRxObject");
            add("AcEditor", "AcRxObject");
            add("AcEditorReactor", "AcRxObject");
            add("AcEdCommandStack", "AcRxObject");
            add("AcRxService", "AcRxObject");
            add("AcDbDatabase", "AcRxObject");
        }
    };
    static Classes classes;
    auto found = classes.byName.find(name);
    // An unknown name gives null, which isKindOf and isDerivedFrom take as no match.
    return found != classes.byName.end() ? found->second.get() : nullptr;
}

void installServices() {
    HostState& s = state();
    s.registry = std::make_unique<Registry>("registry");
    s.classDictionary = std::make_unique<Registry>(ACRX_CLASS_DICTIONARY);
    s.serviceDictionary = std::make_unique<Registry>(ACRX_SERVICE_DICTIONARY);
    for (const char* name :
         {"AcRxObject", "AcRxClass", "AcRxDictionary", "AcRxDynamicLinker", "AcEditor",
          "AcEditorReactor", "AcEdCommandStack", "AcRxService", "AcDbDatabase"}) {
        s.classDictionary->atPut(name, hostClass(name));
    }
    s.registry->atPut(ACRX_CLASS_DICTIONARY, s.classDictionary.get());
    s.registry->atPut(ACRX_SERVICE_DICTIONARY, s.serviceDictionary.get());
    s.registry->atPut("DynamicLinker", dynamicLinkerObject());
    s.registry->atPut("AcEditor", editorObject());
    s.registry->atPut(ACRX_COMMAND_DOCK, commandStackObject());
}

}  // namespace host_runtime
