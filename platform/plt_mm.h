// Multimedia types with their published names and values: four-character
// codes, the wave format record, the buffered RIFF file records and flags,
// and the result codes of the RIFF file routines and of sound buffers.
// Records keep their published layout; pointers and handles are
// pointer-sized, as on the original platform.
#pragma once
#include <cstddef>
#include <cstdint>

// Supplies the constants, records and handle types that callers and implementers of the file, MCI,
// mixer and wave output calls share; apart from two constexpr helpers that build codes, it holds
// no behaviour. A caller fills a parameter record, passes it with flags from the matching enum,
// and reads results back from the same record or as a numeric code. Names ending in A and W are
// twins that differ in the character type of their text. Handles point to records that are only
// declared here, so callers can pass them on but not look inside. Flag values are reused between
// calls, so a bit has meaning only together with the call it is given to.
typedef uint32_t FOURCC;
typedef int32_t HRESULT;
typedef uint32_t MMRESULT;

// The first character lands in the lowest byte, so on a little-endian host a word read straight
// from a file compares equal to the code: 'R','I','F','F' gives 0x46464952. The step through
// uint8_t stops a negative char from sign-extending over the higher bytes.
constexpr FOURCC mmioFOURCC(char a, char b, char c, char d) {
  return (FOURCC)(uint8_t)a | ((FOURCC)(uint8_t)b << 8) | ((FOURCC)(uint8_t)c << 16) | ((FOURCC)(uint8_t)d << 24);
}

constexpr FOURCC FOURCC_RIFF = mmioFOURCC('R', 'I', 'F', 'F');
constexpr FOURCC FOURCC_LIST = mmioFOURCC('L', 'I', 'S', 'T');
// Codes shorter than four characters are padded with spaces, not zeros; the space is part of the
// value (0x20534F44 here).
constexpr FOURCC FOURCC_DOS = mmioFOURCC('D', 'O', 'S', ' ');
constexpr FOURCC FOURCC_MEM = mmioFOURCC('M', 'E', 'M', ' ');

// ---- wave format -------------------------------------------------------------
enum : uint16_t {
  WAVE_FORMAT_PCM = 0x0001,
  WAVE_FORMAT_ADPCM = 0x0002,
  WAVE_FORMAT_IEEE_FLOAT = 0x0003,
  WAVE_FORMAT_ALAW = 0x0006,
  WAVE_FORMAT_MULAW = 0x0007,
  WAVE_FORMAT_IMA_ADPCM = 0x0011,
  // Same value as WAVE_FORMAT_IMA_ADPCM, so a switch may name only one of the two as a case label.
  WAVE_FORMAT_DVI_ADPCM = 0x0011,
  WAVE_FORMAT_EXTENSIBLE = 0xFFFE,
};

#pragma pack(push, 1)
// The 18-byte wave format; format-specific bytes (cbSize of them) follow
// it in memory when there are any.
struct WAVEFORMATEX {
  uint16_t wFormatTag;
  uint16_t nChannels;
  uint32_t nSamplesPerSec;
  // For PCM this is nSamplesPerSec x nBlockAlign: 44100 frames of 4 bytes give 176400.
  uint32_t nAvgBytesPerSec;
  // For PCM one frame over all channels, nChannels x wBitsPerSample / 8: 2 x 16 / 8 = 4. Reads and
  // writes of sample data should stay on multiples of it.
  uint16_t nBlockAlign;
  uint16_t wBitsPerSample;
  // Counts only the bytes after the 18, so a full copy of a format takes sizeof(WAVEFORMATEX) +
  // cbSize bytes.
  uint16_t cbSize;
};
#pragma pack(pop)
// Fails if the packing is lost: the 32-bit members would then round the size up to 20, and cbSize
// bytes found by adding sizeof would be read 2 bytes too late.
static_assert(sizeof(WAVEFORMATEX) == 18, "the wave format is 18 bytes");

// ---- buffered RIFF file routines ----------------------------------------------
struct PltMmioRec;
typedef PltMmioRec* HMMIO;
typedef char* HPSTR;
// The message is one of the MMIOM_ values and decides what the two parameters mean. They are
// pointer-sized because a read or write passes its buffer address through lParam1.
typedef intptr_t (*LPMMIOPROC)(char* info, uint32_t message, intptr_t lParam1, intptr_t lParam2);

