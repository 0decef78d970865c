// The command-string parser's shared pieces: the split string and the
// verbs' builders of handler blocks.
#pragma once
#include <cstdint>
#include "bgmlink/bgm_devinfo.h"
#include "bgmlink/bgm_mci_string.h"

// The tokens after the device word, read one by one.
struct MciTokens {
  WCHAR* token[kMciStringMaxTokens];
  int count = 0;
  int at = 0;
  // The next token, or null at the end.
  WCHAR* next() { return at < count ? token[at++] : nullptr; }
  // The next token when it is the keyword (it is then used up).
  bool take(const char16_t* keyword);
  bool atEnd() const { return at >= count; }
};

// Keywords compare with ASCII letters folded.
bool MciKeyword(const WCHAR* token, const char16_t* keyword);

// A verb other than open on its device: the keywords read, the handler
// called, the reply written. Returns the error.
struct MciCall {
  DeviceContext* device;
  void* window;
  WCHAR* reply;
  uint32_t length;
};
MCIERROR MciStringPlay(const MciCall& c, MciTokens& t);
MCIERROR MciStringSeek(const MciCall& c, MciTokens& t);
MCIERROR MciStringSet(const MciCall& c, MciTokens& t);
MCIERROR MciStringStatus(const MciCall& c, MciTokens& t);
MCIERROR MciStringInfo(const MciCall& c, MciTokens& t);
MCIERROR MciStringSysInfo(const MciCall& c, MciTokens& t);
MCIERROR MciStringCapability(const MciCall& c, MciTokens& t);
// stop, pause, resume, close: only "notify" and "wait".
uint32_t MciStringWaitFlags(MciTokens& t);
