// Module code that names the platform's test hooks without any test-only header: the
// build must stop, since no header that the module sees declares them.
#include <QamAppDlg.h>
#include <aced.h>
#include <afxcoll.h>

void probe() {
    sim::record_calls(true);
}
