// AVI fixtures made at test time by the ffmpeg program (a real encoder),
// and ffmpeg's own decode of them as the reference. Tests skip when the
// program is missing.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// True when the ffmpeg program runs.
bool AviFixture_HaveFfmpeg();
// Runs "ffmpeg -v error -y ARGS OUT"; true when it made the file.
bool AviFixture_Make(const std::string& out, const std::string& args);
// A test picture of w x h at the rate, lasting `frames` frames, encoded
// with the codec arguments (e.g. "-c:v cinepak"); extra inputs and maps
// may come before the codec in `pre`.
bool AviFixture_MakeVideo(const std::string& out, int w, int h, int rate, int frames, const std::string& codec,
                          const std::string& pre = "", const std::string& post = "");
// Every frame of the file decoded by ffmpeg at w x h in the pixel format
// ("rgb555le", "bgr24", "bgr0"), top row first, frames one after another.
// `extra` goes before the output (e.g. "-vsync passthrough": only the
// frames the file holds, no repeats).
std::vector<uint8_t> AviFixture_Decode(const std::string& path, int w, int h, const std::string& pixfmt,
                                       const std::string& extra = "");