// State of one open file. While buffered, the pointers all lie within pchBuffer and pchBuffer +
// cchBuffer, and the logical file position is lBufOffset + (pchNext - pchBuffer): with lBufOffset
// 8192 and pchNext 100 bytes in, it is 8292.
struct MMIOINFO {
  uint32_t dwFlags;
  FOURCC fccIOProc;
  LPMMIOPROC pIOProc;
  uint32_t wErrorRet;
  void* htask;
  int32_t cchBuffer;    // size of the I/O buffer, 0 when unbuffered
  HPSTR pchBuffer;      // start of the I/O buffer
  HPSTR pchNext;        // next byte to read or write
  // Bytes from pchNext up to here can be taken directly; when the two meet, the buffer must be
  // advanced before more is read.
  HPSTR pchEndRead;     // one past the last valid byte read
  HPSTR pchEndWrite;    // one past the last byte that may be written
  int32_t lBufOffset;   // file offset of the buffer's first byte
  // Separate from the logical position, since the disk is read a buffer at a time and normally
  // runs ahead of pchNext.
  int32_t lDiskOffset;  // file offset of the next disk read
  uint32_t adwInfo[3];
  uint32_t dwReserved1;
  uint32_t dwReserved2;
  HMMIO hmmio;
};

struct MMCKINFO {
  FOURCC ckid;
  // Excludes the 8 bytes of id and size, and the pad byte that follows odd-sized data. A chunk
  // with data at 20 and size 5 ends at 25, and the next one starts at 26.
  uint32_t cksize;
  // These four bytes are the start of the chunk's data and count in cksize: for a RIFF chunk at
  // offset 0, dwDataOffset is 8, the form type fills 8..11 and the first inner chunk begins at 12.
  FOURCC fccType;        // form or list type of a RIFF or LIST chunk
  uint32_t dwDataOffset;  // file offset of the chunk's data (after the size)
  uint32_t dwFlags;
};

// Several values repeat because they belong to different calls: 0x0010 is MMIO_EXCLUSIVE,
// MMIO_FHOPEN, MMIO_EMPTYBUF, MMIO_TOUPPER and MMIO_FINDCHUNK, and 0x00010000 is both
// MMIO_ALLOCBUF and MMIO_INSTALLPROC.
enum : uint32_t {
  // Mask for the access mode. MMIO_READ is 0 and cannot be tested as a bit; compare (flags &
  // MMIO_RWMODE) with the mode.
  MMIO_RWMODE = 0x00000003,
  // Mask for the sharing mode, which is a number and not a set of bits: MMIO_DENYREAD (0x30)
  // contains the bits of both MMIO_EXCLUSIVE and MMIO_DENYWRITE, so compare the masked value as a
  // whole.
  MMIO_SHAREMODE = 0x00000070,
  MMIO_CREATE = 0x00001000,
  MMIO_PARSE = 0x00000100,
  MMIO_DELETE = 0x00000200,
  MMIO_EXIST = 0x00004000,
  MMIO_ALLOCBUF = 0x00010000,
  MMIO_GETTEMP = 0x00020000,
  MMIO_DIRTY = 0x10000000,
  MMIO_READ = 0x00000000,
  MMIO_WRITE = 0x00000001,
  MMIO_READWRITE = 0x00000002,
  MMIO_COMPAT = 0x00000000,
  MMIO_EXCLUSIVE = 0x00000010,
  MMIO_DENYWRITE = 0x00000020,
  MMIO_DENYREAD = 0x00000030,
  MMIO_DENYNONE = 0x00000040,
  MMIO_FHOPEN = 0x0010,
  MMIO_EMPTYBUF = 0x0010,
  MMIO_TOUPPER = 0x0010,
  MMIO_INSTALLPROC = 0x00010000,
  MMIO_GLOBALPROC = 0x10000000,
  MMIO_REMOVEPROC = 0x00020000,
  MMIO_UNICODEPROC = 0x01000000,
  MMIO_FINDPROC = 0x00040000,
  MMIO_FINDCHUNK = 0x0010,
  MMIO_FINDRIFF = 0x0020,
  MMIO_FINDLIST = 0x0040,
  MMIO_CREATERIFF = 0x0020,
  MMIO_CREATELIST = 0x0040,
  MMIO_DEFAULTBUFFER = 8192,
};

enum : uint32_t {
  // The first two messages take the values of the access modes, 0 and 1; the others continue from
  // 2.
  MMIOM_READ = MMIO_READ,
  MMIOM_WRITE = MMIO_WRITE,
  MMIOM_SEEK = 2,
  MMIOM_OPEN = 3,
  MMIOM_CLOSE = 4,
  MMIOM_WRITEFLUSH = 5,
  MMIOM_RENAME = 6,
  MMIOM_USER = 0x8000,
};

