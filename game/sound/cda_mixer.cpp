// CD audio's mixer probe: whether the CD line and the line-in of mixer
// device 0 have an enabled volume control (a fade-out needs one).
#include "game/shell/dbg.h"
#include "game/sound/cda.h"
#include "game/sound/cda_mm.h"
#include "platform/plt_text.h"

// The log line of a failed query by line id; index 0 the CD line, 1 the line-in.
static void cda_LogLineError(MMRESULT error, int index) {
  const char* text;
  switch (error) {
    case MMSYSERR_BADDEVICEID: text = SJ("hmxobj パラメータで指定したデバイス識別子は無効です。[%d]"); break;
    case MMSYSERR_INVALHANDLE: text = SJ("hmxobj パラメータで指定したハンドルは無効です。[%d]"); break;
    case MMSYSERR_NODRIVER:
      text = SJ("hmxobj パラメータで指定したオブジェクトには利用可能なミキサーデバイスがありません。[%d]");
      break;
    case MMSYSERR_INVALFLAG: text = SJ("1 つ以上のフラグが無効です。[%d]"); break;
    case MMSYSERR_INVALPARAM: text = SJ("1 つ以上のパラメータが無効です。[%d]"); break;
    case MIXERR_INVALLINE: text = SJ("オーディオライン参照は無効です。[%d]"); break;
    default: text = SJ("オーディオライン参照で原因不明のエラーが発生しました。[%d]"); break;
  }
  // The chosen text is itself the format string, so each case's text must hold exactly one %d for
  // index.
  DBG_Log(text, index);
}

// Whether the line has an enabled volume control; false with a log line
// when the query by its id fails (which ends the probe).
static bool cda_ProbeLine(HMIXER mixer, uint32_t lineId, int index, uint8_t* hasVolume) {
  MIXERLINEA line = {};
  // The mixer calls require the structure's size to be filled in before the query.
  line.cbStruct = sizeof line;
  line.dwLineID = lineId;
  const MMRESULT error = mixerGetLineInfoA((HMIXEROBJ)mixer, &line, MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_LINEID);
  if (error != MMSYSERR_NOERROR) {
    cda_LogLineError(error, index);
    // CDA_MixerInit stops on false, so a failure on the CD line leaves the line-in unqueried.
    return false;
  }
  // The array below holds 64 controls. A line with none or with more is passed over with its flag
  // untouched, and the probe goes on to the next line.
  if (line.cControls == 0 || line.cControls > 64) return true;
  MIXERCONTROLA controls[64] = {};
  MIXERLINECONTROLSA query = {};
  query.cbStruct = sizeof query;
  query.dwLineID = line.dwLineID;
  query.cControls = line.cControls;
  query.cbmxctrl = sizeof(MIXERCONTROLA);
  query.pamxctrl = controls;
  // Unlike a failed line query, a failure here is not logged and does not end the probe; the flag
  // just keeps its value.
  if (mixerGetLineControlsA((HMIXEROBJ)mixer, &query, MIXER_OBJECTF_HMIXER | MIXER_GETLINECONTROLSF_ALL) != 0)
    return true;
  // The flag is only ever raised here, so the 0 from CDA_Open's zeroed record stands for no
  // enabled volume control.
  for (uint32_t i = 0; i < line.cControls; ++i)
    if (controls[i].dwControlType == MIXERCONTROL_CONTROLTYPE_VOLUME &&
        !(controls[i].fdwControl & MIXERCONTROL_CONTROLF_DISABLED))
      *hasVolume = 1;
  return true;
}

// Works in two passes: first it searches the sources of each destination for the CD line and the
// line-in, then it probes the controls of the lines it found. CDA_Open must have set g_CdAudio
// before the call.
void CDA_MixerInit() {
  CdAudioState* cd = g_CdAudio;
  if (!cd || mixerGetNumDevs() == 0) return;
  HMIXER mixer = nullptr;
  if (mixerOpen(&mixer, 0, (DWORD_PTR)cd->window, 0, CALLBACK_WINDOW) != MMSYSERR_NOERROR) return;
  // Stored before the queries that may fail, so that CDA_Close can close the handle whichever
  // return is taken below.
  cd->mixer = mixer;
  MIXERCAPSA caps = {};
  if (mixerGetDevCapsA(0, &caps, sizeof caps) != MMSYSERR_NOERROR) return;
  bool found[2] = {false, false};
  uint32_t lineIds[2] = {0, 0};
  // Both loops end as soon as both lines are found. A destination or source that cannot be queried
  // is skipped rather than ending the search.
  for (uint32_t d = 0; d < caps.cDestinations && !(found[0] && found[1]); ++d) {
    MIXERLINEA dest = {};
    dest.cbStruct = sizeof dest;
    dest.dwDestination = d;
    if (mixerGetLineInfoA((HMIXEROBJ)mixer, &dest, MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_DESTINATION) != 0)
      continue;
    for (uint32_t s = 0; s < dest.cConnections && !(found[0] && found[1]); ++s) {
      MIXERLINEA src = {};
      src.cbStruct = sizeof src;
      src.dwDestination = d;
      src.dwSource = s;
      if (mixerGetLineInfoA((HMIXEROBJ)mixer, &src, MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_SOURCE) != 0) continue;
      // 0 and 1 index found, lineIds, flags and the log text alike, so the order must be the same
      // in all of them.
      const int which = src.dwComponentType == MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC ? 0
                        : src.dwComponentType == MIXERLINE_COMPONENTTYPE_SRC_LINE     ? 1
                                                                                       : -1;
      // The first line of each kind wins; the same kind under a later destination is ignored.
      if (which < 0 || found[which]) continue;
      found[which] = true;
      lineIds[which] = src.dwLineID;
    }
  }
  uint8_t* flags[2] = {&cd->cdHasVolume, &cd->lineHasVolume};
  for (int i = 0; i < 2; ++i)
    if (found[i] && !cda_ProbeLine(mixer, lineIds[i], i, flags[i])) return;
}
