// The command-string verbs other than open: their keywords, the handler
// blocks they build and the replies they write.
#include <cstdio>
#include "bgmlink/bgm_device.h"
#include "bgmlink/bgm_mci_string_hub.h"

namespace {

// "notify" and "wait", which every verb takes; false for another word.
bool TakeWaitFlag(const WCHAR* k, uint32_t* flags) {
  if (MciKeyword(k, u"notify")) *flags |= MCI_NOTIFY;
  else if (MciKeyword(k, u"wait")) *flags |= MCI_WAIT;
  else return false;
  return true;
}

// A value read as TMSF: after "track", or one whose second and third
// characters are both not a colon.
bool LooksLikeTrack(const WCHAR* v) {
  // An empty or one-character value such as "5" is settled here, so the next line never reads
  // index 2 past the terminator.
  if (!v[0] || !v[1]) return true;
  // "12" counts as a track, while "1:30" has its colon at index 1 and "01:30" at index 2, so
  // neither of those does.
  return v[1] != u':' && v[2] != u':';
}

}  // namespace

uint32_t MciStringWaitFlags(MciTokens& t) {
  uint32_t flags = 0;
  while (WCHAR* k = t.next()) TakeWaitFlag(k, &flags);
  return flags;
}

// Gathers the whole string into one block before the device is called, so a bad value returns with
// nothing played. Words that are neither a flag, "from" nor "to" are skipped, and a repeated
// "from" or "to" keeps its last value.
MCIERROR MciStringPlay(const MciCall& c, MciTokens& t) {
  uint32_t flags = 0;
  MCI_PLAY_PARMS p = {};
  p.dwCallback = (DWORD_PTR)c.window;
  bool tmsf = false;
  while (WCHAR* k = t.next()) {
    if (TakeWaitFlag(k, &flags)) continue;
    const bool from = MciKeyword(k, u"from");
    if (!from && !MciKeyword(k, u"to")) continue;
    const bool track = t.take(u"track");
    const WCHAR* v = t.next();
    uint32_t value = 0;
    if (!v || !ParseMciInteger(v, &value)) return MCIERR_BAD_INTEGER;
    if (track || LooksLikeTrack(v)) tmsf = true;
    (from ? p.dwFrom : p.dwTo) = value;
    flags |= from ? MCI_FROM : MCI_TO;
  }
  const uint32_t id = c.device->deviceID;
  if (!tmsf) return Device::Play(c.device, flags, (DWORD_PTR)&p);
  const uint32_t format = DeviceInfo::GetDeviceTimeFormat(id);
  // The block has no field for a time format, so the format is switched on the device around the
  // call. The old one is put back whether or not the play succeeds; otherwise later commands would
  // work in TMSF.
  DeviceInfo::SetDeviceTimeFormat(id, MCI_FORMAT_TMSF);
  const MCIERROR e = Device::Play(c.device, flags, (DWORD_PTR)&p);
  DeviceInfo::SetDeviceTimeFormat(id, format);
  return e;
}

MCIERROR MciStringSeek(const MciCall& c, MciTokens& t) {
  uint32_t flags = 0;
  MCI_SEEK_PARMS p = {};
  p.dwCallback = (DWORD_PTR)c.window;
  while (WCHAR* k = t.next()) {
    if (TakeWaitFlag(k, &flags)) continue;
    if (MciKeyword(k, u"track")) {
      flags |= MCI_TRACK;
      continue;
    }
    // A "to" that ends the string is ignored rather than refused, so Device::Seek may be called
    // with no target flag and gives the answer itself.
    if (!MciKeyword(k, u"to") || t.atEnd()) continue;
    // The words are tried before the number because take uses up a token only when it matches,
    // while next in the last branch uses it up whatever it is.
    if (t.take(u"start")) {
      flags |= MCI_SEEK_TO_START;
    } else if (t.take(u"end")) {
      flags |= MCI_SEEK_TO_END;
    } else {
      if (t.take(u"track")) flags |= MCI_TRACK;
      const WCHAR* v = t.next();
      if (!v || !ParseMciInteger(v, &p.dwTo)) return MCIERR_BAD_INTEGER;
      flags |= MCI_TO;
    }
  }
  return Device::Seek(c.device, flags, (DWORD_PTR)&p);
}

