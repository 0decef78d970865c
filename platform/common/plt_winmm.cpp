// The services behind the stand-in multimedia library: the record of its
// calls, mixer device 0 and the placeholder MCI.
#include <cstring>
#include "platform/common/plt_winmm_host.h"
#include "platform/plt_text.h"
#include "platform/plt_winmm.h"

// Answers mixer, MCI and call-recording requests out of one shared state that is built on first
// use and never freed; the entry points that use it hold its lock for the whole call. Mixer
// queries check the object, work out which of the two sources are present and fill the caller's
// struct through templates shared by the ANSI and wide forms. Volumes are merely stored and read
// back. MCI open registers an id and alias, close removes them, and other commands on a known id
// are refused.
PltWinmmState& PLT_WinmmState() {
  static PltWinmmState* s = [] {
    PltWinmmState* n = new PltWinmmState;
    // Runs inside the initialiser of a function static, which C++ performs once even with several
    // threads, so no lock is needed here.
    n->recording = PLT_WinmmRecordsCalls();
    return n;
  }();
  return *s;
}

// Bounds the memory of the record: after 65536 names further calls are not noted.
static const size_t kMaxRecordedCalls = 1 << 16;

extern "C" void PLT_WinmmNote(const char* name) {
  PltWinmmState& s = PLT_WinmmState();
  std::lock_guard<std::mutex> g(s.lock);
  // The clock is asked for all the time: a long run keeps the first calls.
  if (s.recording && s.calls.size() < kMaxRecordedCalls) s.calls.push_back(name ? name : "");
}

// ---- mixer device 0 ----------------------------------------------------------------
// One destination (the speakers, line id 0xFFFF0000) with two sources: the
// CD line (0x00000000 + 1) and the line-in (+ 2). Each source has one
// volume control (ids 1 and 2).

