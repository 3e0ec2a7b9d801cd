// Where the host finds a module that a user names.
#pragma once

#include <string>

namespace cadhost {

// The path to hand the dynamic linker for a module path. A name without a folder is looked
// for in the current directory, then in the folder of the cadhost program, then in the
// installation's folder of modules, in any case and with ".ARX" added when it has no
// extension; a name found nowhere stays as it is.
std::string resolveModulePath(const std::string& path);

// The module that a session loads unless told otherwise: TORVEL.ARX beside the cadhost
// program (as the build lays them out) or in the installation's folder of modules (as an
// installation does), wherever the program itself stands; "TORVEL.ARX" when neither holds it.
std::string defaultModulePath();

// The name under which the host keeps a loaded module, given a user's name for it: with
// ".ARX" added when it has no extension.
std::string applicationName(const std::string& name);

}  // namespace cadhost
