// The frame pacer, the main state and mode, and the logic step.
#pragma once
#include <cstdint>
#include "platform/plt_present.h"
#include "platform/plt_types.h"

extern int32_t g_MainState;      // 0 first step pending, 1 running, 2 quitting
extern int32_t g_NextMainState;  // state returned by the last logic step
extern int32_t g_MainMode;       // 1 title, 3 game
extern int32_t g_QuitRequested;
extern int16_t g_ResyncRequest;  // 1 long operation; 2 the pacer resynchronised
extern uint32_t g_NextTick;      // start of the next slot
extern uint32_t g_PacerNow;      // clock at the start of the current paced call
extern uint32_t g_SecondStart;   // start of the current one-second window
extern int32_t g_StepsThisSecond, g_RendersThisSecond;
extern int32_t g_StepsPerSecond, g_RendersPerSecond;
extern int32_t g_FrameCount;     // logic steps since start
extern int32_t g_Tick60;         // g_FrameCount * 60 / rate
extern int32_t g_SkipFrames;     // paced calls still to run without presenting
extern int32_t g_SystemScriptOn;
// 1: a paced call with nothing due waits for the next slot, a timer or a
// message; 0: it returns at once (the loop then spins).
extern int32_t g_PacerWaits;

void SYS_IdleFrame();
void SYS_MainStep();
int SYS_ModeStep(int scriptResult);
void SYS_PresentFrame();
void SYS_RepaintWindow(PltWindow window, PltBitmap backBuffer, int width, int height);
void SYS_RequestQuit();
int SYS_IsQuitRequested();
void SCR_SetSystemScriptOn(int on);
int SCR_StartGameScript();
int SCR_StartReplayScript(int n);
void SCR_StopSystemScript();
