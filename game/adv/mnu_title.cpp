// The title module: the mode step (lane 0) and the title machine (lane 1):
// the logo, the title movie, the menu's screens, the opening movie, the
// fade-out and the hand-over to the game.
#include "game/adv/avg.h"
#include "game/adv/avg_movie.h"
#include "game/adv/avg_scene.h"
#include "game/adv/avg_sound.h"
#include "game/adv/mnu.h"
#include "game/adv/mnu_screens.h"
#include "game/display/dsp.h"
#include "game/display/mov.h"
#include "game/script/scr.h"
#include "game/shell/cfg.h"
#include "game/shell/fil.h"
#include "game/shell/inp.h"
#include "game/shell/sys_display.h"
#include "game/shell/sys_pacer.h"
#include "game/sound/snd.h"

// Runs the title as two step machines on g_TitleSteps: MNU_TitleModeStep takes lane 0 through
// entering, running and leaving, and while running it calls MNU_TitleStep for lane 1. Lane 1 goes
// from the logo over the title movie to the menu, from there to a screen and back, or through the
// fade-out to step 23. There g_TitleResult decides between the opening movie, a new start at the
// logo and the end of the title. Lane 0 then reads the same g_TitleResult to prepare the game.
int32_t g_TitleResult;
int32_t g_TitleReplayScene;
int32_t g_ExtraGlow[4];
int32_t g_TitleLogoMovie = -1;
int32_t g_TitleLogoSound = -1;
int32_t g_TitleSkipIntro;
int32_t g_TitlePulse;

enum {
  TITLE_LANE = 1,
  TITLE_MOVIE_STEPS = 180,  // the title movie's last picture stays this many steps
};

// Turns bits per pixel into a format number: 16 gives 1, 24 gives 2 and 32 gives 3.
static int mnu_WorkFormat() { return g_WorkDepth / 8 - 1; }

// Goes to a step within the same call: the step runs now as its first frame.
static void mnu_JumpTo(int step) {
  StepLane& l = g_TitleSteps[TITLE_LANE];
  // next is set too, so that MNU_StepAdvance sees no change of step and only counts; the following
  // call then finds frames at 1.
  l.step = l.next = step;
  l.frames = 0;
}

static void mnu_OpenLogo() {
  g_TitleLogoMovie = DSP_LoadBmpAnime(0, mnu_WorkFormat(), "Fenn.apc");
  // With the handle at -1 mnu_LogoPlaying answers 0, so step 1 is left after a single call and its
  // sound at frame 10 is not played.
  if (g_TitleLogoMovie < 0) {
    g_TitleLogoMovie = -1;
    return;
  }
  DSP_SetBmpSprite(0, 0, 0, 1, -1);
  DSP_SetSpriteZoomFull(0, 0, 0, DSP_SCREEN_W, DSP_SCREEN_H);
  DSP_PlayBmpAnime(g_TitleLogoMovie, 1, 1);
}

static int mnu_LogoPlaying() {
  return g_TitleLogoMovie >= 0 && DSP_GetBmpAnimeState(g_TitleLogoMovie) == MOV_STATE_PLAYING;
}

static void mnu_CloseLogo() {
  // Sound and movie are tested one by one, as either may not have started; the -1 afterwards keeps
  // a second call from freeing them again.
  if (g_TitleLogoSound >= 0) SND_SlotFree(g_TitleLogoSound);
  g_TitleLogoSound = -1;
  DSP_ClearSprite(0);
  if (g_TitleLogoMovie >= 0) DSP_FreeBmpAnime(g_TitleLogoMovie);
  g_TitleLogoMovie = -1;
}

static void mnu_OpenTitleMovie() {
  AVG_PlayBgm(2, 0, 0, 255, 0);
  const char* file = g_Settings.level ? "Title640_30.avi" : "Title320_15.avi";
  if (DSP_OpenAvi(0, 0, DSP_SCREEN_W, DSP_SCREEN_H, g_WorkDepth, file)) DSP_SetBmpSprite(0, 0, 0, 1, -1);
  g_ResyncRequest = 1;
}

static void mnu_CloseMovie() {
  DSP_CloseAvi(0);
  DSP_ClearSprite(0);
}

static void mnu_OpenOpeningMovie() {
  SND_StreamOpen("ueb\\Yukimori.ueb");
  // The large movie needs both the setting and its file; if the file is not there, the small one
  // is opened.
  bool high = g_Settings.level && FIL_FileExists("mov\\Yukimori640_30.avi");
  if (DSP_OpenAvi(0, 0, 640, 352, g_WorkDepth, high ? "Yukimori640_30.avi" : "Yukimori320_15.avi")) {
    DSP_SetBmpSprite(0, 0, 0, 1, -1);
    DSP_SetSpritePos(0, 0, 64);
  }
  // With music off the stream is opened but not played, so in step 19 the end of the picture alone
  // decides. Step 21 releases it in both cases.
  if (g_Settings.bgm) SND_StreamPlay(0);
  g_ResyncRequest = 1;
}

