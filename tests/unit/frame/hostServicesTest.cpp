// Host services are taken from the registry only when they are of the expected class.
#include "host/hostServices.h"

#include "platformFixture.h"

namespace {

// An editor whose object reports no class at all.
class ClasslessEditor : public AcEditor {
  public:
    // A null class is a different case from a wrong class: the lookup has nothing to test the
    // object against.
    AcRxClass* isA() const override { return nullptr; }
    void addReactor(AcEditorReactor*) override {}
    void removeReactor(AcEditorReactor*) override {}
};

class HostServicesTest : public PlatformTest {};

TEST_F(HostServicesTest, FindsTheHostsOwnServices) {
    EXPECT_NE(lookupDynamicLinker(), nullptr);
    EXPECT_NE(lookupEditor(), nullptr);
    EXPECT_NE(lookupCommandStack(), nullptr);
}

// The three lookups return different pointer types. The small wrappers below convert each result
// to AcRxObject*, so one function pointer type serves all the cases.
struct ServiceCase {
    const char* key;
    AcRxObject* (*lookup)();
    friend void PrintTo(const ServiceCase& c, std::ostream* os) { *os << c.key; }
};

AcRxObject* linker() {
    return lookupDynamicLinker();
}
AcRxObject* editor() {
    return lookupEditor();
}
AcRxObject* commandStack() {
    return lookupCommandStack();
}

class EachService : public HostServicesTest, public ::testing::WithParamInterface<ServiceCase> {};

TEST_P(EachService, MissingOrForeignObjectIsNoService) {
    simtest::host::replace_service(GetParam().key, nullptr);
    EXPECT_EQ(GetParam().lookup(), nullptr);
    simtest::host::replace_service(GetParam().key, simtest::host::foreign_object());
    EXPECT_EQ(GetParam().lookup(), nullptr);
}

TEST_P(EachService, IsLookedUpAgainAtEveryUse) {
    AcRxObject* first = GetParam().lookup();
    simtest::host::replace_service(GetParam().key, nullptr);
    EXPECT_EQ(GetParam().lookup(), nullptr);
    simtest::host::reset();
    EXPECT_EQ(GetParam().lookup(), first);
}

INSTANTIATE_TEST_SUITE_P(Services, EachService,
                         ::testing::Values(ServiceCase{"DynamicLinker", linker},
                                           ServiceCase{"AcEditor", editor},
                                           ServiceCase{ACRX_COMMAND_DOCK, commandStack}));

TEST_F(HostServicesTest, AnObjectWithoutAClassIsTaken) {
    ClasslessEditor classless;
    simtest::host::replace_service("AcEditor", &classless);
    EXPECT_EQ(lookupEditor(), &classless);
}

TEST_F(HostServicesTest, AServiceOfADerivedClassIsTaken) {
    // The editor's descriptor derives from AcRxObject, so it passes a test for AcRxObject.
    EXPECT_NE(lookupService("AcEditor", AcRxObject::desc()), nullptr);
    // The same object is refused when the class asked for is not among its class's ancestors.
    EXPECT_EQ(lookupService("AcEditor", AcEdCommandStack::desc()), nullptr);
}

}  // namespace