enum : uint32_t {
  MMSYSERR_NOERROR = 0,
  MMSYSERR_ERROR = 1,
  MMSYSERR_BADDEVICEID = 2,
  MMSYSERR_NOTENABLED = 3,
  MMSYSERR_ALLOCATED = 4,
  MMSYSERR_INVALHANDLE = 5,
  MMSYSERR_NODRIVER = 6,
  MMSYSERR_NOMEM = 7,
  MMSYSERR_NOTSUPPORTED = 8,
  MMSYSERR_BADERRNUM = 9,
  MMSYSERR_INVALFLAG = 10,
  MMSYSERR_INVALPARAM = 11,
  MMSYSERR_HANDLEBUSY = 12,
  MMSYSERR_INVALIDALIAS = 13,
  MMSYSERR_BADDB = 14,
  MMSYSERR_KEYNOTFOUND = 15,
  MMSYSERR_READERROR = 16,
  MMSYSERR_WRITEERROR = 17,
  MMSYSERR_DELETEERROR = 18,
  MMSYSERR_VALNOTFOUND = 19,
  MMSYSERR_NODRIVERCB = 20,
  MMSYSERR_MOREDATA = 21,
};

enum : uint32_t {
  // This range starts at the same base as MCIERR_BASE, so 257 is MMIOERR_FILENOTFOUND from a file
  // call but MCIERR_INVALID_DEVICE_ID from an MCI call. A bare number must be read with its source
  // in mind.
  MMIOERR_BASE = 256,
  MMIOERR_FILENOTFOUND = 257,
  MMIOERR_OUTOFMEMORY = 258,
  MMIOERR_CANNOTOPEN = 259,
  MMIOERR_CANNOTCLOSE = 260,
  MMIOERR_CANNOTREAD = 261,
  MMIOERR_CANNOTWRITE = 262,
  MMIOERR_CANNOTSEEK = 263,
  MMIOERR_CANNOTEXPAND = 264,
  MMIOERR_CHUNKNOTFOUND = 265,
  MMIOERR_UNBUFFERED = 266,
  MMIOERR_PATHNOTFOUND = 267,
  MMIOERR_ACCESSDENIED = 268,
  MMIOERR_SHARINGVIOLATION = 269,
  MMIOERR_NETWORKERROR = 270,
  MMIOERR_TOOMANYOPENFILES = 271,
  MMIOERR_INVALIDFILE = 272,
};

// ---- sound buffer results --------------------------------------------------
constexpr HRESULT PLT_MakeDsResult(uint32_t code) { return (HRESULT)(0x88780000u | code); }

constexpr HRESULT DS_OK = 0;
// A success code: it is positive, and differs from DSERR_ALLOCATED (0x8878000A) only in the top
// bit. Test results by sign, since a comparison with DS_OK would take this one for a failure.
constexpr HRESULT DS_NO_VIRTUALIZATION = 0x0878000A;
constexpr HRESULT DSERR_ALLOCATED = PLT_MakeDsResult(10);
constexpr HRESULT DSERR_CONTROLUNAVAIL = PLT_MakeDsResult(30);
// Written out in full because its upper half is not the 0x8878 that PLT_MakeDsResult puts in; the
// same holds for the other literal values below.
constexpr HRESULT DSERR_INVALIDPARAM = (HRESULT)0x80070057;
constexpr HRESULT DSERR_INVALIDCALL = PLT_MakeDsResult(50);
constexpr HRESULT DSERR_GENERIC = (HRESULT)0x80004005;
constexpr HRESULT DSERR_PRIOLEVELNEEDED = PLT_MakeDsResult(70);
constexpr HRESULT DSERR_OUTOFMEMORY = (HRESULT)0x8007000E;
constexpr HRESULT DSERR_BADFORMAT = PLT_MakeDsResult(100);
constexpr HRESULT DSERR_UNSUPPORTED = (HRESULT)0x80004001;
constexpr HRESULT DSERR_NODRIVER = PLT_MakeDsResult(120);
constexpr HRESULT DSERR_ALREADYINITIALIZED = PLT_MakeDsResult(130);
constexpr HRESULT DSERR_NOAGGREGATION = (HRESULT)0x80040110;
constexpr HRESULT DSERR_BUFFERLOST = PLT_MakeDsResult(150);
constexpr HRESULT DSERR_OTHERAPPHASPRIO = PLT_MakeDsResult(160);
constexpr HRESULT DSERR_UNINITIALIZED = PLT_MakeDsResult(170);
constexpr HRESULT DSERR_NOINTERFACE = (HRESULT)0x80004002;
constexpr HRESULT DSERR_ACCESSDENIED = (HRESULT)0x80070005;
constexpr HRESULT DSERR_BUFFERTOOSMALL = PLT_MakeDsResult(180);
constexpr HRESULT DSERR_DS8_REQUIRED = PLT_MakeDsResult(190);
constexpr HRESULT DSERR_SENDLOOP = PLT_MakeDsResult(200);
constexpr HRESULT DSERR_BADSENDBUFFERGUID = PLT_MakeDsResult(210);
// The codes are decimal: 4449 is 0x1161, which gives 0x88781161.
constexpr HRESULT DSERR_OBJECTNOTFOUND = PLT_MakeDsResult(4449);
constexpr HRESULT DSERR_FXUNAVAILABLE = PLT_MakeDsResult(220);