namespace {

const uint32_t kDestLine = 0xFFFF0000u;
// One index, 0 or 1, selects a source in these tables and in lineDropped, controlDisabled and
// value; its control id is the index plus 1.
const uint32_t kSourceLine[2] = {0x00000001u, 0x00000002u};
const uint32_t kSourceType[2] = {MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC, MIXERLINE_COMPONENTTYPE_SRC_LINE};
const char* const kSourceName[2] = {"CD Audio", "Line In"};

template <size_t N>
void SetName(char (&dst)[N], const char* s) {
  strncpy(dst, s, N - 1);
  // strncpy writes no terminator when the text fills the space, so the last element is set by
  // hand.
  dst[N - 1] = 0;
}
template <size_t N>
void SetName(char16_t (&dst)[N], const char* s) {
  size_t i = 0;
  // Widens byte by byte, which is right for the ASCII names used here. The unsigned cast stops
  // bytes above 0x7F from being sign-extended.
  for (; s[i] && i + 1 < N; ++i) dst[i] = (char16_t)(unsigned char)s[i];
  dst[i] = 0;
}

// The sources still present, in order.
int Sources(const PltWinmmState& s, int* which) {
  // The array needs room for two entries. With the CD line dropped, which[0] is 1 and the result
  // is 1, so the line-in becomes the first source callers see.
  int n = 0;
  for (int i = 0; i < 2; ++i)
    if (!s.lineDropped[i]) which[n++] = i;
  return n;
}

// Mixer handles are numbers, never pointers, so no handle is ever read
// through.
bool IsOpen(const PltWinmmState& s, uintptr_t h) {
  for (uintptr_t m : s.mixers)
    if (m == h) return true;
  return false;
}

// An object flagged as a handle must be in the open list; under any other type flag only device
// number 0 passes. The caller holds the state lock.
bool ValidObject(const PltWinmmState& s, HMIXEROBJ obj, uint32_t flags) {
  if (s.mixerAbsent) return false;
  if ((flags & MIXER_OBJECTF_TYPEMASK) == MIXER_OBJECTF_HMIXER) return IsOpen(s, (uintptr_t)obj);
  return (uintptr_t)obj == 0;
}

// Resolves the query to a source first, then builds the whole answer in a local and copies it over
// the caller's struct, whose input fields are lost only at that point.
template <typename Line>
MMRESULT FillLine(const PltWinmmState& s, Line* line, uint32_t flags) {
  int which[2];
  const int n = Sources(s, which);
  const uint32_t cb = line->cbStruct;
  const uint32_t query = flags & MIXER_GETLINEINFOF_QUERYMASK;
  // -2 means that nothing matched, which leaves -1 free for the destination.
  int source = -2;  // -1 the destination
  if (query == MIXER_GETLINEINFOF_DESTINATION) {
    if (line->dwDestination != 0) return MMSYSERR_INVALPARAM;
    source = -1;
  } else if (query == MIXER_GETLINEINFOF_SOURCE) {
    // dwSource counts only the sources still present, so with one dropped only 0 is accepted.
    if (line->dwDestination != 0 || line->dwSource >= (uint32_t)n) return MMSYSERR_INVALPARAM;
    source = which[line->dwSource];
  } else if (query == MIXER_GETLINEINFOF_LINEID) {
    // A negative lineIdErrorLine fails each query by line id, known or not; otherwise the error is
    // returned below, only for the source it names.
    if (s.lineIdError && s.lineIdErrorLine < 0) return s.lineIdError;
    if (line->dwLineID == kDestLine) source = -1;
    for (int i = 0; i < n; ++i)
      if (line->dwLineID == kSourceLine[which[i]]) source = which[i];
    if (s.lineIdError && source == s.lineIdErrorLine) return s.lineIdError;
    if (source == -2) return MIXERR_INVALLINE;
  } else {
    return MMSYSERR_NOTSUPPORTED;
  }
  Line out = {};
  // The copy at the end covers cbStruct too, so the caller's own size is put back.
  out.cbStruct = cb;
  out.dwDestination = 0;
  out.cChannels = 2;
  if (source == -1) {
    out.dwLineID = kDestLine;
    out.fdwLine = MIXERLINE_LINEF_ACTIVE;
    out.dwComponentType = MIXERLINE_COMPONENTTYPE_DST_SPEAKERS;
    out.cConnections = (uint32_t)n;
    out.cControls = 0;
    SetName(out.szShortName, "Speakers");
    SetName(out.szName, "Speakers");
  } else {
    // Reports the position among the present sources, so the answer can be used in a later query
    // by source. With the CD line dropped, the line-in has dwSource 0 but keeps line id 2.
    int index = 0;
    for (int i = 0; i < n; ++i)
      if (which[i] == source) index = i;
    out.dwSource = (uint32_t)index;
    out.dwLineID = kSourceLine[source];
    out.fdwLine = MIXERLINE_LINEF_ACTIVE | MIXERLINE_LINEF_SOURCE;
    out.dwComponentType = kSourceType[source];
    out.cControls = 1;
    SetName(out.szShortName, kSourceName[source]);
    SetName(out.szName, kSourceName[source]);
  }
  SetName(out.Target.szPname, "Software mixer");
  // A shorter struct gets just its leading part, and a larger claimed size does not read beyond
  // the local.
  memcpy(line, &out, cb < sizeof out ? cb : sizeof out);
  return MMSYSERR_NOERROR;
}

// A query by id matches the control id; the other query kinds go by line id. Either way a dropped
// source is not in the list, so its ids fail as unknown.
template <typename Controls, typename Control>
MMRESULT FillControls(const PltWinmmState& s, Controls* c, uint32_t flags) {
  int which[2];
  const int n = Sources(s, which);
  int source = -1;
  const uint32_t query = flags & MIXER_GETLINECONTROLSF_QUERYMASK;
  if (query == MIXER_GETLINECONTROLSF_ONEBYID) {
    for (int i = 0; i < n; ++i)
      if (c->dwControlID == (uint32_t)which[i] + 1) source = which[i];
    if (source < 0) return MIXERR_INVALCONTROL;
  } else {
    for (int i = 0; i < n; ++i)
      if (c->dwLineID == kSourceLine[which[i]]) source = which[i];
    if (c->dwLineID == kDestLine) return MIXERR_INVALCONTROL;  // the destination has none
    if (source < 0) return MIXERR_INVALLINE;
    // Only the query by type looks at dwControlType; one for all controls returns the volume
    // whatever that field holds.
    if (query == MIXER_GETLINECONTROLSF_ONEBYTYPE && c->dwControlType != MIXERCONTROL_CONTROLTYPE_VOLUME)
      return MIXERR_INVALCONTROL;
  }
  // Checked before anything is written: the caller's array must hold at least one full element,
  // and one is all that gets filled.
  if (c->cControls < 1 || c->cbmxctrl < sizeof(Control) || !c->pamxctrl) return MMSYSERR_INVALPARAM;
  Control out = {};
  out.cbStruct = sizeof out;
  out.dwControlID = (uint32_t)source + 1;
  out.dwControlType = MIXERCONTROL_CONTROLTYPE_VOLUME;
  // Uniform means one value for all channels, which matches the single number kept per control.
  out.fdwControl = MIXERCONTROL_CONTROLF_UNIFORM | (s.controlDisabled[source] ? (uint32_t)MIXERCONTROL_CONTROLF_DISABLED : 0u);
  SetName(out.szShortName, "Volume");
  SetName(out.szName, "Volume");
  out.Bounds.dwMinimum = 0;
  out.Bounds.dwMaximum = 0xFFFF;
  // The range 0 to 0xFFFF has 0x10000 distinct values.
  out.Metrics.cSteps = 0x10000;
  *c->pamxctrl = out;
  return MMSYSERR_NOERROR;
}

}  // namespace

