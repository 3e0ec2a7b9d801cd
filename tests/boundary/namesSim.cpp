// Module code that names the test plug-in's functions without any of its headers: the build
// must stop, since no header that the module sees declares them.
#include <QamAppDlg.h>
#include <aced.h>
#include <afxcoll.h>

void probe() {
    simtest::record_calls(true);
}