// ---- Windows types of the multimedia entry points ------------------------------
// Wide text is UTF-16; the pointer-sized integers and handles keep the
// width of a pointer.
typedef char16_t WCHAR;
// Carries pointers and handles as integers, so it must not be narrowed to 32 bits on a 64-bit
// host.
typedef uintptr_t DWORD_PTR;
typedef uintptr_t UINT_PTR;
typedef intptr_t LONG_PTR;
typedef uint32_t MCIDEVICEID;
typedef uint32_t MCIERROR;
struct PltMixerRec;
typedef PltMixerRec* HMIXER;
// Untyped because it may carry an open mixer handle or a plain device number; the MIXER_OBJECTF_
// flags passed beside it tell which.
typedef void* HMIXEROBJ;

// ---- MCI ---------------------------------------------------------------------------
enum : uint32_t {
  // Commands, flags, status items, answers and errors share this enum, so equal values are common:
  // 0x00000100 is MCI_OPEN_SHAREABLE for an open, MCI_SEEK_TO_START for a seek and MCI_STATUS_ITEM
  // for a status query.
  MCI_OPEN = 0x0803,
  MCI_CLOSE = 0x0804,
  MCI_PLAY = 0x0806,
  MCI_SEEK = 0x0807,
  MCI_STOP = 0x0808,
  MCI_PAUSE = 0x0809,
  MCI_SET = 0x080D,
  MCI_STATUS = 0x0814,
  MCI_RESUME = 0x0855,
  MCI_NOTIFY = 0x00000001,
  MCI_WAIT = 0x00000002,
  MCI_OPEN_SHAREABLE = 0x00000100,
  MCI_OPEN_ELEMENT = 0x00000200,
  MCI_OPEN_ALIAS = 0x00000400,
  MCI_OPEN_TYPE = 0x00002000,
  // Given together with MCI_OPEN_TYPE, it makes lpstrDeviceType hold a device type number such as
  // MCI_DEVTYPE_CD_AUDIO instead of a string address, so the field must not be dereferenced then.
  MCI_OPEN_TYPE_ID = 0x00001000,
  MCI_ALL_DEVICE_ID = 0xFFFFFFFFu,
  MCIERR_BASE = 256,
  MCIERR_INVALID_DEVICE_ID = MCIERR_BASE + 1,
  MCIERR_UNRECOGNIZED_COMMAND = MCIERR_BASE + 5,
  MCIERR_INVALID_DEVICE_NAME = MCIERR_BASE + 7,
  MCIERR_UNSUPPORTED_FUNCTION = MCIERR_BASE + 18,
  MCIERR_DUPLICATE_ALIAS = MCIERR_BASE + 33,
  MCI_DEVTYPE_WAVEFORM_AUDIO = 522,
  MCI_DEVTYPE_CD_AUDIO = 516,
  // The other commands, flags, items and answers of the CD-audio device.
  MCI_INFO = 0x080A,
  MCI_GETDEVCAPS = 0x080B,
  MCI_SYSINFO = 0x0810,
  MCI_FROM = 0x00000004,
  MCI_TO = 0x00000008,
  MCI_TRACK = 0x00000010,
  MCI_OPEN_ELEMENT_ID = 0x00000800,
  MCI_SEEK_TO_START = 0x00000100,
  MCI_SEEK_TO_END = 0x00000200,
  MCI_SET_DOOR_OPEN = 0x00000100,
  MCI_SET_DOOR_CLOSED = 0x00000200,
  MCI_SET_TIME_FORMAT = 0x00000400,
  MCI_SET_AUDIO = 0x00000800,
  MCI_SET_ON = 0x00002000,
  MCI_SET_OFF = 0x00004000,
  MCI_SET_AUDIO_ALL = 0,
  MCI_SET_AUDIO_LEFT = 1,
  MCI_SET_AUDIO_RIGHT = 2,
  MCI_STATUS_ITEM = 0x00000100,
  MCI_STATUS_START = 0x00000200,
  // From here to MCI_STATUS_CURRENT_TRACK the values are item numbers for dwItem, not bits to
  // combine.
  MCI_STATUS_LENGTH = 1,
  MCI_STATUS_POSITION = 2,
  MCI_STATUS_NUMBER_OF_TRACKS = 3,
  MCI_STATUS_MODE = 4,
  MCI_STATUS_MEDIA_PRESENT = 5,
  MCI_STATUS_TIME_FORMAT = 6,
  MCI_STATUS_READY = 7,
  MCI_STATUS_CURRENT_TRACK = 8,
  MCI_CDA_STATUS_TYPE_TRACK = 0x00004001,
  MCI_CDA_TRACK_AUDIO = 0x440,
  MCI_CDA_TRACK_OTHER = 0x441,
  MCI_INFO_PRODUCT = 0x00000100,
  MCI_INFO_MEDIA_UPC = 0x00000400,
  MCI_INFO_MEDIA_IDENTITY = 0x00000800,
  MCI_SYSINFO_QUANTITY = 0x00000100,
  MCI_SYSINFO_OPEN = 0x00000200,
  MCI_SYSINFO_NAME = 0x00000400,
  MCI_SYSINFO_INSTALLNAME = 0x00000800,
  MCI_GETDEVCAPS_ITEM = 0x00000100,
  MCI_GETDEVCAPS_CAN_RECORD = 1,
  MCI_GETDEVCAPS_HAS_AUDIO = 2,
  MCI_GETDEVCAPS_HAS_VIDEO = 3,
  MCI_GETDEVCAPS_DEVICE_TYPE = 4,
  MCI_GETDEVCAPS_USES_FILES = 5,
  MCI_GETDEVCAPS_COMPOUND_DEVICE = 6,
  MCI_GETDEVCAPS_CAN_EJECT = 7,
  MCI_GETDEVCAPS_CAN_PLAY = 8,
  MCI_GETDEVCAPS_CAN_SAVE = 9,
  MCI_FORMAT_MILLISECONDS = 0,
  // Times are packed from the low byte up: minute, second, frame. 2 min 30 s is 2 | 30 << 8 =
  // 0x1E02, so packed times cannot be added or subtracted as plain numbers.
  MCI_FORMAT_MSF = 2,
  // As MCI_FORMAT_MSF with the track put in the lowest byte: track 3 at 1 minute is 3 | 1 << 8 =
  // 0x0103.
  MCI_FORMAT_TMSF = 10,
  MCI_MODE_STOP = 525,
  MCI_MODE_PLAY = 526,
  MCI_MODE_PAUSE = 529,
  // The outcome of a command given with MCI_NOTIFY, delivered as the wParam of MM_MCINOTIFY.
  MCI_NOTIFY_SUCCESSFUL = 1,
  MCI_NOTIFY_SUPERSEDED = 2,
  MCI_NOTIFY_ABORTED = 4,
  MCI_NOTIFY_FAILURE = 8,
  MCIERR_OUT_OF_MEMORY = MCIERR_BASE + 8,
  MCIERR_PARAM_OVERFLOW = MCIERR_BASE + 12,
  MCIERR_BAD_INTEGER = MCIERR_BASE + 14,
  MCIERR_MISSING_PARAMETER = MCIERR_BASE + 17,
  MCIERR_DEVICE_NOT_READY = MCIERR_BASE + 20,
  MCIERR_INTERNAL = MCIERR_BASE + 21,
  MCIERR_OUTOFRANGE = MCIERR_BASE + 26,
  MCIERR_FLAGS_NOT_COMPATIBLE = MCIERR_BASE + 28,
  MCIERR_BAD_CONSTANT = MCIERR_BASE + 34,
  MCIERR_BAD_TIME_FORMAT = MCIERR_BASE + 37,
  MCIERR_MISSING_DEVICE_NAME = MCIERR_BASE + 36,
  MCIERR_NEW_REQUIRES_ALIAS = MCIERR_BASE + 43,
  MM_MCINOTIFY = 0x03B9,
  // A value for wTechnology, whereas AUXCAPS_VOLUME, also 1, is a bit of dwSupport.
  AUXCAPS_CDAUDIO = 1,
  AUXCAPS_VOLUME = 0x0001,
  AUXCAPS_LRVOLUME = 0x0002,
};

