// The picker dialog's template and its controls, shared by the resource script, the dialog's
// code and the tests that drive it.
#pragma once

#define IDD_PICKER 100

#define IDC_PICKER_FILTER_LABEL 1001
#define IDC_PICKER_FILTER 1002
#define IDC_PICKER_LIST 1003
#define IDC_PICKER_NOTE 1004
