// The functions the module offers to the host's LISP and command line. An entry's index
// is its function code with the host.
#pragma once

#include <cstdint>

enum FunctionKind : std::int32_t {
    kCommand = 0,           // a command; from LISP it answers with no value
    kLispFunction = 1,      // a LISP function
    kExternalFunction = 2,  // a LISP function other applications may also call
};

// A function takes no arguments and answers with a host status code: RTNORM when it
// succeeded, having set its own LISP result, anything else when it failed.
typedef int (*TableFunction)();

struct FunctionEntry {
    const char* name;  // not owned: the text must live as long as the table
    TableFunction function;
    FunctionKind kind;
};

class CFunctionTable {
  public:
    CFunctionTable();
    ~CFunctionTable();

    // Appends one entry; 1 on success, 0 when the block could not grow (nothing changes).
    int addFunction(const char* name, TableFunction function, FunctionKind kind);
    int functionCount() const { return mFunctionCount; }
    const FunctionEntry& functionAt(int index) const { return mFunctions[index]; }
    // Releases the block: the table is empty afterwards.
    void clearFunctions();

  protected:
    FunctionEntry* mFunctions;
    std::int32_t mFunctionCount;

  private:
    CFunctionTable(const CFunctionTable&) = delete;
    CFunctionTable& operator=(const CFunctionTable&) = delete;
};