// The opening movie's fade on a click: music and picture over g steps.
static void mnu_OpeningFade(int frames, int g) {
  // With g 60 and frames 30 the volume is 128 and the grey 64. With g 0 both are 0 at once.
  int volume = g > 0 ? 255 - frames * 255 / g : 0;
  int grey = g > 0 ? 128 - frames * 128 / g : 0;
  SND_StreamSetVolume(volume < 0 ? 0 : volume);
  if (DSP_IsSpriteUsed(0)) DSP_SetSpriteGray(0, grey < 0 ? 0 : grey);
}

static void mnu_ReturnToMenu(int hasSave, int extras) {
  // Sprite 1 and slot 1 held the copy of the menu that mnu_CopyScreenTo1 made for the load and
  // settings screens; it is dropped here and the hit areas are defined anew.
  MNU_DefineTitleButtons(hasSave, extras);
  DSP_ClearSprite(1);
  DSP_FreeSlot(1);
  MNU_SetNextStep(TITLE_LANE, 12);
}

static void mnu_BackFromExtras() {
  for (int t = 0; t <= 4; ++t) DSP_ShowText(t, 1);
  MNU_SetNextStep(TITLE_LANE, 12);
  // The extras screens are opened with hit group 1, while the menu asks for the hovered area of
  // group 0.
  INP_SetAreaGroup(0);
}

int MNU_TitleStep() {
  // What this call works with, read before the input is refreshed.
  const int hovered = INP_GetClickedAreaOfGroup(-1, 0);
  const int decide = g_AvgInput.decide;
  const int g = AVG_FramesSkippable(60);
  const int hasSave = MNU_SaveExists();
  const int extras = MNU_CountExtras();
  AVG_UpdateInput();

  StepLane& lane = g_TitleSteps[TITLE_LANE];
  for (;;) {
    // Read inside the loop, because mnu_JumpTo sets it back to 0 before the next pass.
    const int frames = lane.frames;
    switch (lane.step) {
      case 0:
        // Still 1 from the start of a scene replay in MNU_TitleModeStep, so coming back from one
        // passes over the logo and the title movie.
        if (g_SceneReplayMode) {
          mnu_JumpTo(9);
          continue;
        }
        mnu_OpenLogo();
        g_TitleResult = MNU_RESULT_NONE;
        mnu_JumpTo(1);
        continue;
      case 1:
      case 2:
      case 3:
        if (lane.step == 1) {
          if (frames == 10) g_TitleLogoSound = AVG_PlaySEChannel(0, 0, 255);
          if (!mnu_LogoPlaying()) MNU_SetNextStep(TITLE_LANE, 2);
        } else if (lane.step == 2) {
          MNU_StepWait(TITLE_LANE, 3, g);
        } else {
          if (g_TitleLogoMovie >= 0 && DSP_IsSpriteUsed(0))
            DSP_SetSpriteGray(0, g > 0 ? 128 - frames * 128 / g : 0);
          MNU_StepWait(TITLE_LANE, 4, g);
        }
        // Comes after the waits above so that it replaces the step they set. The flag makes step 4
        // go on to the picture at 9 and not to the movie at 5.
        if (decide) {
          g_TitleSkipIntro = 1;
          MNU_SetNextStep(TITLE_LANE, 4);
        }
        break;
      case 4:
        mnu_CloseLogo();
        if (g_TitleSkipIntro) {
          g_TitleSkipIntro = 0;
          MNU_SetNextStep(TITLE_LANE, 9);
        } else {
          MNU_SetNextStep(TITLE_LANE, 5);
        }
        break;
      case 5:
        mnu_OpenTitleMovie();
        MNU_SetNextStep(TITLE_LANE, 6);
        break;
      case 6:
        if (DSP_GetAviState(0) != 1) MNU_SetNextStep(TITLE_LANE, 8);
        // Tested last, so a click in the very step in which the movie ends still closes it and
        // goes to 9 without the wait of step 8.
        if (decide) {
          mnu_CloseMovie();
          MNU_SetNextStep(TITLE_LANE, 9);
        }
        break;
      case 8:
        if (MNU_StepWait(TITLE_LANE, 9, TITLE_MOVIE_STEPS)) mnu_CloseMovie();
        break;
      case 9: {
        // Kept in a local because MNU_TitleSetUp clears the flag. For a replay it has also set 16
        // as the next step, which mnu_JumpTo would overwrite.
        const int replay = g_SceneReplayMode;
        MNU_TitleSetUp(hasSave, extras);
        if (replay) break;  // the set-up has asked for the replay screen
        mnu_JumpTo(10);
        continue;
      }
      case 10: MNU_TitleIntro1(frames, g, decide); break;
      case 11: MNU_TitleIntro2(frames, g, decide, extras); break;
      case 12: MNU_TitleMenu(hovered, decide, hasSave, extras); break;
      case 13:
        if (MNU_SaveLoadStep() == 0) mnu_ReturnToMenu(hasSave, extras);
        // Comes after the return to the menu, so a loaded game replaces step 12. It goes straight
        // to 23, without the fade-out of step 22, once the tint has ended.
        if (!AVG_IsTintActive() && g_TitleLoaded) {
          g_TitleLoaded = 0;
          g_TitleResult = MNU_RESULT_LOADED;
          MNU_SetNextStep(TITLE_LANE, 23);
        }
        break;
      case 14:
        if (MNU_ConfigStep() == 0) mnu_ReturnToMenu(hasSave, extras);
        break;
      case 15:
        if (MNU_GalleryStep() == 0) mnu_BackFromExtras();
        break;
      case 16: {
        int r = MNU_ReplayStep();
        if (r == 1) {
          mnu_BackFromExtras();
        } else if (r >= 2) {
          g_TitleResult = MNU_RESULT_REPLAY;
          // Answers 0 and 1 mean running and closed, so cell 3 arrives here as 5.
          g_TitleReplayScene = r - 2;
          MNU_SetNextStep(TITLE_LANE, 22);
        }
        break;
      }
      case 17:
        if (MNU_MusicRoomStep() == 0) mnu_BackFromExtras();
        break;
      case 18:
        mnu_OpenOpeningMovie();
        MNU_SetNextStep(TITLE_LANE, 19);
        break;
      case 19:
        // Picture and music must both have ended before the opening closes by itself.
        if (DSP_GetAviState(0) != 1 && !SND_StreamIsPlaying()) MNU_SetNextStep(TITLE_LANE, 21);
        else if (decide) MNU_SetNextStep(TITLE_LANE, 20);
        break;
      case 20:
        // When the picture ends during the fade, the rest of the fade is dropped and step 21 stops
        // the music.
        if (DSP_GetAviState(0) != 1) {
          MNU_SetNextStep(TITLE_LANE, 21);
          break;
        }
        mnu_OpeningFade(frames, g);
        MNU_StepWait(TITLE_LANE, 21, g);
        break;
      case 21:
        // Step 23 cleared the display before the opening movie, so the title picture is built
        // again from step 9.
        MNU_SetNextStep(TITLE_LANE, 9);
        mnu_CloseMovie();
        SND_StreamStop();
        SND_StreamRelease();
        break;
      case 22: MNU_TitleFadeOut(frames, g); break;
      case 23:
        if (AVG_StopBgm(1) == 0x200) break;  // the CD music still fades out
        DSP_ClearAll();
        switch (g_TitleResult) {
          case MNU_RESULT_OPENING:
            g_TitleResult = MNU_RESULT_NONE;
            MNU_SetNextStep(TITLE_LANE, 18);
            break;
          case MNU_RESULT_NEW_GAME:
          case MNU_RESULT_LOADED:
          // g_TitleResult is left as it is, because lane 0 reads it in its step 3 during the next
          // call.
          case MNU_RESULT_REPLAY: MNU_SetNextStep(TITLE_LANE, 0); return 0;
          default: MNU_SetNextStep(TITLE_LANE, 0); break;
        }
        break;
      default: break;
    }
    return 1;
  }
}