namespace {

struct Word {
  const char16_t* text;
  uint32_t value;
};

// The value of the next token among words; false when it is missing or
// none of them.
bool TakeWord(MciTokens& t, const Word* words, int count, uint32_t* value) {
  // The token is used up even when it fits no entry, and *value is written only on a match.
  // Callers therefore return an error on false instead of reading on.
  const WCHAR* v = t.next();
  for (int i = 0; v && i < count; ++i)
    if (MciKeyword(v, words[i].text)) {
      *value = words[i].value;
      return true;
    }
  return false;
}

// A phrase of two words ("time" "format"), its joined word
// ("time_format") or its quoted form ("time format"). When the second word
// does not fit it is left to be read again as a keyword.
bool TakePhrase(const WCHAR* k, MciTokens& t, const char16_t* first, const char16_t* second,
                const char16_t* joined, const char16_t* spaced) {
  if (MciKeyword(k, joined) || MciKeyword(k, spaced)) return true;
  return MciKeyword(k, first) && t.take(second);
}

}  // namespace

// All settings in the string go to the device in one call, as in "door open audio all off". An
// error in one phrase returns before that call, so settings read earlier in the same string are
// not applied either.
MCIERROR MciStringSet(const MciCall& c, MciTokens& t) {
  // The counts passed to TakeWord below (4, 3, 2 and 2) must match these tables; a new row is not
  // looked at until its count is raised.
  static const Word kFormats[] = {{u"tmsf", MCI_FORMAT_TMSF}, {u"msf", MCI_FORMAT_MSF}, {u"ms", 0}, {u"milliseconds", 0}};
  static const Word kChannels[] = {{u"all", MCI_SET_AUDIO_ALL}, {u"left", MCI_SET_AUDIO_LEFT}, {u"right", MCI_SET_AUDIO_RIGHT}};
  static const Word kOnOff[] = {{u"on", MCI_SET_ON}, {u"off", MCI_SET_OFF}};
  static const Word kDoor[] = {{u"open", MCI_SET_DOOR_OPEN}, {u"closed", MCI_SET_DOOR_CLOSED}};
  uint32_t flags = 0;
  MCI_SET_PARMS p = {};
  p.dwCallback = (DWORD_PTR)c.window;
  while (WCHAR* k = t.next()) {
    if (TakeWaitFlag(k, &flags)) continue;
    uint32_t v = 0;
    if (TakePhrase(k, t, u"time", u"format", u"time_format", u"time format")) {
      if (!TakeWord(t, kFormats, 4, &p.dwTimeFormat)) return MCIERR_BAD_CONSTANT;
      flags |= MCI_SET_TIME_FORMAT;
    } else if (MciKeyword(k, u"audio")) {
      if (!TakeWord(t, kChannels, 3, &p.dwAudio)) return MCIERR_BAD_CONSTANT;
      if (!TakeWord(t, kOnOff, 2, &v)) return MCIERR_MISSING_PARAMETER;
      flags |= MCI_SET_AUDIO | v;
    } else if (MciKeyword(k, u"door")) {
      if (!TakeWord(t, kDoor, 2, &v)) return MCIERR_BAD_CONSTANT;
      flags |= v;
    }
  }
  return Device::Set(c.device, flags, (DWORD_PTR)&p);
}

namespace {

struct Phrase {
  const char16_t* first;
  const char16_t* second;  // null: a single word
  const char16_t* joined;
  const char16_t* spaced;
  uint32_t item;
  uint32_t flags;
};

// The result is either a literal or number, the caller's buffer, which only the default case
// fills; that buffer must live as long as the result is used.
const char* StatusText(uint32_t item, uint32_t value, uint32_t format, char* number, size_t size) {
  switch (item) {
    case MCI_STATUS_MODE:
      return value == MCI_MODE_PLAY ? "playing" : value == MCI_MODE_PAUSE ? "paused" : value == MCI_MODE_STOP ? "stopped" : "unknown";
    case MCI_STATUS_MEDIA_PRESENT:
    case MCI_STATUS_READY:
      return value ? "true" : "false";
    case MCI_STATUS_TIME_FORMAT:
      return value == MCI_FORMAT_TMSF ? "tmsf" : value == MCI_FORMAT_MSF ? "msf" : value == 0 ? "milliseconds" : "unknown";
    case MCI_CDA_STATUS_TYPE_TRACK:
      return value == MCI_CDA_TRACK_AUDIO ? "audio" : value == MCI_CDA_TRACK_OTHER ? "other" : "unknown";
    default:
      snprintf(number, size, "%u", value);
      return number;
  }
}

}  // namespace

