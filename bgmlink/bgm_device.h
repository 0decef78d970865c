// Device: the commands of the emulated CD, a virtual audio disc whose
// tracks are the music files, laid end to end without gaps (75 frames a
// second). Both front ends call these handlers with the device record,
// the command's flags and its parameter block (wide forms of the blocks
// that carry text). They answer with MCI error numbers and, when asked,
// arm the end-of-command notification.
//
// Time formats: 0 milliseconds from the disc's start; 2 MSF (minutes,
// seconds, frames in bytes 0-2) from the disc's start; 10 TMSF (track,
// minutes, seconds, frames in bytes 0-3) from the track's start.
#pragma once
#include <cstdint>
#include "bgmlink/bgm_devinfo.h"
#include "platform/plt_mm.h"

namespace Device {

uint32_t Open(DeviceContext* device, uint32_t flags, DWORD_PTR block);
uint32_t Play(DeviceContext* device, uint32_t flags, DWORD_PTR block);
uint32_t Seek(DeviceContext* device, uint32_t flags, DWORD_PTR block);
uint32_t Stop(DeviceContext* device, uint32_t flags, DWORD_PTR block);
uint32_t Pause(DeviceContext* device, uint32_t flags, DWORD_PTR block);
uint32_t Resume(DeviceContext* device, uint32_t flags, DWORD_PTR block);
uint32_t Close(DeviceContext* device, uint32_t flags, DWORD_PTR block);
uint32_t Set(DeviceContext* device, uint32_t flags, DWORD_PTR block);
uint32_t Status(DeviceContext* device, uint32_t flags, DWORD_PTR block);
uint32_t Info(DeviceContext* device, uint32_t flags, DWORD_PTR block);
uint32_t SysInfo(DeviceContext* device, uint32_t flags, DWORD_PTR block);
uint32_t DevCaps(DeviceContext* device, uint32_t flags, DWORD_PTR block);

// Minutes, seconds and frames as milliseconds, rounded to the nearest.
uint32_t MsfToMs(uint32_t minutes, uint32_t seconds, uint32_t frames);
// A millisecond value packed in a time format (track used by TMSF; 1
// outside 1..99).
uint32_t PackTime(uint32_t ms, uint32_t format, uint32_t track);
// The track holding a disc position and the offset in it; the disc's end
// is the last track at its length. False past the end and on an empty
// disc.
bool ConvertAbsoluteMsToTrackMs(uint32_t discMs, int* track, uint32_t* ms);
// A packed time given in a format as (track, ms in track); false when a
// disc time lies past the end. trackZero stands for a TMSF track byte 0.
bool UnpackTime(uint32_t value, uint32_t format, int trackZero, int* track, uint32_t* ms);

// The channel mutes that MCI_SET_AUDIO last gave.
void GetMutes(int* left, int* right);

}  // namespace Device
