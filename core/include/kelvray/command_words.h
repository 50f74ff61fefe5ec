// A command line read word by word as 7-Zip reads its own, and the archive that a command line
// for 7-Zip names.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvray {

// One word of a command line: where it stands, and its text as 7-Zip reads it.
struct CommandWord {
    std::size_t begin = 0;  // its first character in the command line
    std::size_t end = 0;    // one past its last
    std::string text;       // without its quotation marks
};

// The words of a command line as 7-Zip splits its own: at blanks and tabs outside quotation
// marks, which toggle and are not part of the word (a mark left open runs to the end of the
// line); "" is an empty word.
std::vector<CommandWord> CommandWords(std::string_view commandLine);

// The archive that a command line for 7-Zip names, as 7-Zip reads it: its words after the
// first (the program), switches (words that begin with "-", up to a word "--") left out, the
// second of the rest; the first is the command. Nothing where there is none, or it is empty.
// "7z.exe a -tzip "D:\My backup\day" C:\Work" names D:\My backup\day.
std::optional<std::string> ArchiveNamedBy(std::string_view commandLine);

// The file that 7-Zip writes for the archive that the command line names: with ".zip" added
// where its last name has no extension, as ArchivePaths gives it first.
std::optional<std::string> ArchiveWrittenBy(std::string_view commandLine);

// What the command line gives 7-Zip to back up: what follows the archive's name (ArchiveNamedBy),
// without the blanks at its ends, as the user wrote it; empty where it names no archive.
std::string SourceNamedBy(std::string_view commandLine);

}  // namespace kelvray
