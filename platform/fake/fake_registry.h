// Control of the fake back end's settings store, which lives in memory
// (each write signals the change notifications armed on its key once the
// store's lock is released), or in a file a test names.
#pragma once
#include <cstdint>
#include <string>
#include "platform/plt_registry.h"

// The store the game reads and writes (tests may fill or inspect it).
PltRegStore& FakeRegistry();
// Makes every write fail with PLT_REG_ERR_ACCESS (and key creation too).
void FakeRegistryFailWrites(bool on);
// Count of writes the game made (set, create, delete), failed ones included.
int FakeRegistryWriteCount();
// Sends every PLT_Reg* call and change notification to the file store at
// path (empty: the store in memory again).
void FakeRegistryUseFile(const std::string& path);
