// Script tests: assembling sources, loading them into the system context
// directly or through files, stepping, and reading the boxes and log lines
// the fake back end recorded.
#pragma once
#include <gtest/gtest.h>
#include <cstdint>
#include <string>
#include <vector>
#include "game/script/scr.h"

// Assembles or fails the test.
std::vector<uint8_t> ScrTest_Assemble(const std::string& source);
// Puts the assembled code and block table into g_SystemScript (state 0,
// g_ScriptName "test.sdt") without the file layer; returns 1 when block 0
// starts (when start is set).
int ScrTest_Load(const std::string& source, bool start = true);
// Writes "sdt/<name>" in the current directory.
void ScrTest_WriteFile(const std::string& name, const std::vector<uint8_t>& bytes);
void ScrTest_WriteScript(const std::string& name, const std::string& source);
// One logic step of g_SystemScript; returns its state.
int ScrTest_Step();
// Code offset of a label of the source.
int32_t ScrTest_Label(const std::string& source, const std::string& label);
// Boxes and log lines so far (UTF-8).
size_t ScrTest_BoxCount();
std::string ScrTest_LastBox();
bool ScrTest_LogHas(const std::string& text);
