// Services and the dependencies on them: the registering application hears when the first
// dependency comes and the last goes, and is not unloaded while anything depends on it.
#include <gmock/gmock.h>
#include <rxsrvice.h>

#include "simtestFixture.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ServicesTest : public PlatformStandInTest {
  protected:
    AcRxService* loadProbe() {
        std::string why;
        EXPECT_TRUE(sim::host::load_application(PROBE_ARX_PATH, &why)) << why;
        AcRxObject* service = acrxServiceDictionary->at("PROBE");
        EXPECT_NE(service, nullptr);
        EXPECT_TRUE(service != nullptr && service->isKindOf(AcRxService::desc()));
        return static_cast<AcRxService*>(service);
    }

    static std::vector<std::string> dependencyMessages() {
        return callsStartingWith(
            {"acrxEntryPoint(kDependencyMsg", "acrxEntryPoint(kNoDependencyMsg"});
    }
};

TEST_F(ServicesTest, OnlyTheFirstDependencyAndTheLastOneGoneAreTold) {
    AcRxService* service = loadProbe();
    service->addDependency();
    service->addDependency();
    EXPECT_THAT(dependencyMessages(), ElementsAre("acrxEntryPoint(kDependencyMsg, PROBE.ARX)"));
    service->removeDependency();
    EXPECT_EQ(service->dependencyCount(), 1);
    service->removeDependency();
    service->removeDependency();  // one too many changes nothing
    EXPECT_EQ(service->dependencyCount(), 0);
    EXPECT_TRUE(service->unloadable());
    EXPECT_THAT(dependencyMessages(), ElementsAre("acrxEntryPoint(kDependencyMsg, PROBE.ARX)",
                                                  "acrxEntryPoint(kNoDependencyMsg, PROBE.ARX)"));
}

TEST_F(ServicesTest, ANeededApplicationStaysLoadedUntilNothingDependsOnIt) {
    AcRxService* service = loadProbe();
    service->addDependency();
    std::string why;
    EXPECT_FALSE(sim::host::unload_application("PROBE.ARX", &why));
    EXPECT_EQ(why, "PROBE.ARX is needed by another application");
    EXPECT_THAT(callsStartingWith({"acrxEntryPoint(kUnloadAppMsg"}), IsEmpty());
    service->removeDependency();
    EXPECT_TRUE(sim::host::unload_application("PROBE.ARX", &why)) << why;
    EXPECT_FALSE(acrxServiceIsRegistered("PROBE"));
    EXPECT_EQ(simtest::host::service_dependencies("PROBE"), -1);
}

TEST_F(ServicesTest, TheHostsEndUnloadsANeededApplicationAndKeepsItsServiceForTheDependent) {
    AcRxService* service = loadProbe();
    service->addDependency();
    sim::host::end_host(true);
    EXPECT_THAT(sim::host::applications(), IsEmpty());
    EXPECT_FALSE(acrxServiceIsRegistered("PROBE"));
    simtest::clear_call_log();
    service->removeDependency();  // the dependent lets go late: nobody is left to tell
    EXPECT_THAT(dependencyMessages(), IsEmpty());
}

// An application unloaded without dropping its dependency: the dependency goes with it, so
// the owner hears that nothing depends on its service and can be unloaded, and the service
// goes with the owner, at an unload as at the host's end.
TEST_F(ServicesTest, AnUnloadedApplicationsDependenciesGoWithIt) {
    for (bool hostsEnd : {false, true}) {
        SCOPED_TRACE(hostsEnd ? "at the host's end" : "unloaded one by one");
        simtest::host::reset();
        simtest::record_calls(true);
        loadProbe();
        std::string why;
        ASSERT_TRUE(sim::host::load_application(LEAVING_ARX_PATH, &why)) << why;
        EXPECT_EQ(simtest::host::service_dependencies("PROBE"), 1);
        simtest::clear_call_log();
        if (hostsEnd) {
            sim::host::end_host(true);
        } else {
            EXPECT_TRUE(sim::host::unload_application("LEAVING.ARX", &why)) << why;
            EXPECT_EQ(simtest::host::service_dependencies("PROBE"), 0);
            EXPECT_TRUE(sim::host::unload_application("PROBE.ARX", &why)) << why;
        }
        EXPECT_THAT(dependencyMessages(),
                    ElementsAre("acrxEntryPoint(kNoDependencyMsg, PROBE.ARX)"));
        EXPECT_THAT(sim::host::applications(), IsEmpty());
        EXPECT_EQ(simtest::host::live_services(), 0) << "the service outlived its owner";
    }
}

TEST_F(ServicesTest, ARegisteredNameGivesTheServiceAlreadyThere) {
    AcRxObject* first = acrxRegisterService("SHARED");
    EXPECT_EQ(acrxRegisterService("SHARED"), first);
    EXPECT_TRUE(acrxServiceIsRegistered("SHARED"));
    delete acrxServiceDictionary->remove("SHARED");  // as its application would
    EXPECT_FALSE(acrxServiceIsRegistered("SHARED"));
    EXPECT_EQ(simtest::host::service_dependencies("SHARED"), -1);
}

}  // namespace