struct MCI_OPEN_PARMSA {
  DWORD_PTR dwCallback;
  // Filled in by a successful open; later commands name the device by it.
  MCIDEVICEID wDeviceID;
  const char* lpstrDeviceType;
  const char* lpstrElementName;
  const char* lpstrAlias;
};
struct MCI_OPEN_PARMSW {
  DWORD_PTR dwCallback;
  MCIDEVICEID wDeviceID;
  const WCHAR* lpstrDeviceType;
  const WCHAR* lpstrElementName;
  const WCHAR* lpstrAlias;
};


// Parameter blocks in their published layouts: the callback and the
// string fields are pointer-sized, and so is dwReturn of the status block
// (the capability block keeps a 32-bit dwReturn before dwItem).
struct MCI_GENERIC_PARMS {
  // Each MCI parameter block here begins with this field, so the notification window can be read
  // before the command's own block type is known. It counts only with MCI_NOTIFY.
  DWORD_PTR dwCallback;
};
struct MCI_PLAY_PARMS {
  DWORD_PTR dwCallback;
  // Counts only when MCI_FROM is given, as dwTo does with MCI_TO; both are in the device's current
  // time format.
  uint32_t dwFrom;
  uint32_t dwTo;
};
struct MCI_SEEK_PARMS {
  DWORD_PTR dwCallback;
  uint32_t dwTo;
};
struct MCI_SET_PARMS {
  DWORD_PTR dwCallback;
  uint32_t dwTimeFormat;
  uint32_t dwAudio;
};
struct MCI_STATUS_PARMS {
  DWORD_PTR dwCallback;
  DWORD_PTR dwReturn;
  uint32_t dwItem;
  uint32_t dwTrack;
};
struct MCI_GETDEVCAPS_PARMS {
  DWORD_PTR dwCallback;
  uint32_t dwReturn;
  uint32_t dwItem;
};
struct MCI_INFO_PARMSA {
  DWORD_PTR dwCallback;
  char* lpstrReturn;
  uint32_t dwRetSize;
};
struct MCI_INFO_PARMSW {
  DWORD_PTR dwCallback;
  WCHAR* lpstrReturn;
  uint32_t dwRetSize;
};
struct MCI_SYSINFO_PARMSA {
  DWORD_PTR dwCallback;
  // Receives text, except with MCI_SYSINFO_QUANTITY, when a 32-bit count is stored here instead.
  char* lpstrReturn;
  uint32_t dwRetSize;
  uint32_t dwNumber;
  uint32_t wDeviceType;
};
struct MCI_SYSINFO_PARMSW {
  DWORD_PTR dwCallback;
  WCHAR* lpstrReturn;
  uint32_t dwRetSize;
  uint32_t dwNumber;
  uint32_t wDeviceType;
};

