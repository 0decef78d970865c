// The command-string front end: the frame every verb shares (the device
// word, the device, the caller's ID and window), the open, and the two
// exported entry points.
#include <cstdio>
#include <cstring>
#include "bgmlink/bgm_device.h"
#include "bgmlink/bgm_forward.h"
#include "bgmlink/bgm_mci_string_hub.h"
#include "bgmlink/bgm_path.h"

// Runs a command string against the emulated device. mciStringHub copies the text into a local
// buffer, cuts it into verb, device word and remaining tokens, finds or makes the device, stores
// the caller's window, and hands over to StringOpen or RunVerb. The tokens point into that local
// buffer, so they are valid only during the call. A false result means the bridges send the
// untouched original string to the system library; the ANSI bridge also converts the text both
// ways.
bool MciKeyword(const WCHAR* token, const char16_t* keyword) { return token && BGM_WideEqualNoCase(token, keyword); }

// A token that does not match stays in place, so callers can try several keywords in turn.
bool MciTokens::take(const char16_t* keyword) {
  if (at < count && MciKeyword(token[at], keyword)) {
    ++at;
    return true;
  }
  return false;
}

namespace {

enum Verb { kOpen, kPlay, kStop, kPause, kResume, kSeek, kClose, kSet, kStatus, kInfo, kSysInfo, kCapability, kNone };

Verb FindVerb(const WCHAR* token) {
  // The order must match the Verb enum, since the index found is cast to a Verb; kNone doubles as
  // the number of entries.
  static const char16_t* const kVerbs[] = {u"open", u"play",   u"stop",   u"pause", u"resume",  u"seek",
                                           u"close", u"set",   u"status", u"info",  u"sysinfo", u"capability"};
  for (int i = 0; i < kNone; ++i)
    if (MciKeyword(token, kVerbs[i])) return (Verb)i;
  return kNone;
}

// A device for the string, made with a time format; null when none can be.
DeviceContext* MakeDevice(uint32_t format) {
  DeviceInfo::Initialize();
  uint32_t id = 0;
  if (!DeviceInfo::CreateDevice(nullptr, &id)) return nullptr;
  DeviceContext* d = DeviceInfo::FindByDeviceID(id);
  if (!d) return nullptr;
  // The mark lets later commands that use this device's ID pass the check in mciCommandHub.
  DeviceInfo::SetHubOpened(id, 1);
  DeviceInfo::SetDeviceTimeFormat(id, format);
  return d;
}

// In "open cdaudio alias music notify" the word is cdaudio and the flags become MCI_OPEN_ALIAS |
// MCI_NOTIFY. In "open d: type cdaudio" the word d: is the element, and the flags gain
// MCI_OPEN_ELEMENT beside the two type flags.
bool StringOpen(WCHAR* word, MciTokens& t, WCHAR* reply, uint32_t length, void* window, MCIERROR* error) {
  const bool isCd = MciKeyword(word, u"cdaudio");
  const bool isNew = MciKeyword(word, u"new");
  DeviceContext* named = (isCd || isNew) ? nullptr : DeviceInfo::FindByAlias(word);
  uint32_t flags = 0;
  const WCHAR* alias = nullptr;
  bool typeCd = false;
  while (!t.atEnd()) {
    WCHAR* k = t.next();
    if (MciKeyword(k, u"notify")) {
      flags |= MCI_NOTIFY;
    } else if (MciKeyword(k, u"wait")) {
      flags |= MCI_WAIT;
    } else if (MciKeyword(k, u"alias")) {
      alias = t.next();
      if (!alias) break;
      flags |= MCI_OPEN_ALIAS;
    } else if (MciKeyword(k, u"type")) {
      WCHAR* type = t.next();
      if (!type) continue;
      // Another device type belongs to the system library. Nothing in the device table has been
      // changed yet, so the string can still be passed on.
      if (!MciKeyword(type, u"cdaudio")) return false;
      typeCd = true;
      flags |= MCI_OPEN_TYPE | MCI_OPEN_TYPE_ID;
    }
  }
  // The string concerns this library only if the word is cdaudio, new or a known alias, or if the
  // type was given as cdaudio.
  if (!isCd && !isNew && !named && !typeCd) return false;
  if (isNew && !alias) {
    *error = MCIERR_NEW_REQUIRES_ALIAS;
    return true;
  }
  // The device is sought by the new alias, then by the device word, then as the first one. A
  // device that is found but not open is not reused; a new one is made.
  DeviceContext* d = alias ? DeviceInfo::FindByAlias(alias) : nullptr;
  if (!d) d = named;
  if (!d) d = DeviceInfo::GetFirstDevice();
  if (!d || !d->isOpen) {
    DeviceInfo::Initialize();
    uint32_t id = 0;
    d = DeviceInfo::CreateDevice(alias, &id) ? DeviceInfo::FindByDeviceID(id) : nullptr;
    if (!d) {
      *error = MCIERR_INTERNAL;
      return true;
    }
  }
  const uint32_t id = d->deviceID;
  // Given the test above, this leaves only words opened through "type cdaudio"; such a word is the
  // element's name.
  const bool element = !isCd && !isNew && !named;
  if (element) flags |= MCI_OPEN_ELEMENT;
  DeviceInfo::SetHubOpened(id, 1);
  DeviceInfo::SetNotifyHWND(id, window);
  DeviceInfo::SetOpenFlags(id, flags);
  if (alias) DeviceInfo::SetAlias(id, alias);
  DeviceInfo::SetCallerID(id, 0);
  MCI_OPEN_PARMSW p = {};
  p.dwCallback = (DWORD_PTR)window;
  p.wDeviceID = id;
  // The flags set for "type cdaudio" include MCI_OPEN_TYPE_ID, so the field must carry the numeric
  // type and not a text pointer.
  p.lpstrDeviceType = typeCd ? (const WCHAR*)(uintptr_t)MCI_DEVTYPE_CD_AUDIO : nullptr;
  p.lpstrElementName = element ? word : nullptr;
  p.lpstrAlias = alias;
  *error = Device::Open(d, flags, (DWORD_PTR)&p);
  // A successful open answers with the device ID in decimal, so device 1 gives "1".
  if (*error == 0 && reply && length) {
    char text[16];
    snprintf(text, sizeof text, "%u", id);
    BGM_CopyReplyA(reply, length, text);
  }
  return true;
}

MCIERROR RunVerb(Verb verb, const MciCall& c, MciTokens& t) {
  DeviceContext* d = c.device;
  switch (verb) {
    case kPlay: return MciStringPlay(c, t);
    case kSeek: return MciStringSeek(c, t);
    case kSet: return MciStringSet(c, t);
    case kStatus: return MciStringStatus(c, t);
    case kInfo: return MciStringInfo(c, t);
    case kSysInfo: return MciStringSysInfo(c, t);
    case kCapability: return MciStringCapability(c, t);
    case kStop: return Device::Stop(d, MciStringWaitFlags(t), 0);
    case kPause: return Device::Pause(d, MciStringWaitFlags(t), 0);
    case kResume: return Device::Resume(d, MciStringWaitFlags(t), 0);
    case kClose: {
      // The ID is read before the close, because Destroy needs it afterwards and the context
      // should not be touched once closing has begun.
      const uint32_t id = d->deviceID;
      const MCIERROR e = Device::Close(d, MciStringWaitFlags(t), 0);
      DeviceInfo::Destroy(id);
      return e;
    }
    default: return 0;
  }
}

}  // namespace

