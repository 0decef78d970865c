// A temporary folder that becomes the current directory for one test, and
// small host-file helpers for the file and settings tests.
#pragma once
#include <gtest/gtest.h>
#include <cstdint>
#include <string>
#include <vector>

class FilTempDirTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  std::string dir_;  // absolute path of the folder
 private:
  std::string oldCwd_;
};

// Writes a host file (relative to the current directory), creating folders.
void FilTest_Write(const std::string& path, const std::string& data);
std::string FilTest_Read(const std::string& path);
bool FilTest_Exists(const std::string& path);
// Deterministic data: text-like (compressible) and random bytes.
std::string FilTest_Text(size_t length, uint32_t seed);
std::string FilTest_Random(size_t length, uint32_t seed);
// Builds an archive from (name, contents) pairs with the given damage and
// writes it to the host path.
void FilTest_WritePak(const std::string& path, const std::vector<std::pair<std::string, std::string>>& members,
                      int fault = 0);
