// Temporary: empty loaders for sections not written yet, so the program
// links. Removed as soon as the real loaders exist.
#include "model/DatSections.h"

namespace qm740 {

void LoadSchedulerSection(DatLoad&) {}

}  // namespace qm740