bool mciStringHub(const WCHAR* command, WCHAR* reply, uint32_t length, void* window, MCIERROR* error) {
  MCIERROR ignored;
  if (!error) error = &ignored;
  *error = 0;
  if (!command || !command[0]) {
    *error = MCIERR_MISSING_PARAMETER;
    return true;
  }
  WCHAR buffer[kMciStringChars];
  uint32_t n = 0;
  // The copy is needed because GetNextToken writes terminators into the text, while the caller's
  // string must stay intact for forwarding.
  for (; n + 1 < kMciStringChars && command[n]; ++n) buffer[n] = command[n];
  buffer[n] = 0;
  WCHAR* cursor = buffer;
  const WCHAR* verbWord = GetNextToken(&cursor);
  if (!verbWord) return false;
  const Verb verb = FindVerb(verbWord);
  if (verb == kNone) return false;
  WCHAR* word = GetNextToken(&cursor);
  if (!word) {
    // A sysinfo without a device word is left to the system library; other verbs report the
    // missing name.
    if (verb == kSysInfo) return false;
    *error = MCIERR_MISSING_DEVICE_NAME;
    return true;
  }
  MciTokens t;
  // The limit cannot cut a string short: 511 characters hold at most 256 tokens, one character
  // each with single spaces between, and two of them are already taken.
  while (t.count < kMciStringMaxTokens) {
    WCHAR* k = GetNextToken(&cursor);
    if (!k) break;
    t.token[t.count++] = k;
  }
  if (verb == kOpen) {
    if (MciKeyword(word, u"all")) return false;
    return StringOpen(word, t, reply, length, window, error);
  }
  bool handled = true;
  const bool isCd = MciKeyword(word, u"cdaudio");
  DeviceContext* d = nullptr;
  if (MciKeyword(word, u"all")) {
    d = DeviceInfo::GetFirstDevice();
    if (!d) d = MakeDevice(MCI_FORMAT_TMSF);
    if (!d) return false;
    // "all" also concerns the system library's devices, so the string is forwarded even after the
    // emulated device has run it.
    handled = false;
  } else {
    bool named = false;
    if (!isCd) {
      d = DeviceInfo::FindByAlias(word);
      named = d != nullptr;
      if (!d) {
        // A word that is no alias may be the element a device was opened with; the device is then
        // looked up through its owner's alias. A word that matches neither goes to the system
        // library.
        DeviceContext* owner = DeviceInfo::FindByElement(word);
        if (!owner) return false;
        d = DeviceInfo::FindByAlias(owner->alias);
        named = true;
      }
    }
    if (!d && !named) d = DeviceInfo::GetFirstDevice();
    if (!d) {
      if (!isCd) {
        *error = MCIERR_INVALID_DEVICE_NAME;
        return true;
      }
      // A command may come before any open: "cdaudio" then gets a device with the MSF format,
      // while "all" above uses TMSF.
      d = MakeDevice(MCI_FORMAT_MSF);
      if (!d) return false;
    }
  }
  // The device's own ID is stored as the caller's ID, since a string carries no numeric one.
  DeviceInfo::SetCallerID(d->deviceID, d->deviceID);
  DeviceInfo::SetNotifyHWND(d->deviceID, window);
  *error = RunVerb(verb, MciCall{d, window, reply, length}, t);
  return handled;
}

