// Module code that declares one of the platform's test hooks by hand, with no header, and
// calls it: it compiles and links, since the platform's libraries hold the hooks, so the
// module's import check must refuse it.
namespace sim {
void record_calls(bool on);
}

void probe() {
    sim::record_calls(true);
}
