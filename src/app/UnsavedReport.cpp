/*
 * Turns the store's count of unsaved changes into a single message and a true result; a count of
 * zero prints nothing and returns false.
 */
#include "app/UnsavedReport.h"

#include <ostream>

#include "platform/core/PrefStore.h"

namespace fenomen {

bool ReportUnsaved(const PrefStore& store, std::ostream& err) {
  const std::size_t count = store.UnsavedCount();
  if (count == 0) return false;
  err << "fenomen: " << count << (count == 1 ? " change" : " changes")
      << " of this run could not be saved to " << store.FilePath().string()
      << " (see fenomen.log)\n";
  return true;
}

}  // namespace fenomen
