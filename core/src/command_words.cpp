// A command line split into words as 7-Zip splits its own, and the archive that it names.
#include "kelvray/command_words.h"

#include "kelvray/destination_root.h"

namespace kelvray {
namespace {

constexpr bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

}  // namespace

std::vector<CommandWord> CommandWords(std::string_view commandLine) {
    std::vector<CommandWord> words;
    std::size_t at = 0;
    while (at < commandLine.size()) {
        if (IsBlank(commandLine[at])) {
            ++at;
            continue;
        }
        CommandWord word;
        word.begin = at;
        bool quoted = false;
        for (; at < commandLine.size() && (quoted || !IsBlank(commandLine[at])); ++at) {
            if (commandLine[at] == '"') {
                quoted = !quoted;
            } else {
                word.text.push_back(commandLine[at]);
            }
        }
        word.end = at;
        words.push_back(std::move(word));
    }
    return words;
}

namespace {

// The word of the command line that names the archive; nothing where none does.
std::optional<CommandWord> ArchiveWord(std::string_view commandLine) {
    std::vector<CommandWord> words = CommandWords(commandLine);
    bool switchesEnded = false;
    bool commandSeen = false;
    for (std::size_t i = 1; i < words.size(); ++i) {
        const std::string& text = words[i].text;
        if (!switchesEnded && text == "--") {
            switchesEnded = true;
            continue;
        }
        if (!switchesEnded && !text.empty() && text[0] == '-') continue;
        if (!commandSeen) {
            commandSeen = true;
            continue;
        }
        // 7-Zip refuses an empty archive name, and writes nothing.
        if (text.empty()) return std::nullopt;
        return std::move(words[i]);
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> ArchiveNamedBy(std::string_view commandLine) {
    std::optional<CommandWord> word = ArchiveWord(commandLine);
    if (!word) return std::nullopt;
    return std::move(word->text);
}

std::string SourceNamedBy(std::string_view commandLine) {
    const std::optional<CommandWord> word = ArchiveWord(commandLine);
    if (!word) return {};
    std::string_view rest = commandLine.substr(word->end);
    while (!rest.empty() && IsBlank(rest.front())) rest.remove_prefix(1);
    while (!rest.empty() && IsBlank(rest.back())) rest.remove_suffix(1);
    return std::string(rest);
}

std::optional<std::string> ArchiveWrittenBy(std::string_view commandLine) {
    const std::optional<std::string> named = ArchiveNamedBy(commandLine);
    if (!named) return std::nullopt;
    return ArchivePaths(*named).front();
}

}  // namespace kelvray
