// Archive helpers kept for their callers' sake: they do nothing.
#pragma once

#include <string>
#include <vector>

class ZipUtil {
 public:
  ZipUtil() = default;

  static void Unzip(const std::string& zipFilePath, const std::string& location);
  static void Zip(const std::string& zipFileName, const std::vector<std::string>& files);
  // Always empty.
  static std::vector<std::string> ZipDirectoryContents(const std::string& zipFileName,
                                                       const std::string& directoryPath);
};
