// The display: the current mode of the desktop (PLT_GetDesktopMode of
// plt_window.h), the list of modes the display offers and a change of mode.
// Codes and flags keep the original platform's values.
//
// The SDL back end emulates a change to 640x480: the game window becomes a
// borderless desktop-sized window in which the client picture is scaled up,
// aspect kept and letterboxed in black. While emulated the current mode
// reads 640x480 at the desktop's depth, the registry mode (the one a
// restore returns to) reads the real desktop, and the list offers 640x480
// at 24 and 32 bits beside the desktop's own mode.
#pragma once
#include <cstdint>

struct PltDisplayMode {
  int width;
  int height;
  int bitsPerPixel;
};

// Mode numbers of PLT_EnumDisplayMode beside 0, 1, 2, ...
enum { PLT_ENUM_CURRENT_SETTINGS = -1, PLT_ENUM_REGISTRY_SETTINGS = -2 };

// Mode number `index` of the list (0, 1, ...), or the current or registry
// mode; 1 filled, 0 past the end of the list.
int PLT_EnumDisplayMode(int index, PltDisplayMode* out);

// Fields of a mode request.
enum : uint32_t {
  PLT_DM_BITSPERPEL = 0x00040000,
  PLT_DM_PELSWIDTH = 0x00080000,
  PLT_DM_PELSHEIGHT = 0x00100000,
};

// A mode request: only the fields named in `fields` count.
struct PltDevMode {
  uint32_t size;  // of the original record, 148
  uint32_t fields;
  uint32_t bitsPerPel;
  uint32_t pelsWidth;
  uint32_t pelsHeight;
};

enum : unsigned { PLT_CDS_FULLSCREEN = 0x00000004 };

enum {
  PLT_DISP_CHANGE_SUCCESSFUL = 0,
  PLT_DISP_CHANGE_RESTART = 1,
  PLT_DISP_CHANGE_FAILED = -1,
  PLT_DISP_CHANGE_BADMODE = -2,
  PLT_DISP_CHANGE_NOTUPDATED = -3,
  PLT_DISP_CHANGE_BADFLAGS = -4,
  PLT_DISP_CHANGE_BADPARAM = -5,
};

// Changes the display to the mode asked for (fields left out keep the
// current value), or back to the registry mode when mode is null. Returns
// one of the PLT_DISP_CHANGE codes.
int PLT_ChangeDisplaySettings(const PltDevMode* mode, unsigned flags);