// Item and track may come in either order: "length track 3" and "track 3 length" both ask for
// MCI_STATUS_LENGTH with dwTrack 3 and MCI_TRACK. When several items are named, the last one wins.
MCIERROR MciStringStatus(const MciCall& c, MciTokens& t) {
  static const Phrase kItems[] = {
      {u"length", nullptr, nullptr, nullptr, MCI_STATUS_LENGTH, 0},
      {u"position", nullptr, nullptr, nullptr, MCI_STATUS_POSITION, 0},
      {u"number", u"of", u"number_of_tracks", u"number of tracks", MCI_STATUS_NUMBER_OF_TRACKS, 0},
      {u"mode", nullptr, nullptr, nullptr, MCI_STATUS_MODE, 0},
      {u"media", u"present", u"media_present", u"media present", MCI_STATUS_MEDIA_PRESENT, 0},
      {u"time", u"format", u"time_format", u"time format", MCI_STATUS_TIME_FORMAT, 0},
      {u"ready", nullptr, nullptr, nullptr, MCI_STATUS_READY, 0},
      {u"current", u"track", u"current_track", u"current track", MCI_STATUS_CURRENT_TRACK, 0},
      {u"start", u"position", u"start_position", u"start position", MCI_STATUS_POSITION, MCI_STATUS_START},
  };
  uint32_t flags = 0;
  MCI_STATUS_PARMS p = {};
  p.dwCallback = (DWORD_PTR)c.window;
  bool item = false;
  // Kept apart from flags because a later item replaces it: after "start position length" the
  // start flag must not stay with the length request.
  uint32_t itemFlags = 0;
  while (WCHAR* k = t.next()) {
    if (TakeWaitFlag(k, &flags)) continue;
    if (MciKeyword(k, u"type") && t.take(u"track")) {
      const WCHAR* v = t.next();
      if (!v || !ParseMciInteger(v, &p.dwTrack)) return MCIERR_BAD_INTEGER;
      p.dwItem = MCI_CDA_STATUS_TYPE_TRACK;
      item = true;
      itemFlags = 0;
      flags |= MCI_TRACK;
      continue;
    }
    if (MciKeyword(k, u"track")) {
      const WCHAR* v = t.next();
      if (!v || !ParseMciInteger(v, &p.dwTrack)) return MCIERR_BAD_INTEGER;
      flags |= MCI_TRACK;
      continue;
    }
    for (const Phrase& ph : kItems) {
      bool fits;
      if (!ph.second) {
        fits = MciKeyword(k, ph.first);
      } else if (MciKeyword(k, ph.joined) || MciKeyword(k, ph.spaced)) {
        fits = true;
      } else if (!MciKeyword(k, ph.first)) {
        fits = false;
      } else if (ph.item == MCI_STATUS_NUMBER_OF_TRACKS) {
        // Three words: "number" "of" "tracks".
        const int at = t.at;
        // "of" may be used up before "tracks" fails to fit, as in "number of mode"; the position
        // is then put back so that those words are read again as keywords.
        fits = t.take(u"of") && t.take(u"tracks");
        if (!fits) t.at = at;
      } else {
        fits = t.take(ph.second);
      }
      if (!fits) continue;
      p.dwItem = ph.item;
      itemFlags = ph.flags;
      item = true;
      break;
    }
  }
  if (!item) return MCIERR_MISSING_PARAMETER;
  flags |= MCI_STATUS_ITEM | itemFlags;
  const MCIERROR e = Device::Status(c.device, flags, (DWORD_PTR)&p);
  if (e || !c.reply) return e;
  const uint32_t value = (uint32_t)p.dwReturn;
  // Both are written in the device's present time format. "start position" comes this way too,
  // since its item is also MCI_STATUS_POSITION.
  if (p.dwItem == MCI_STATUS_LENGTH || p.dwItem == MCI_STATUS_POSITION) {
    FormatTimeString(DeviceInfo::GetDeviceTimeFormat(c.device->deviceID), value, c.reply, c.length);
    return 0;
  }
  // The largest 32-bit value, 4294967295, needs ten digits and a terminator, so 16 characters are
  // enough.
  char number[16];
  BGM_CopyReplyA(c.reply, c.length, StatusText(p.dwItem, value, 0, number, sizeof number));
  return 0;
}

MCIERROR MciStringInfo(const MciCall& c, MciTokens& t) {
  static const Word kInfo[] = {{u"product", MCI_INFO_PRODUCT}, {u"upc", MCI_INFO_MEDIA_UPC}, {u"identity", MCI_INFO_MEDIA_IDENTITY}};
  uint32_t flags = 0;
  // "notify" and "wait" set bits in flags as well, so flags alone cannot tell whether an item was
  // named.
  bool any = false;
  while (WCHAR* k = t.next()) {
    if (TakeWaitFlag(k, &flags)) continue;
    for (const Word& w : kInfo)
      if (MciKeyword(k, w.text)) flags |= w.value, any = true;
  }
  if (!any) return MCIERR_MISSING_PARAMETER;
  // The device is given this local buffer, and its text is copied to the caller's reply only on
  // success. It starts zeroed, so a buffer left untouched is copied as an empty text.
  WCHAR text[kMciStringTextChars] = {};
  MCI_INFO_PARMSW p = {};
  p.dwCallback = (DWORD_PTR)c.window;
  p.lpstrReturn = text;
  p.dwRetSize = kMciStringTextChars;
  const MCIERROR e = Device::Info(c.device, flags, (DWORD_PTR)&p);
  if (!e) BGM_CopyReply(c.reply, c.length, text);
  return e;
}