extern "C" uint32_t PLT_WinmmMixerGetNumDevs(void) {
  PltWinmmState& s = PLT_WinmmState();
  std::lock_guard<std::mutex> g(s.lock);
  return s.mixerAbsent ? 0 : 1;
}

extern "C" MMRESULT PLT_WinmmMixerOpen(HMIXER* mixer, uint32_t id, DWORD_PTR, DWORD_PTR, uint32_t) {
  PltWinmmState& s = PLT_WinmmState();
  std::lock_guard<std::mutex> g(s.lock);
  // Cleared before the checks, so a failed open leaves a null handle behind.
  if (mixer) *mixer = nullptr;
  if (s.mixerAbsent || id != 0) return MMSYSERR_BADDEVICEID;
  if (s.openError) return s.openError;
  if (!mixer) return MMSYSERR_INVALPARAM;
  // The number comes from a counter and is not given out again on close, so closing the same
  // handle twice reports an invalid handle.
  const uintptr_t h = s.nextMixer++;
  s.mixers.push_back(h);
  *mixer = (HMIXER)h;
  return MMSYSERR_NOERROR;
}

extern "C" MMRESULT PLT_WinmmMixerClose(HMIXER mixer) {
  PltWinmmState& s = PLT_WinmmState();
  std::lock_guard<std::mutex> g(s.lock);
  for (size_t i = 0; i < s.mixers.size(); ++i)
    if (s.mixers[i] == (uintptr_t)mixer) {
      s.mixers.erase(s.mixers.begin() + (long)i);
      return MMSYSERR_NOERROR;
    }
  return MMSYSERR_INVALHANDLE;
}

extern "C" MMRESULT PLT_WinmmMixerGetDevCaps(UINT_PTR id, void* caps, uint32_t size, int wide) {
  PltWinmmState& s = PLT_WinmmState();
  std::lock_guard<std::mutex> g(s.lock);
  if (s.mixerAbsent) return MMSYSERR_BADDEVICEID;
  if (!caps) return MMSYSERR_INVALPARAM;
  // The id may be device number 0 or an open mixer handle.
  if (id != 0 && !IsOpen(s, id)) return MMSYSERR_BADDEVICEID;
  if (wide) {
    MIXERCAPSW c = {};
    SetName(c.szPname, "Software mixer");
    c.cDestinations = 1;
    memcpy(caps, &c, size < sizeof c ? size : sizeof c);
  } else {
    MIXERCAPSA c = {};
    SetName(c.szPname, "Software mixer");
    c.cDestinations = 1;
    memcpy(caps, &c, size < sizeof c ? size : sizeof c);
  }
  return MMSYSERR_NOERROR;
}

