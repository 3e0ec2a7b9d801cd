#include "frame/functionTable.h"

#include <cstdlib>

CFunctionTable::CFunctionTable() : mFunctions(nullptr), mFunctionCount(0) {}

CFunctionTable::~CFunctionTable() {
    clearFunctions();
}

// The block never has room to spare: every addition grows it by exactly one record.
int CFunctionTable::addFunction(const char* name, TableFunction function, FunctionKind kind) {
    std::size_t grown = sizeof(FunctionEntry) * (static_cast<std::size_t>(mFunctionCount) + 1);
    auto* block = static_cast<FunctionEntry*>(std::realloc(mFunctions, grown));
    if (block == nullptr) {
        return 0;
    }
    mFunctions = block;
    mFunctions[mFunctionCount] = FunctionEntry{name, function, kind};
    ++mFunctionCount;
    return 1;
}

void CFunctionTable::clearFunctions() {
    std::free(mFunctions);
    mFunctions = nullptr;
    mFunctionCount = 0;
}