MCIERROR MciStringSysInfo(const MciCall& c, MciTokens& t) {
  static const Word kKinds[] = {{u"quantity", MCI_SYSINFO_QUANTITY}, {u"open", MCI_SYSINFO_OPEN}, {u"installname", MCI_SYSINFO_INSTALLNAME}};
  uint32_t flags = 0;
  bool any = false;
  WCHAR text[kMciStringTextChars] = {};
  MCI_SYSINFO_PARMSW p = {};
  p.dwCallback = (DWORD_PTR)c.window;
  p.lpstrReturn = text;
  p.dwRetSize = kMciStringTextChars;
  // No word of the string changes the device type asked about.
  p.wDeviceType = MCI_DEVTYPE_CD_AUDIO;
  while (WCHAR* k = t.next()) {
    if (TakeWaitFlag(k, &flags)) continue;
    if (MciKeyword(k, u"name")) {
      // The number is 1 when the next word is missing or no number; that
      // word is used up either way.
      const WCHAR* v = t.next();
      if (!v || !ParseMciInteger(v, &p.dwNumber)) p.dwNumber = 1;
      flags |= MCI_SYSINFO_NAME;
      any = true;
      continue;
    }
    for (const Word& w : kKinds)
      if (MciKeyword(k, w.text)) flags |= w.value, any = true;
  }
  if (!any) return MCIERR_MISSING_PARAMETER;
  const MCIERROR e = Device::SysInfo(c.device, flags, (DWORD_PTR)&p);
  if (!e) BGM_CopyReply(c.reply, c.length, text);
  return e;
}

// A string without an item is not refused here, unlike in MciStringStatus: the call goes on
// without MCI_GETDEVCAPS_ITEM and Device::DevCaps gives the answer.
MCIERROR MciStringCapability(const MciCall& c, MciTokens& t) {
  static const Phrase kCaps[] = {
      {u"can", u"eject", nullptr, nullptr, MCI_GETDEVCAPS_CAN_EJECT, 0},
      {u"can", u"play", nullptr, nullptr, MCI_GETDEVCAPS_CAN_PLAY, 0},
      {u"can", u"record", nullptr, nullptr, MCI_GETDEVCAPS_CAN_RECORD, 0},
      {u"can", u"save", nullptr, nullptr, MCI_GETDEVCAPS_CAN_SAVE, 0},
      {u"compound", u"device", nullptr, nullptr, MCI_GETDEVCAPS_COMPOUND_DEVICE, 0},
      {u"device", u"type", nullptr, nullptr, MCI_GETDEVCAPS_DEVICE_TYPE, 0},
      {u"has", u"audio", nullptr, nullptr, MCI_GETDEVCAPS_HAS_AUDIO, 0},
      {u"has", u"video", nullptr, nullptr, MCI_GETDEVCAPS_HAS_VIDEO, 0},
      {u"uses", u"files", nullptr, nullptr, MCI_GETDEVCAPS_USES_FILES, 0},
  };
  uint32_t flags = 0;
  MCI_GETDEVCAPS_PARMS p = {};
  p.dwCallback = (DWORD_PTR)c.window;
  while (WCHAR* k = t.next()) {
    if (TakeWaitFlag(k, &flags)) continue;
    // Several rows share a first word. For "can save" the eject, play and record rows fail without
    // using up "save", and the fourth row takes it.
    for (const Phrase& ph : kCaps)
      if (MciKeyword(k, ph.first) && t.take(ph.second)) {
        p.dwItem = ph.item;
        flags |= MCI_GETDEVCAPS_ITEM;
        // Without this stop k would still be "can" and a later row could take the following word:
        // "can eject play" would end up asking about play.
        break;
      }
  }
  const MCIERROR e = Device::DevCaps(c.device, flags, (DWORD_PTR)&p);
  if (e || !c.reply) return e;
  const char* text = p.dwItem == MCI_GETDEVCAPS_DEVICE_TYPE ? "cdaudio" : p.dwReturn ? "true" : "false";
  BGM_CopyReplyA(c.reply, c.length, text);
  return 0;
}