// Auxiliary device capabilities: 48 bytes ANSI, 80 wide.
struct AUXCAPSA {
  uint16_t wMid;
  uint16_t wPid;
  uint32_t vDriverVersion;
  char szPname[32];
  uint16_t wTechnology;
  uint16_t wReserved1;
  uint32_t dwSupport;
};
struct AUXCAPSW {
  uint16_t wMid;
  uint16_t wPid;
  uint32_t vDriverVersion;
  WCHAR szPname[32];
  uint16_t wTechnology;
  uint16_t wReserved1;
  uint32_t dwSupport;
};
// 2 + 2 + 4 + 32 + 2 + 2 + 4 = 48; the wide name takes 64 bytes in place of 32, which gives 80.
static_assert(sizeof(AUXCAPSA) == 48 && sizeof(AUXCAPSW) == 80, "auxiliary capabilities keep their sizes");
static_assert(sizeof(MCI_GETDEVCAPS_PARMS) == sizeof(DWORD_PTR) + 8, "a 32-bit dwReturn before dwItem");

// ---- mixer ---------------------------------------------------------------------------
enum : uint32_t {
  MIXER_SHORT_NAME_CHARS = 16,
  MIXER_LONG_NAME_CHARS = 64,
  MAXPNAMELEN = 32,
  MIXERR_BASE = 1024,
  MIXERR_INVALLINE = MIXERR_BASE + 0,
  MIXERR_INVALCONTROL = MIXERR_BASE + 1,
  MIXERR_INVALVALUE = MIXERR_BASE + 2,
  // Callback kinds are numbers under this mask: CALLBACK_FUNCTION (0x00030000) includes the bit of
  // CALLBACK_WINDOW, so a plain bit test would confuse them.
  CALLBACK_TYPEMASK = 0x00070000,
  CALLBACK_NULL = 0x00000000,
  CALLBACK_WINDOW = 0x00010000,
  MIXER_OBJECTF_HANDLE = 0x80000000u,
  MIXER_OBJECTF_MIXER = 0x00000000,
  MIXER_OBJECTF_HMIXER = MIXER_OBJECTF_HANDLE | MIXER_OBJECTF_MIXER,
  MIXER_OBJECTF_TYPEMASK = 0xF0000000u,
  MIXER_GETLINEINFOF_DESTINATION = 0,
  MIXER_GETLINEINFOF_SOURCE = 1,
  MIXER_GETLINEINFOF_LINEID = 2,
  MIXER_GETLINEINFOF_COMPONENTTYPE = 3,
  MIXER_GETLINEINFOF_TARGETTYPE = 4,
  // The query kinds above are numbers 0..4, so 3 is not "1 and 2"; mask first, then compare.
  MIXER_GETLINEINFOF_QUERYMASK = 0x0000000F,
  MIXER_GETLINECONTROLSF_ALL = 0,
  MIXER_GETLINECONTROLSF_ONEBYID = 1,
  MIXER_GETLINECONTROLSF_ONEBYTYPE = 2,
  MIXER_GETLINECONTROLSF_QUERYMASK = 0x0000000F,
  MIXER_GETCONTROLDETAILSF_VALUE = 0,
  MIXER_SETCONTROLDETAILSF_VALUE = 0,
  MIXERLINE_LINEF_ACTIVE = 0x00000001,
  MIXERLINE_LINEF_SOURCE = 0x80000000u,
  MIXERLINE_COMPONENTTYPE_DST_SPEAKERS = 4,
  MIXERLINE_COMPONENTTYPE_SRC_FIRST = 0x1000,
  MIXERLINE_COMPONENTTYPE_SRC_LINE = MIXERLINE_COMPONENTTYPE_SRC_FIRST + 2,
  MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC = MIXERLINE_COMPONENTTYPE_SRC_FIRST + 5,
  MIXERCONTROL_CONTROLTYPE_VOLUME = 0x50030001,
  MIXERCONTROL_CONTROLF_UNIFORM = 0x00000001,
  MIXERCONTROL_CONTROLF_DISABLED = 0x80000000u,
};

