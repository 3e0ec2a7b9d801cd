// The host's shared codes: application messages and answers, error statuses, and the
// export marker of the host run time.
#pragma once

#if defined(_WIN32)
#if defined(acrx_EXPORTS)
#define ACRX_API __declspec(dllexport)
#else
#define ACRX_API __declspec(dllimport)
#endif
#else
#define ACRX_API __attribute__((visibility("default")))
#endif

namespace AcRx {

enum AppMsgCode {
    kNullMsg = 0,
    kInitAppMsg = 1,
    kUnloadAppMsg = 2,
    kLoadDwgMsg = 3,
    kUnloadDwgMsg = 4,
    kInvkSubrMsg = 5,
    kCfgMsg = 6,
    kEndMsg = 7,
    kQuitMsg = 8,
    kSaveMsg = 9,
    kDependencyMsg = 10,
    kNoDependencyMsg = 11,
    kOleUnloadAppMsg = 12,
    kPreQuitMsg = 13
};

enum AppRetCode { kRetOK = 0, kRetError = 3 };

enum Ordering { kLessThan = -1, kEqual = 0, kGreaterThan = 1, kNotOrderable = 2 };

}  // namespace AcRx

namespace Acad {

enum ErrorStatus {
    eOk = 0,
    eNotImplementedYet = 1,
    eInvalidInput = 3,
    eKeyNotFound = 8,
    eDuplicateKey = 9,
    eNotApplicable = 3200
};

}  // namespace Acad

// What every ObjectARX module exports for the host's loader.
typedef int (*AcRxEntryPointProc)(int msg, void* pkt);
typedef int (*AcRxApiVersionProc)(int version);