// ---- lane 0: entering, running and leaving the title ---------------------------------

static void MNU_TitleEnter() {
  SCR_SetSystemScriptOn(0);
  g_TitleSteps[TITLE_LANE] = StepLane{};
  // The game's movie records name handles and bindings the display list's
  // clear has closed: a stale opening movie would stop the next game's
  // music stream at its first scene step.
  AVG_ResetMovies();
}

static void MNU_TitleLeave() {
  DSP_ClearAll();
  SCR_SetSystemScriptOn(1);
}

int MNU_TitleModeStep() {
  int next = 1;
  switch (g_TitleSteps[0].step) {
    case 0:
      MNU_TitleEnter();
      MNU_SetNextStep(0, 1);
      break;
    case 1: MNU_SetNextStep(0, 2); break;
    case 2:
      if (MNU_TitleStep() == 0) MNU_SetNextStep(0, 3);
      AVG_UpdateSound();
      AVG_UpdateTint();
      break;
    case 3:
      // The display is cleared and the system script switched on again before a game or replay
      // script starts.
      MNU_TitleLeave();
      switch (g_TitleResult) {
        case MNU_RESULT_NEW_GAME:
          g_SceneReplayMode = 0;
          SCR_StartGameScript();
          next = 3;
          break;
        case MNU_RESULT_LOADED:
          g_SceneReplayMode = 0;
          next = 3;
          break;
        case MNU_RESULT_REPLAY:
          // Stays 1 during the replay, so the next title opens on the replay screen. The two cases
          // above clear it, and the title after them begins with the logo.
          g_SceneReplayMode = 1;
          SCR_StartReplayScript(g_TitleReplayScene);
          INP_SetAreaGroup(0);
          next = 3;
          break;
        default: break;
      }
      g_TitleResult = MNU_RESULT_NONE;
      MNU_SetNextStep(0, 0);
      break;
    default: MNU_SetNextStep(0, 0); break;
  }
  // The one advance for both lanes, after their steps have run; a second one in the same call
  // would count frames twice and make the waits shorter.
  MNU_StepAdvance();
  return next;
}
