// How the picker library marks the names it exports, shared by its entry header and its
// picker's interface.
#pragma once

#if defined(_WIN32)
#if defined(QamAppDlg_EXPORTS)
#define QAM_API __declspec(dllexport)
#else
#define QAM_API __declspec(dllimport)
#endif
#else
#define QAM_API __attribute__((visibility("default")))
#endif
