// The extras screens of the title: the CG gallery, the scene-replay screen
// and the music room. They share one frame: the title's picture captured
// into slot S and shown on sprite P, a wipe in through the mask
// "f0007.bmp" (tone curve "nega.amp") and the same wipe out, the screen's
// hit areas in one group. The title passes S = 10, P = 20, group 1.
#pragma once
#include <cstdint>

enum {
  MNU_CELLS = 12,         // cells of a gallery page, 4 x 3
  MNU_CELL_W = 130,
  MNU_CELL_H = 98,
  MNU_GALLERY_PAGES = 7,
  MNU_CELL_CODES = 10,    // variations of a cell at most
  MNU_REPLAY_CELLS = 10,
  MNU_TRACKS = 22,        // the music room's pieces without the extra one
  MNU_EXTRA_TRACK = 22,   // the 23rd piece, when it is unlocked
};

// ---- the shared frame (mnu_extras.cpp) ---------------------------------------------------

// The bases of the open screen.
struct ExtrasBases {
  int32_t S, P, group;
};
extern ExtrasBases g_ExtrasBases;

// full * counter / length, and full itself when the length is 0 or less
// (a ramp with no steps is at its end).
int MNU_Ramp(int counter, int length, int full);
// The cell i's rectangle of the 4 x 3 grid.
void MNU_CellPos(int i, int* x, int* y);
// The 640 x 480 wipe mask into slot S + 53 (8 bits, negated).
void MNU_LoadWipeMask();
// The wipe in over the title: sprite P with the mask at 255 - counter *
// 255 / a. At the end (counter >= a) the mask goes and P is hidden: 1.
int MNU_WipeIn(int counter, int a);
// The wipe out: the screen's picture on P + 1 moves to layer 1 over P with
// the mask at 255 - counter * 255 / a. 1 at the end.
int MNU_WipeOut(int counter, int a);
// Draws the sprites P + 15 .. P + 19 into the slot and clears them.
void MNU_BakeButtons(int slot);
// Frees the thumbnail slots S + 5 .. S + 40 and clears the sprites P + 3 .. P + 14.
void MNU_FreeThumbnails();
// Disables the areas of the screen's group.
void MNU_ClearExtrasAreas();
// Everything a screen leaves when it closes: slots S .. S + 61, sprites
// P .. P + 35, its hit group.
void MNU_ReleaseExtras();
// Draws the rectangle (sx, sy, w, h) of a slot into another at (x, y) with
// the blend word, through the scratch sprite P + 35.
void MNU_DrawSlotInto(int dstSlot, int srcSlot, int x, int y, int sx, int sy, int w, int h, uint32_t blend);
// The title's music again, as the screens leave it: BGM 4 looping.
void MNU_PlayTitleMusic();
// The working format of the slots.
int MNU_WorkFormat();
// The screen's step counter: counts the steps a state has kept.
void MNU_AdvanceState(int32_t* state, int32_t* next, int32_t* counter);

// A screen's part in the shared frame: states 0 set-up, 2 intro, 4
// running, 3 wipe out, 1 release, each with a = AVG_FramesScaledByWait(60).
enum { MNU_FRAME_RUNNING = 0, MNU_FRAME_LEAVE = 1 };
struct ExtrasFrame {
  void (*setUp)();
  int (*intro)(int counter, int a);  // 1 once it is over
  // MNU_FRAME_RUNNING, MNU_FRAME_LEAVE (the wipe out follows), or a choice
  // of 2 or more, for which the screen is released at once.
  int (*run)();
  void (*release)();  // the screen's own part of the release (its music)
  int page;           // the slot (from S) the buttons P + 15 .. P + 19 are drawn into before the wipe out
};
// One step of the frame: 0 while it runs, 1 in the step in which it has
// closed, or the choice that released it.
int MNU_ExtrasFrameStep(int32_t* state, int32_t* next, int32_t* counter, const ExtrasFrame& frame);

// ---- the CG gallery --------------------------------------------------------------------

extern int16_t g_GalleryTable[MNU_GALLERY_PAGES][MNU_CELLS][MNU_CELL_CODES];
// The seen codes of each cell in table order, zero-padded.
extern int16_t g_GallerySeen[MNU_GALLERY_PAGES][MNU_CELLS][MNU_CELL_CODES];

struct GalleryScreen {
  int32_t state, next, counter;  // 0 set-up, 2 wipe in, 4 running, 3 wipe out, 1 release
  int32_t sub, subNext, subCounter;  // 0 browse, 1 turn start, 2 turning, 3 zoom in, 4 zoom out,
                                     // 5 next variation, 6 scroll, 7 viewing
  int32_t page, previousPage, direction;
  int32_t chosen, shown, scrolled;
  int32_t toggle;               // which thumbnail set holds the current page
  int32_t counts[MNU_CELLS];    // seen variations of each cell of the current page
  int32_t turnEmpty;            // neither page of the running turn has a seen cell
  int32_t turnSteps;            // the turn's length at its last step
};
extern GalleryScreen g_Gallery;

// A code's picture: "v%05d.bmp" / "h%05d.bmp" ("s" before the dot for the
// thumbnail), and its CG-seen group and bit.
void MNU_GalleryPictureName(int code, int small, char* out, int size);
int MNU_GalleryCodeGroup(int code);
int MNU_GalleryCodeBit(int code);
void MNU_FilterSeenCgs();
int MNU_CountSeenOnPage(int page);
void MNU_BuildGalleryPage(int page);
// Shows thumbnail set kind (0: S + 5 .., 1: S + 17 ..) on P + 3 .. P + 14 at the cells.
void MNU_LayoutThumbnails(int page, int kind);
// One step of a page turn at progress 0..1088 towards page.
void MNU_TurnPage(int kind, int progress, int page, int direction);
// The composed page S + 2: the background, with the current set's thumbnails when bake is 1.
void MNU_BakeThumbnails(int bake);
void MNU_DefineGalleryAreas();
// 1 while browsing or viewing, 0 when the player leaves.
int MNU_GalleryInput();
// The viewing sub-states (mnu_gallery_view.cpp).
void MNU_GalleryView();

// ---- the scene-replay screen -----------------------------------------------------------

struct ReplayScene {
  int32_t thumbnail;  // the number of "h%05ds.bmp"
  int32_t flag;       // the scene-replay unlock byte that shows it
};
extern const ReplayScene g_ReplayScenes[MNU_REPLAY_CELLS];

struct ReplayScreen {
  int32_t state, next, counter;
  int32_t capture;
};
extern ReplayScreen g_Replay;

void MNU_DefineReplayAreas();
void MNU_BuildReplayThumbnails();
void MNU_BakeReplayThumbnails();
// 0 while listing, 1 back, 2 + cell chosen.
int MNU_ReplayInput();

// ---- the music room ----------------------------------------------------------------------

struct MusicRoom {
  int32_t state, next, counter;
  int32_t mode;     // 0 once, 1 repeat, 2 sequence, 3 shuffle
  int32_t current;  // the track playing, -1 none
  int32_t played[MNU_TRACKS + 1];
};
extern MusicRoom g_MusicRoom;

// 22, or 23 with the extra piece unlocked.
int MNU_MusicExtraTracks();
void MNU_DefineMusicAreas();
// 1 while open, 0 when the player leaves.
int MNU_MusicRoomInput();
// 1 when the current piece has ended: in CD mode the device idle, with
// streamed music the main channel idle.
int MNU_MusicPieceEnded();
