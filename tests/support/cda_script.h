// The CD-audio device as the music layer's tests script it: the answers
// of CDA_FadeOut (0 or 0x200; 0 once the queue is empty).
#pragma once

void CdaTest_QueueFadeOut(int answer);
// Empties the queue.
void CdaTest_Reset();
