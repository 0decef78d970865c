// The scene snapshot of a save record: everything a load needs to rebuild
// the scene (background, characters, message, choice, effects, sound).
// 1084 bytes, little-endian, packed as stored.
#pragma once
#include <cstddef>
#include <cstdint>

#pragma pack(push, 1)
struct SceneSnapshot {
  int32_t bgNumber;           // -1: the frozen picture standing for no background
  int32_t viewX, viewY, viewW, viewH;
  int32_t bgKind;             // 0 background, 1 CG v, 2 CG h
  int32_t bgTone;
  int32_t viewScaled;
  int32_t barsState;
  int32_t timeOfDay;
  int32_t charToneOverride;
  int32_t bgVariantOverride;
  int32_t charUsed[4], charId[4], charPose[4], charPos[4], charLayer[4], charBright[4], charAlpha[4];
  uint8_t messageShown;
  uint8_t windowOpen;
  uint8_t messageId;
  uint8_t pad0;
  int16_t autoFrames;
  int16_t autoOnce;
  char lastText[256];         // not terminated when the text is longer
  int32_t choiceOpen;
  int32_t choiceLabels;
  int32_t choiceCount;
  char choiceItems[5][64];
  char choiceJump[5][6];
  uint8_t pad1[2];
  int32_t particlesOn, particleMode, particleWind, particleSpeed, particleCount;
  int32_t waveOn, waveAmplitude;
  int32_t bgmNumber[4], bgmState[4], bgmLoop[4], bgmVolume[4];
  int32_t seUsed[12], seNumber[12], seLoop[12], seVolume[12];
  int32_t bgR, bgG, bgB;
};
#pragma pack(pop)

static_assert(sizeof(SceneSnapshot) == 1084, "the scene snapshot is 1084 bytes");
static_assert(offsetof(SceneSnapshot, messageShown) == 160, "message fields at 160");
static_assert(offsetof(SceneSnapshot, lastText) == 168, "last text at 168");
static_assert(offsetof(SceneSnapshot, choiceOpen) == 424, "choice fields at 424");
static_assert(offsetof(SceneSnapshot, choiceItems) == 436, "choice items at 436");
static_assert(offsetof(SceneSnapshot, choiceJump) == 756, "jump labels at 756");
static_assert(offsetof(SceneSnapshot, particlesOn) == 788, "effects at 788");
static_assert(offsetof(SceneSnapshot, bgmNumber) == 816, "music at 816");
static_assert(offsetof(SceneSnapshot, bgR) == 1072, "background colour at 1072");
