// Module code that declares a function of the host API for host programs by hand, with no
// header, and calls it: it compiles and links, since the host run time exports that API, so
// the module's import check must refuse it.
namespace sim::host {
int drawing_count();
}

void probe() {
    sim::host::drawing_count();
}
