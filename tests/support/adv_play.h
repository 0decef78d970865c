// Playing the whole game on the adventure harness: input as a player gives
// it (a click on a screen's button, Ctrl held, a digit typed), a run-until
// whose time-out says where the game stands (main mode, sub-states, title
// lanes, script and pc, the message text), and probes of what the player
// sees and hears: a frame region against a data picture as the game's
// loaders read it, the held notes in the recorded sound, boxes, log lines
// and file bytes.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/adv_harness.h"

namespace play {

// ---- input -------------------------------------------------------------------
// The cursor to the centre of area index of hit group group for one step,
// then a left click there in a second step (both run here); false (and
// nothing done) when the area is not defined and enabled.
bool ClickArea(AdvHarness& h, int group, int index);
// The centre of an area; false when it is not defined.
bool AreaCentre(int group, int index, int* x, int* y);
// Ctrl held (skip) from the next step on, or let go.
void HoldCtrl(AdvHarness& h, bool down);
// A digit key of the main row pressed in the next step.
void TypeDigit(AdvHarness& h, int digit);

// ---- frames ------------------------------------------------------------------
struct Rect {
  int x, y, w, h;
};
// The frame last composed (640 x 480, B, G, R top-down).
const uint8_t* Frame();
// A hash of the frame last composed.
uint64_t FrameHash();
// A 24-bit picture of the data as the game's loader reads it (folder "grp",
// loose or in its archives), 640 x 480 or any size; empty when missing. The
// probe's own opens are left out of GameOpenedFiles().
struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> bgr;
};
Picture LoadPicture(const char* name);
// Pixels of the frame's region r that differ from the picture's pixels at
// the same place (picture offset dx, dy), outside every rectangle of skip.
int RegionDiff(const Picture& pic, Rect r, const std::vector<Rect>& skip = {}, int dx = 0, int dy = 0);

// ---- sound --------------------------------------------------------------------
// The output is recorded as the scripted clock moves (from now on).
void RecordSound();
// Forgets what was recorded; the recording goes on from now.
void ForgetSound();
// The relative strength (0..1) of a tone of hz in the recorded sound
// between from and to ms of the clock: its amplitude over the window's
// peak level. 0 when nothing was recorded there.
double ToneLevel(uint32_t fromMs, uint32_t toMs, double hz);
// The strongest ToneLevel of hz over windows of windowMs (stepped by a
// third of it) between from and to ms: a note that began somewhere in a
// longer stretch.
double MaxToneLevel(uint32_t fromMs, uint32_t toMs, double hz, uint32_t windowMs = 300);
// The manifest's held notes (Hz) heard between from and to ms: each of the
// given pitches whose MaxToneLevel is at least minLevel.
std::vector<int> TonesHeard(uint32_t fromMs, uint32_t toMs, const std::vector<int>& pitches, double minLevel = 0.2);

// ---- boxes, log, files ---------------------------------------------------------
// Boxes shown since the start, UTF-8, beyond the first `expected`.
std::vector<std::string> BoxesAfter(size_t expected);
// Log lines (UTF-8) that contain text.
std::vector<std::string> LogLinesWith(const std::string& text);
// The bytes of a file of the data folder ("" when missing).
std::string FileBytes(AdvHarness& h, const std::string& relative);
// The data files the game opened (FakeOpenedFiles without the probes').
std::vector<std::string> GameOpenedFiles();

uint32_t U32(const std::string& b, size_t at);

}  // namespace play
