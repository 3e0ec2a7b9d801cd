// The class descriptors of the host's services, found by name in its class dictionary.
#include <accmd.h>
#include <aced.h>
#include <rxregsvc.h>

#include "simtestFixture.h"

namespace {

class ClassDescriptorTest : public PlatformStandInTest {};

TEST_F(ClassDescriptorTest, DescriptorsComeFromTheClassDictionaryByName) {
    AcRxDictionary* classes = acrxClassDictionary;
    ASSERT_NE(classes, nullptr);
    EXPECT_EQ(AcEditor::desc(), classes->at("AcEditor"));
    EXPECT_EQ(AcEdCommandStack::desc(), classes->at("AcEdCommandStack"));
    EXPECT_EQ(AcEditorReactor::desc(), classes->at("AcEditorReactor"));
    EXPECT_STREQ(AcEditor::desc()->name(), "AcEditor");
}

}  // namespace
