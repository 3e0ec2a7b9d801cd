// The MFC stand-in's switches and counts, kept in the test plug-in and handed to the
// stand-in through the entry simtest_mfc_hooks.
#include <afxwin.h>

#include "mfcPlugin.h"
#include "simtestMfc.h"

namespace simtest::mfc {
namespace {

struct MfcSwitches {
    bool refuse = false;
    int attached = 0;
};

MfcSwitches& switches() {
    static MfcSwitches instance;
    return instance;
}

bool extensionModulesRefused() {
    return switches().refuse;
}

void countAttachment(int change) {
    switches().attached += change;
}

constexpr simplugin::MfcHooks kHooks = {extensionModulesRefused, countAttachment};

// A class derived from the list may name its protected block chain; the pointer to that
// member then reads the chain of any list.
struct BlockChain : CStringList {
    static constexpr CPlex* CStringList::*kBlocks = &BlockChain::mBlocks;
    static int length(const CStringList& list) {
        int count = 0;
        for (CPlex* block = list.*kBlocks; block != nullptr; block = block->pNext) {
            ++count;
        }
        return count;
    }
};

}  // namespace

void refuse_extension_modules(bool refuse) {
    switches().refuse = refuse;
}

int resource_chain_length() {
    int length = 0;
    for (CDynLinkLibrary* library = AfxGetModuleState()->m_libraryList; library != nullptr;
         library = library->m_pNextDLL) {
        ++length;
    }
    return length;
}

int attached_extension_count() {
    return switches().attached;
}

int block_count(const CStringList& list) {
    return BlockChain::length(list);
}

void reset() {
    AFX_MODULE_STATE* moduleState = AfxGetModuleState();
    while (moduleState->m_libraryList != nullptr) {
        delete moduleState->m_libraryList;
    }
    *moduleState = AFX_MODULE_STATE{};
    switches() = MfcSwitches{};
}

}  // namespace simtest::mfc

extern "C" SIMTEST_API const simplugin::MfcHooks* simtest_mfc_hooks() {
    return &simtest::mfc::kHooks;
}
