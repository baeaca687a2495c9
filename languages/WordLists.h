#pragma once

#include <string>
#include <string_view>
#include <vector>

// Lists of words as the dialogs keep them (keyword sets, file extensions): sorted without
// letter case, each word once, stored as comma text.
namespace languages {

// Sorts the words without ASCII letter case and drops the repeats (the first one stays).
std::vector<std::string> SortedWords(std::vector<std::string> words);
// The words of comma text, or of a word file (one word a line, or
// words separated by commas or blanks), sorted.
std::vector<std::string> WordsOfText(const std::string& text);
// Comma text of the words: separated by commas, a word that holds a blank, a comma or a
// quote in double quotes with its quotes doubled.
std::string JoinCommaText(const std::vector<std::string>& words);
// The index of the word in the list, letter case ignored; -1 when it is not there.
int IndexOfWord(const std::vector<std::string>& words, std::string_view word);
// Puts the word into the sorted list in place of the word at `replaced` (-1: in place of
// none) and sorts the list again, a repeat going; answers the index of the word.
int PutWord(std::vector<std::string>& words, int replaced, const std::string& word);

// A word file's words, sorted; a file that does not exist has none. False, and the words
// untouched, when the file exists but cannot be read.
bool ReadWordFile(const std::string& path, std::vector<std::string>& words);
// Writes the words one a line, replacing the file atomically; false when it failed.
bool WriteWordFile(const std::string& path, const std::vector<std::string>& words);

} // namespace languages
