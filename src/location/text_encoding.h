#pragma once
#include <optional>
#include <string>

#include "platform/file_system.h"

namespace ruvezuv {

// Location files and their names often come from Windows machines in Windows-1252. The program keeps
// text in UTF-8: a text that is valid UTF-8 is taken as it is, any other is read as Windows-1252.

bool IsUtf8(const std::string& bytes);

// bytes as UTF-8: unchanged when they are UTF-8 already, otherwise each byte read as Windows-1252 (the
// five bytes it leaves unassigned become the control characters of the same number). Bytes below 0x80
// are kept, so the lines and fields of a file stay where they were.
std::string TextAsUtf8(const std::string& bytes);

// The Windows-1252 bytes of a UTF-8 text, or no value when it holds characters Windows-1252 lacks or
// has nothing beyond ASCII (then both spellings are the same).
std::optional<std::string> Windows1252Of(const std::string& utf8);

// The name under which a Location's files are found in folder: name itself, or its Windows-1252
// spelling when only files of that spelling are there, or the spelling in another case of a Location
// the folder holds (SameLocationName).
std::string LocationFileName(FileSystem& files, const std::string& folder, const std::string& name);

// The endings of a Location's own files.
inline constexpr const char* kLocationFileExtensions[] = {".clb", ".stg", ".cal", ".dts",
                                                          ".dtx", ".eco", ".gmd"};

// Whether folder holds any file of the Location name: NAME and one of its endings, each in any case
// and spelling (UTF-8 or Windows-1252). A new Location of that name would write over them.
bool LocationFilesExist(FileSystem& files, const std::string& folder, const std::string& name);

}  // namespace ruvezuv
