// Every sentence the program says to its user about a conversion, in one
// place: the window shows them in message boxes, the command line prints them.
#pragma once

#include <string>
#include <string_view>

#include "file_names.h"

enum class MessageKind {
  Failure,   // an error box; the command line's standard error
  Success,   // an information box
  Question,  // a yes/no box; only Yes continues
};

struct Message {
  MessageKind kind;
  std::string text;
};

// Before a conversion; each names the path exactly as the user gave it.
Message InputMissingMessage(std::string_view inputPath);
Message OutputExistsMessage(std::string_view outputPath);
Message CannotOpenMessage(std::string_view path);
Message SameFileMessage(std::string_view path);

// The outcome of ConvertFile. Failures name the file name part of the path
// concerned; a value without a text of its own reads as success.
Message ResultMessage(int result, std::string_view inputPath, std::string_view outputPath,
                      PathStyle style = kNativePathStyle);
