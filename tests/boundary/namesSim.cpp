// Module code that names the platform's test hooks without any test-only header: the
// build must stop, since no header that the module sees declares them.
#include <aced.h>
#include <afxcoll.h>
#include <QamAppDlg.h>

void probe() {
    sim::record_calls(true);
}