struct MIXERCAPSA {
  uint16_t wMid;
  uint16_t wPid;
  uint32_t vDriverVersion;
  char szPname[MAXPNAMELEN];
  uint32_t fdwSupport;
  uint32_t cDestinations;
};
struct MIXERCAPSW {
  uint16_t wMid;
  uint16_t wPid;
  uint32_t vDriverVersion;
  WCHAR szPname[MAXPNAMELEN];
  uint32_t fdwSupport;
  uint32_t cDestinations;
};

struct MIXERLINEA {
  // The caller sets this to the size of the record before the call, which also tells the A and W
  // forms apart.
  uint32_t cbStruct;
  uint32_t dwDestination;
  uint32_t dwSource;
  uint32_t dwLineID;
  uint32_t fdwLine;
  DWORD_PTR dwUser;
  uint32_t dwComponentType;
  uint32_t cChannels;
  uint32_t cConnections;
  // The number of controls on the line, from which a caller sizes the array for
  // MIXERLINECONTROLSA.
  uint32_t cControls;
  char szShortName[MIXER_SHORT_NAME_CHARS];
  char szName[MIXER_LONG_NAME_CHARS];
  struct {
    uint32_t dwType;
    uint32_t dwDeviceID;
    uint16_t wMid;
    uint16_t wPid;
    uint32_t vDriverVersion;
    char szPname[MAXPNAMELEN];
  } Target;
};
struct MIXERLINEW {
  uint32_t cbStruct;
  uint32_t dwDestination;
  uint32_t dwSource;
  uint32_t dwLineID;
  uint32_t fdwLine;
  DWORD_PTR dwUser;
  uint32_t dwComponentType;
  uint32_t cChannels;
  uint32_t cConnections;
  uint32_t cControls;
  WCHAR szShortName[MIXER_SHORT_NAME_CHARS];
  WCHAR szName[MIXER_LONG_NAME_CHARS];
  struct {
    uint32_t dwType;
    uint32_t dwDeviceID;
    uint16_t wMid;
    uint16_t wPid;
    uint32_t vDriverVersion;
    WCHAR szPname[MAXPNAMELEN];
  } Target;
};

