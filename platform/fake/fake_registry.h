// Control of the fake back end's settings store, which lives in memory.
#pragma once
#include <cstdint>
#include "platform/plt_registry.h"

// The store the game reads and writes (tests may fill or inspect it).
PltRegStore& FakeRegistry();
// Makes every write fail with PLT_REG_ERR_ACCESS (and key creation too).
void FakeRegistryFailWrites(bool on);
// Count of writes the game made (set, create, delete), failed ones included.
int FakeRegistryWriteCount();