extern "C" MMRESULT PLT_WinmmMixerGetLineInfo(HMIXEROBJ mixer, void* line, uint32_t flags, int wide) {
  PltWinmmState& s = PLT_WinmmState();
  std::lock_guard<std::mutex> g(s.lock);
  if (!ValidObject(s, mixer, flags)) return MMSYSERR_INVALHANDLE;
  if (!line) return MMSYSERR_INVALPARAM;
  if (wide) {
    MIXERLINEW* l = (MIXERLINEW*)line;
    // The fields FillLine reads lie before szShortName, so a struct that ends there is the
    // shortest one accepted.
    if (l->cbStruct < offsetof(MIXERLINEW, szShortName)) return MMSYSERR_INVALPARAM;
    return FillLine(s, l, flags);
  }
  MIXERLINEA* l = (MIXERLINEA*)line;
  if (l->cbStruct < offsetof(MIXERLINEA, szShortName)) return MMSYSERR_INVALPARAM;
  return FillLine(s, l, flags);
}

extern "C" MMRESULT PLT_WinmmMixerGetLineControls(HMIXEROBJ mixer, void* controls, uint32_t flags, int wide) {
  PltWinmmState& s = PLT_WinmmState();
  std::lock_guard<std::mutex> g(s.lock);
  if (!ValidObject(s, mixer, flags)) return MMSYSERR_INVALHANDLE;
  if (!controls) return MMSYSERR_INVALPARAM;
  if (wide) return FillControls<MIXERLINECONTROLSW, MIXERCONTROLW>(s, (MIXERLINECONTROLSW*)controls, flags);
  return FillControls<MIXERLINECONTROLSA, MIXERCONTROLA>(s, (MIXERLINECONTROLSA*)controls, flags);
}

static MMRESULT plt_ControlValue(HMIXEROBJ mixer, MIXERCONTROLDETAILS* d, uint32_t flags, bool set) {
  PltWinmmState& s = PLT_WinmmState();
  std::lock_guard<std::mutex> g(s.lock);
  if (!ValidObject(s, mixer, flags)) return MMSYSERR_INVALHANDLE;
  if (!d || !d->paDetails || d->cbDetails < sizeof(MIXERCONTROLDETAILS_UNSIGNED) || d->cChannels == 0)
    return MMSYSERR_INVALPARAM;
  const uint32_t c = d->dwControlID;
  // The lower bound is tested first, because c - 1 would wrap for id 0 and index outside the
  // arrays.
  if (c < 1 || c > 2 || s.lineDropped[c - 1]) return MIXERR_INVALCONTROL;
  MIXERCONTROLDETAILS_UNSIGNED* v = (MIXERCONTROLDETAILS_UNSIGNED*)d->paDetails;
  if (set) {
    if (v[0].dwValue > 0xFFFF) return MIXERR_INVALVALUE;
    // Only the first channel's value is kept; values given for further channels are ignored.
    s.value[c - 1] = v[0].dwValue;
  } else {
    // Steps by the caller's element size, so with cbDetails 8 the second value lands at byte 8. At
    // most two channels are filled, both with the same value.
    for (uint32_t i = 0; i < d->cChannels && i < 2; ++i)
      ((MIXERCONTROLDETAILS_UNSIGNED*)((char*)d->paDetails + i * d->cbDetails))->dwValue = s.value[c - 1];
  }
  return MMSYSERR_NOERROR;
}

extern "C" MMRESULT PLT_WinmmMixerGetControlDetails(HMIXEROBJ mixer, MIXERCONTROLDETAILS* details, uint32_t flags) {
  return plt_ControlValue(mixer, details, flags, false);
}

extern "C" MMRESULT PLT_WinmmMixerSetControlDetails(HMIXEROBJ mixer, MIXERCONTROLDETAILS* details, uint32_t flags) {
  return plt_ControlValue(mixer, details, flags, true);
}