MCIERROR mciSendStringWBridge(const WCHAR* command, WCHAR* reply, uint32_t length, void* window) {
  MCIERROR error = 0;
  if (mciStringHub(command, reply, length, window, &error)) return error;
  return sys_mciSendStringW(command, reply, length, window);
}

MCIERROR mciSendStringABridge(const char* command, char* reply, uint32_t length, void* window) {
  static_assert(kMciStringAnsiChars > 1, "room for a terminator");
  WCHAR wide[kMciStringAnsiChars] = {};
  if (command) {
    // A command longer than the buffer is cut and terminated.
    char cut[kMciStringAnsiChars];
    size_t n = strnlen(command, kMciStringAnsiChars - 1);
    memcpy(cut, command, n);
    cut[n] = 0;
    BGM_CopyReply(wide, kMciStringAnsiChars, BGM_WideFromAnsi(cut).c_str());
  }
  WCHAR wideReply[kMciStringAnsiChars] = {};
  const bool withReply = reply != nullptr;
  MCIERROR error = 0;
  // A null command stays null, so the hub reports the missing parameter. A null reply is passed
  // with length 0, so the command runs without an answer.
  if (!mciStringHub(command ? wide : nullptr, withReply ? wideReply : nullptr, withReply ? kMciStringAnsiChars : 0,
                    window, &error))
    return sys_mciSendStringA(command, reply, length, window);
  if (reply && length) {
    const std::string a = BGM_AnsiFromWide(wideReply);
    // length is not 0 here, so length - 1 cannot wrap around.
    size_t n = a.size() < length - 1 ? a.size() : length - 1;
    // A cut never leaves half of a two-byte character.
    size_t keep = 0;
    // Bytes 0x81..0x9F and 0xE0..0xFC start a two-byte character in CP932. With two such
    // characters and a length of 4, n is 3: the first pair fits, the second would need 4 bytes, so
    // 2 bytes and the terminator are written.
    while (keep < n) {
      const unsigned char c = (unsigned char)a[keep];
      const size_t w = ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) ? 2 : 1;
      if (keep + w > n) break;
      keep += w;
    }
    memcpy(reply, a.data(), keep);
    reply[keep] = 0;
  }
  return error;
}