struct MIXERCONTROLA {
  uint32_t cbStruct;
  uint32_t dwControlID;
  uint32_t dwControlType;
  uint32_t fdwControl;
  uint32_t cMultipleItems;
  char szShortName[MIXER_SHORT_NAME_CHARS];
  char szName[MIXER_LONG_NAME_CHARS];
  // Signed and unsigned views of the same eight bytes; the control type decides which applies. The
  // reserved array fixes the union at 24 bytes.
  union {
    struct {
      int32_t lMinimum;
      int32_t lMaximum;
    };
    struct {
      uint32_t dwMinimum;
      uint32_t dwMaximum;
    };
    uint32_t dwReserved[6];
  } Bounds;
  union {
    uint32_t cSteps;
    uint32_t cbCustomData;
    uint32_t dwReserved[6];
  } Metrics;
};
struct MIXERCONTROLW {
  uint32_t cbStruct;
  uint32_t dwControlID;
  uint32_t dwControlType;
  uint32_t fdwControl;
  uint32_t cMultipleItems;
  WCHAR szShortName[MIXER_SHORT_NAME_CHARS];
  WCHAR szName[MIXER_LONG_NAME_CHARS];
  union {
    struct {
      int32_t lMinimum;
      int32_t lMaximum;
    };
    struct {
      uint32_t dwMinimum;
      uint32_t dwMaximum;
    };
    uint32_t dwReserved[6];
  } Bounds;
  union {
    uint32_t cSteps;
    uint32_t cbCustomData;
    uint32_t dwReserved[6];
  } Metrics;
};

struct MIXERLINECONTROLSA {
  uint32_t cbStruct;
  uint32_t dwLineID;
  // The query flag picks the member: dwControlID for MIXER_GETLINECONTROLSF_ONEBYID, dwControlType
  // for MIXER_GETLINECONTROLSF_ONEBYTYPE.
  union {
    uint32_t dwControlID;
    uint32_t dwControlType;
  };
  uint32_t cControls;
  // Size of one array element: 148 bytes for MIXERCONTROLA, 228 for the wide form.
  uint32_t cbmxctrl;
  MIXERCONTROLA* pamxctrl;
};
struct MIXERLINECONTROLSW {
  uint32_t cbStruct;
  uint32_t dwLineID;
  union {
    uint32_t dwControlID;
    uint32_t dwControlType;
  };
  uint32_t cControls;
  uint32_t cbmxctrl;
  MIXERCONTROLW* pamxctrl;
};

struct MIXERCONTROLDETAILS {
  uint32_t cbStruct;
  uint32_t dwControlID;
  uint32_t cChannels;
  // On a 64-bit host the pointer is wider than the count, so storing cMultipleItems alone leaves
  // the upper half of hwndOwner as it was.
  union {
    void* hwndOwner;
    uint32_t cMultipleItems;
  };
  // Size of one value, not of the whole array. A stereo volume has cChannels 2, cMultipleItems 0
  // and cbDetails 4, so paDetails must point to 8 bytes.
  uint32_t cbDetails;
  void* paDetails;
};
struct MIXERCONTROLDETAILS_UNSIGNED {
  uint32_t dwValue;
};

// ---- waveOut ---------------------------------------------------------------------------
struct PltWaveOutRec;
typedef PltWaveOutRec* HWAVEOUT;

// Pointer-sized fields where the platform has them: 48 bytes.
struct WAVEHDR {
  // The samples stay the caller's memory; they and the header must remain in place until the
  // device has finished with them and WHDR_DONE is set.
  char* lpData;
  uint32_t dwBufferLength;
  uint32_t dwBytesRecorded;
  DWORD_PTR dwUser;
  uint32_t dwFlags;
  // Counts only on the block that carries WHDR_BEGINLOOP.
  uint32_t dwLoops;
  WAVEHDR* lpNext;
  DWORD_PTR reserved;
};
// Checked only where pointers have 8 bytes: 8 + 4 + 4 + 8 + 4 + 4 + 8 + 8 = 48.
static_assert(sizeof(void*) != 8 || sizeof(WAVEHDR) == 48, "WAVEHDR layout");

// For WOM_DONE, param1 is the address of the finished WAVEHDR, hence the pointer-sized parameters;
// instance is the value given at the open.
typedef void (*PltWaveOutProc)(HWAVEOUT device, uint32_t message, DWORD_PTR instance, DWORD_PTR param1,
                               DWORD_PTR param2);

enum : uint32_t {
  WAVE_MAPPER = 0xFFFFFFFFu,
  CALLBACK_FUNCTION = 0x00030000,
  WOM_OPEN = 0x3BB,
  WOM_CLOSE = 0x3BC,
  WOM_DONE = 0x3BD,
  WHDR_DONE = 0x00000001,
  WHDR_PREPARED = 0x00000002,
  WHDR_BEGINLOOP = 0x00000004,
  WHDR_ENDLOOP = 0x00000008,
  WHDR_INQUEUE = 0x00000010,
  // Wave errors begin above the general MMSYSERR_ codes, which end at 21, so one result variable
  // can hold either.
  WAVERR_BASE = 32,
  WAVERR_BADFORMAT = WAVERR_BASE + 0,
  WAVERR_STILLPLAYING = WAVERR_BASE + 1,
  WAVERR_UNPREPARED = WAVERR_BASE + 2,
};