// ---- placeholder MCI ---------------------------------------------------------------

static std::string plt_AliasText(const void* text, int wide) {
  // Both forms end up as UTF-8, so an alias opened through one form can be found through the
  // other. Null gives an empty string.
  if (!text) return std::string();
  if (!wide) return PLT_Utf8FromCp932((const char*)text);
  std::string out;
  for (const char16_t* w = (const char16_t*)text; *w; ++w) {
    char16_t c = *w;
    if (c < 0x80) {
      out.push_back((char)c);
    } else if (c < 0x800) {
      out.push_back((char)(0xC0 | (c >> 6)));
      out.push_back((char)(0x80 | (c & 0x3F)));
    } else {
      // Three bytes from 0x800 upwards: 0x3042 becomes E3 81 82.
      out.push_back((char)(0xE0 | (c >> 12)));
      out.push_back((char)(0x80 | ((c >> 6) & 0x3F)));
      out.push_back((char)(0x80 | (c & 0x3F)));
    }
  }
  return out;
}

// Ignores case for ASCII letters only, so "CD" equals "cd". Bytes of multi-byte characters are
// outside A to Z and must match exactly.
static bool plt_SameAlias(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x += 32;
    if (y >= 'A' && y <= 'Z') y += 32;
    if (x != y) return false;
  }
  return true;
}

extern "C" MCIERROR PLT_WinmmMciSendCommand(MCIDEVICEID id, uint32_t message, DWORD_PTR flags, DWORD_PTR param,
                                            int wide) {
  PltWinmmState& s = PLT_WinmmState();
  std::lock_guard<std::mutex> g(s.lock);
  if (message == MCI_OPEN) {
    if (!param) return MCIERR_UNRECOGNIZED_COMMAND;
    std::string alias;
    // The alias pointer is read only when the flag says it is set, since the field may otherwise
    // hold anything.
    if (flags & MCI_OPEN_ALIAS)
      alias = plt_AliasText(wide ? (const void*)((MCI_OPEN_PARMSW*)param)->lpstrAlias
                                 : (const void*)((MCI_OPEN_PARMSA*)param)->lpstrAlias,
                            wide);
    // Devices without an alias are not compared, so several of them can be open at once.
    if (!alias.empty())
      for (const PltWinmmState::Device& d : s.devices)
        if (plt_SameAlias(d.alias, alias)) return MCIERR_DUPLICATE_ALIAS;
    // Taken after the duplicate check, so a refused open uses up no id.
    const uint32_t newId = s.nextId++;
    s.devices.push_back({newId, alias});
    if (wide) {
      ((MCI_OPEN_PARMSW*)param)->wDeviceID = newId;
    } else {
      ((MCI_OPEN_PARMSA*)param)->wDeviceID = newId;
    }
    return 0;
  }
  for (size_t i = 0; i < s.devices.size(); ++i) {
    if (s.devices[i].id != id) continue;
    if (message == MCI_CLOSE) {
      s.devices.erase(s.devices.begin() + (long)i);
      return 0;
    }
    // The id is known here, so the answer differs from the one for an id that was never opened or
    // is already closed.
    return MCIERR_UNSUPPORTED_FUNCTION;
  }
  return MCIERR_INVALID_DEVICE_ID;
}

extern "C" MCIERROR PLT_WinmmMciSendString(void) { return MCIERR_INVALID_DEVICE_NAME; }

extern "C" MCIDEVICEID PLT_WinmmMciGetDeviceID(const void* alias, int wide) {
  PltWinmmState& s = PLT_WinmmState();
  std::lock_guard<std::mutex> g(s.lock);
  const std::string a = plt_AliasText(alias, wide);
  // Must come before the search, since devices opened without an alias are stored with an empty
  // one and would match.
  if (a.empty()) return 0;
  for (const PltWinmmState::Device& d : s.devices)
    if (plt_SameAlias(d.alias, a)) return d.id;
  return 0;
}
