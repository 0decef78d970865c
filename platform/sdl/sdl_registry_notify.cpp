// Change notifications on the user's store file.
#include "platform/plt_registry.h"

int32_t PLT_RegNotifyChange(const char* key, PltEventRec* event) {
  return PLT_RegFileNotifyChange(PLT_RegDefaultStorePath(), key, event);
}
