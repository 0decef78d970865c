// Drives by their root names as the game asks for them ("A:" to "Z:"):
// their kind and volume name. Linux has no drive letters, so the SDL back
// end reports none; the fake back end can script a CD-ROM drive with a
// volume label (FakeSetCdDrive).
#pragma once
#include <cstddef>
#include <cstdint>

enum : uint32_t {
  PLT_DRIVE_UNKNOWN = 0,
  PLT_DRIVE_NO_ROOT_DIR = 1,
  PLT_DRIVE_REMOVABLE = 2,
  PLT_DRIVE_FIXED = 3,
  PLT_DRIVE_REMOTE = 4,
  PLT_DRIVE_CDROM = 5,
  PLT_DRIVE_RAMDISK = 6,
};

// The kind of the drive with that root (letter and colon).
uint32_t PLT_GetDriveType(const char* root);
// The drive's volume name (CP932), terminated and cut to fit size bytes;
// false when it cannot be read.
bool PLT_GetVolumeName(const char* root, char* name, size_t size);
