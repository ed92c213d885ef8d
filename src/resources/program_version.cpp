// The program's version record: what the About box and the report headers show.
// The version is the build's project version, so a release needs no edit here.
#include "resources/binary.h"

namespace {
const ResourceVersion kVersion = {0x0409, 1252, "Varenlok", VL_PROJECT_VERSION,
                                  "Varenlok", "varenlok"};
}

const ResourceVersion* ProgramVersion() { return &kVersion; }
