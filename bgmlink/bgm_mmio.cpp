// The nine RIFF file routines forward to the program's own (the platform
// layer's PLT_Mmio*, exported by the program), bound by name once when the
// library is loaded, as the clock is. Without them a call fails as a bad
// handle would.
#include "bgmlink/bgm_mmio.h"
#include <dlfcn.h>

namespace {

// dlsym returns an untyped pointer, so nothing checks these signatures against the exported
// PLT_Mmio functions: a change on one side must be made on the other. A null slot means that the
// name was not found.
struct MmioTable {
  HMMIO (*open)(const char*, MMIOINFO*, uint32_t);
  MMRESULT (*close)(HMMIO, uint32_t);
  int32_t (*read)(HMMIO, char*, int32_t);
  int32_t (*seek)(HMMIO, int32_t, int);
  MMRESULT (*descend)(HMMIO, MMCKINFO*, const MMCKINFO*, uint32_t);
  MMRESULT (*ascend)(HMMIO, MMCKINFO*, uint32_t);
  MMRESULT (*getInfo)(HMMIO, MMIOINFO*, uint32_t);
  MMRESULT (*setInfo)(HMMIO, const MMIOINFO*, uint32_t);
  MMRESULT (*advance)(HMMIO, MMIOINFO*, uint32_t);
};

MmioTable s_Mmio = {};
bool s_MmioBound = false;

template <typename F>
void bgm_Bind(F*& slot, const char* name) {
  // RTLD_DEFAULT searches the program and the libraries loaded with it, so the program has to
  // export the name dynamically for it to be found.
  slot = reinterpret_cast<F*>(dlsym(RTLD_DEFAULT, name));
}

void bgm_BindMmio() {
  bgm_Bind(s_Mmio.open, "PLT_MmioOpen");
  bgm_Bind(s_Mmio.close, "PLT_MmioClose");
  bgm_Bind(s_Mmio.read, "PLT_MmioRead");
  bgm_Bind(s_Mmio.seek, "PLT_MmioSeek");
  bgm_Bind(s_Mmio.descend, "PLT_MmioDescend");
  bgm_Bind(s_Mmio.ascend, "PLT_MmioAscend");
  bgm_Bind(s_Mmio.getInfo, "PLT_MmioGetInfo");
  bgm_Bind(s_Mmio.setInfo, "PLT_MmioSetInfo");
  bgm_Bind(s_Mmio.advance, "PLT_MmioAdvance");
  // Set even when names were missing, so a failed lookup is not tried again later.
  s_MmioBound = true;
}

__attribute__((constructor)) void bgm_AttachMmio() { bgm_BindMmio(); }

const MmioTable& bgm_Mmio() {
  // A constructor elsewhere may call in before bgm_AttachMmio has run; the table is then bound
  // here. Both statics have constant initialisers, so no later start-up step resets them.
  if (!s_MmioBound) bgm_BindMmio();
  return s_Mmio;
}

}  // namespace

extern "C" HMMIO mmioOpenA(char* name, MMIOINFO* info, uint32_t flags) {
  // Each routine tests its own slot, so one missing export does not disable the others. The open
  // reports its reason through info, which may be null.
  if (!bgm_Mmio().open) {
    if (info) info->wErrorRet = MMIOERR_CANNOTOPEN;
    return nullptr;
  }
  return bgm_Mmio().open(name, info, flags);
}

extern "C" MMRESULT mmioClose(HMMIO file, uint32_t flags) {
  return bgm_Mmio().close ? bgm_Mmio().close(file, flags) : MMSYSERR_INVALHANDLE;
}

extern "C" int32_t mmioRead(HMMIO file, char* buffer, int32_t length) {
  // The result is a byte count, so failure is -1 rather than an MMRESULT; mmioSeek does the same
  // for its position.
  return bgm_Mmio().read ? bgm_Mmio().read(file, buffer, length) : -1;
}

extern "C" int32_t mmioSeek(HMMIO file, int32_t offset, int origin) {
  return bgm_Mmio().seek ? bgm_Mmio().seek(file, offset, origin) : -1;
}

extern "C" MMRESULT mmioDescend(HMMIO file, MMCKINFO* chunk, const MMCKINFO* parent, uint32_t flags) {
  return bgm_Mmio().descend ? bgm_Mmio().descend(file, chunk, parent, flags) : MMSYSERR_INVALHANDLE;
}

extern "C" MMRESULT mmioAscend(HMMIO file, MMCKINFO* chunk, uint32_t flags) {
  return bgm_Mmio().ascend ? bgm_Mmio().ascend(file, chunk, flags) : MMSYSERR_INVALHANDLE;
}

extern "C" MMRESULT mmioGetInfo(HMMIO file, MMIOINFO* info, uint32_t flags) {
  return bgm_Mmio().getInfo ? bgm_Mmio().getInfo(file, info, flags) : MMSYSERR_INVALHANDLE;
}

extern "C" MMRESULT mmioSetInfo(HMMIO file, const MMIOINFO* info, uint32_t flags) {
  return bgm_Mmio().setInfo ? bgm_Mmio().setInfo(file, info, flags) : MMSYSERR_INVALHANDLE;
}

extern "C" MMRESULT mmioAdvance(HMMIO file, MMIOINFO* info, uint32_t flags) {
  return bgm_Mmio().advance ? bgm_Mmio().advance(file, info, flags) : MMSYSERR_INVALHANDLE;
}
