// Stand-ins for the document tests of model functions that are not written yet: the brake's bend
// allowance. Weak, so that the real definition wins as soon as it exists; delete it then.
#include <cstdint>

#include "model/brake.h"

__attribute__((weak)) int ComputeBendAllowance(const PlacementRecord*, double*, double, std::uint32_t,
                                               const ToolRecord*) {
  return 1;
}
